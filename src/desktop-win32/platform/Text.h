// Text between the core (UTF-8) and the Windows API (UTF-16).
#pragma once

#include <windows.h>

#include <string>

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// A window's text (a control's contents or caption) as UTF-8, and back.
std::wstring windowTextW(HWND window);
std::string windowText(HWND window);
void setWindowText(HWND window, const std::string& utf8);
