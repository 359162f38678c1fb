/*
 * Reads files byte for byte and makes empty scratch folders for tests.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

std::string fileContents(const std::filesystem::path& path) {
    // Binary keeps CR LF unchanged on Windows.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::filesystem::path freshFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    // create_directories alone would keep an earlier run's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
