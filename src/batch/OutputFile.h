// Replacing a file only once its new content is complete.
#pragma once

#include <string>

// Writes text to a new file in the folder of path and renames it to path, so
// that path holds either its old content or all of text. Returns an empty
// string on success, otherwise a description of the failure (path is then
// left as it was).
std::string ReplaceFile(const std::string& path, const std::string& text);

// Reads a whole file. Returns an empty string on success, otherwise a
// description of the failure.
std::string ReadWholeFile(const std::string& path, std::string& text);
