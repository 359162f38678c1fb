// The message boxes of both windows and the beep. Each box is modal to the
// window given (the one on screen).
#pragma once

#include "core/common/Result.h"

#include <windows.h>

#include <string>

// A message as the core returns it: the beep when it asks for one, then a box
// of its kind. "\r" in the text breaks the line.
void showMessage(HWND owner, const korvessa::Failure& message);
void showWarning(HWND owner, const std::string& text);
void showErrorReport(HWND owner, const std::string& text);
// Yes or No; true for Yes.
bool askYesNo(HWND owner, const std::string& text);

// The system's words for an error code, as one sentence ending in a full
// stop ("Access is denied.").
std::string systemErrorText(DWORD error);
