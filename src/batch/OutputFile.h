// Reading the input file, and replacing the output file only once its new
// content is complete.
#pragma once

#include "batch/Result.h"

#include <string>
#include <string_view>

// A new file written beside path under a temporary name and renamed to path
// by commit(), so that path holds either its old content or all of the new.
// Without a commit the temporary file is removed. Where path is a link, the
// file it leads to is replaced; a file that is replaced keeps its permissions.
// A pipe or a device (such as /dev/null) cannot be replaced: it is written
// into as it is.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string path) : m_path(std::move(path)) {}
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file.
    Result<void> open();
    // Appends data.
    Result<void> write(std::string_view data);
    // Makes the new content the file's; on a failure path is left as it was.
    Result<void> commit();

private:
    void discard();

    Result<void> openInPlace();
    Result<void> failed(int error);

    std::string m_path;
    std::string m_target; // m_path with its links followed
    std::string m_tempPath;
    bool m_inPlace = false;
    int m_fd = -1;
};

Result<std::string> readWholeFile(const std::string& path);
