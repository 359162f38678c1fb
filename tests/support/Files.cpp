/*
 * Reads in binary mode, so that line ends reach the caller unchanged.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

std::string fileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
