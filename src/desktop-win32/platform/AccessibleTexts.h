// What a screen reader reads for a control where the system's own reading
// (the control's text, or the label before it) says too little or too much:
// a name or a description of the program's own, given through the
// control's accessible object, which otherwise stays the system's.
#pragma once

#include <windows.h>

#include <string>

// From now on the control reads with name and description (UTF-8); an
// empty one leaves the system's own. Once for a control: the texts go with
// it.
void setAccessibleTexts(HWND control, const std::string& name, const std::string& description);
