// The file of -o: written under a temporary name beside it and put in its
// place only once the new content is complete. OutputFile.cpp holds the
// steps, OutputFilePosix.cpp and OutputFileWindows.cpp the system's calls
// (see there).
#pragma once

#include "batch/Output.h"

#include <string>
#include <string_view>

// "WHAT PATH: the reason", the message of a failure with the file (errno's
// value error); the system forms of ReplacementFile use it too.
korvessa::Failure describe(const std::string& what, const std::string& path, int error);

// A new file written beside path and put in its place by finish(), so that
// path holds either its old content or all of the new. The new file has no
// name until then where the system can make one so (Linux), and the system
// removes it however the program ends; elsewhere it has a temporary name and
// is removed by the destructor, by the handler of a signal that ends the
// program (SignalCleanup.h) or, on Windows, by the system when the program is
// ended from outside. Where path is a link, the file it leads to is replaced
// or, when there is none yet, created; a file that is replaced keeps its
// permissions (and its owner, where the user may give it), and one the user
// may not write is refused, as opening it for writing would be. Since the
// file is replaced, not written into, other hard links to it keep the old
// content. A pipe or a device (such as /dev/null) cannot be replaced: it is
// written into as it is.
class ReplacementFile final : public Output {
public:
    explicit ReplacementFile(std::string path) : m_path(std::move(path)) {}
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file.
    korvessa::Result<void> open();
    korvessa::Result<void> write(std::string_view data) override;
    // Makes the new content the file's; on a failure path is left as it was.
    korvessa::Result<void> finish() override;

private:
    void discard();
    korvessa::Result<void> openInPlace();
    korvessa::Result<void> createTemporaryFile();
    // Has the temporary file outlive its closing: gives a file without a name
    // its temporary name, or takes back its removal on closing.
    korvessa::Result<void> keepTemporaryFile();
    korvessa::Result<void> failed(int error);

    std::string m_path;
    std::string m_target;   // m_path with its links followed
    std::string m_tempPath; // empty while the new file has no name
    bool m_inPlace = false;
    int m_fd = -1;
};
