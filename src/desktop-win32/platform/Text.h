// A window's text (a control's contents or caption) as UTF-8, and back.
#pragma once

#include "win32/Utf16.h"

#include <windows.h>

#include <string>

std::wstring windowTextW(HWND window);
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& utf8);
