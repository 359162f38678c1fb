// Files in tests.
#pragma once

#include <filesystem>
#include <string>

// The whole contents of a file; an empty string when it cannot be read.
std::string fileContents(const std::filesystem::path& path);

// The folder `name` in the temporary folder, made new and empty.
std::filesystem::path freshFolder(const char* name);
