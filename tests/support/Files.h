// Files in tests.
#pragma once

#include <string>

// The whole contents of a file; an empty string when it cannot be read.
std::string fileContents(const std::string& path);
