// Fontconfig's set-up, the largest single part of the program's start-up
// (its configuration files read and parsed, the caches of the installed
// fonts mapped: about 5 ms of the 40 ms to the worksheet's first paint),
// done on a thread of its own while the application object connects to the
// display and loads its plugins, which use no font. The first font asked
// for then finds fontconfig ready. Without fontconfig (a build that did not
// find it) nothing is done ahead and Qt sets it up when it first needs it.
#pragma once

#include <thread>

class FontconfigSetUp {
public:
    // Starts the set-up. Made before the application object.
    FontconfigSetUp();
    // Waits for the set-up to end; called before the first font is used.
    void finish();
    ~FontconfigSetUp();

    FontconfigSetUp(const FontconfigSetUp&) = delete;
    FontconfigSetUp& operator=(const FontconfigSetUp&) = delete;

private:
    std::thread m_thread;
};
