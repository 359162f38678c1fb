// Lets a test meet a folder the user may not write to, also when the tests
// run as root (as CI does), whom no folder's permissions stop: while an
// OrdinaryUserFiles exists, files are opened with the rights of the user
// "nobody". Only the calling thread is affected.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

class OrdinaryUserFiles {
public:
    OrdinaryUserFiles() {
        if (geteuid() == 0)
            setfsuid(NobodyId);
    }
    ~OrdinaryUserFiles() {
        if (geteuid() == 0)
            setfsuid(0);
    }
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;

private:
    static constexpr uid_t NobodyId = 65534;
};
