// The system calls that the batch command's input and output make, behind one small
// interface: FileAccessPosix.cpp and FileAccessWindows.cpp implement it, and
// the build takes the one of the target system. Files are open descriptors
// (int); paths are UTF-8. A call that fails returns -1 (or false) and leaves
// the reason in errno; an interrupted call is made again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Opens the file at path for reading, in binary mode and not inherited by
// other programs.
int openForReading(const std::string& path);

// What is known of an open file: a regular file can be read at any place;
// `position` is where it stands now, `size` its size in bytes and `modified`
// the time it was last written, in the system's own units (compared only).
struct OpenFileFacts {
    bool regular = false;
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
};
bool describeOpenFile(int fd, OpenFileFacts& facts);

// Which file a regular file is: two names or descriptors with the same
// identity are the same file, however they reach it (links, hard links). The
// device and the inode on POSIX systems, the volume and the file index on
// Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && file == other.file;
    }
};
// The identity of the regular file open as fd, or of the one at path with its
// links followed; none for anything else (a pipe, a device, a folder, a file
// that is not there).
std::optional<FileIdentity> identityOfOpenFile(int fd);
std::optional<FileIdentity> identityOfFileAt(const std::string& path);

// Reads up to size bytes from where the file stands, or at offset without
// moving it: the number read, 0 at the end.
std::int64_t readNext(int fd, char* buffer, std::size_t size);
std::int64_t readAt(int fd, char* buffer, std::size_t size, std::uint64_t offset);
// Writes up to size bytes where the file stands, or at offset: the number
// written.
std::int64_t writeNext(int fd, const char* data, std::size_t size);
std::int64_t writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset);
void closeFile(int fd);

// The folder for temporary files ($TMPDIR or /tmp; on Windows the user's
// temporary folder).
std::string temporaryFolder();
// A new temporary file in that folder, open for reading and writing, that the
// system removes when it is closed, however the program ends.
int unnamedTemporaryFile();
