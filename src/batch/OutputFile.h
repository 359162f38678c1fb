// Reading the input file, and replacing the output file only once its new
// content is complete.
#pragma once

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
    explicit ReplacementFile(std::string path) : path_(std::move(path)) {}
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file. Returns an empty string on success,
    // otherwise a description of the failure.
    std::string open();
    // Appends data; false once a write has failed (commit() then says why).
    bool write(std::string_view data);
    // Makes the new content the file's. Returns an empty string on success,
    // otherwise a description of the failure (path is then left as it was).
    std::string commit();

private:
    void discard();

    std::string openInPlace();

    std::string path_;
    std::string target_; // path_ with its links followed
    std::string tempPath_;
    bool inPlace_ = false;
    int fd_ = -1;
    int writeError_ = 0;
};

// Reads a whole file. Returns an empty string on success, otherwise a
// description of the failure.
std::string ReadWholeFile(const std::string& path, std::string& text);
