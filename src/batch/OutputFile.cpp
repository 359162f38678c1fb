#include "batch/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// The permissions a newly created file gets: read and write for whoever the
// user's file-creation mask allows.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file that an existing path names, with every link followed.
std::string FollowLinks(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Gives the new file the owner of the file it replaces, where that is allowed
// (for the superuser); otherwise the new file stays the user's own.
void KeepOwner(int fd, const struct stat& replaced) {
    const bool ownerKept = ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0;
    static_cast<void>(ownerKept);
}

} // namespace

ReplacementFile::~ReplacementFile() {
    discard();
}

std::string ReplacementFile::open() {
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Describe("cannot write", path_, EISDIR);
    target_ = exists ? FollowLinks(path_) : path_;
    if (exists && !S_ISREG(existing.st_mode))
        return openInPlace();

    const std::string pattern = target_ + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0)
        return Describe("cannot create a file beside", path_, errno);
    tempPath_ = name.data();
    if (exists)
        KeepOwner(fd_, existing);
    const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
    if (::fchmod(fd_, mode) != 0)
        writeError_ = errno;
    return {};
}

std::string ReplacementFile::openInPlace() {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0)
        return Describe("cannot write", path_, errno);
    inPlace_ = true;
    return {};
}

bool ReplacementFile::write(std::string_view data) {
    while (writeError_ == 0 && !data.empty()) {
        const ssize_t written = ::write(fd_, data.data(), data.size());
        if (written >= 0)
            data.remove_prefix(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            writeError_ = errno;
    }
    return writeError_ == 0;
}

std::string ReplacementFile::commit() {
    if (writeError_ == 0 && !inPlace_ && ::fsync(fd_) != 0)
        writeError_ = errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && writeError_ == 0)
        writeError_ = errno;
    if (writeError_ == 0 && !inPlace_ && ::rename(tempPath_.c_str(), target_.c_str()) != 0)
        writeError_ = errno;
    if (writeError_ != 0) {
        discard();
        return Describe("cannot write", path_, writeError_);
    }
    tempPath_.clear();
    return {};
}

void ReplacementFile::discard() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

std::string ReadWholeFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Describe("cannot read", path, errno);
    text.clear();
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed)
        return Describe("cannot read", path, error);
    return {};
}
