// The command's arguments and standard streams as the system hands them over:
// StandardStreamsPosix.cpp and StandardStreamsWindows.cpp implement this, and
// the build takes the one of the target system.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8 (on Windows whatever the
// code page: they are taken from the system in UTF-16).
std::vector<std::string> commandArguments(int argc, char** argv);

// Which standard streams were closed when the program started.
struct ClosedStreams {
    bool in = false;
    bool out = false;
    bool err = false;
};

// Makes the standard streams ready before anything is read or written. A
// closed one is opened on the null device, so that no file the program opens
// takes its number (nor can /dev/stdout then name such a file); the program
// still reads and writes it as the closed stream it was, which the answer
// tells. On Windows standard input and output are in binary mode (the results
// keep their CR LF as they are), messages on standard error have CR LF line
// ends, and a console window shows UTF-8 until the program ends.
ClosedStreams prepareStandardStreams();

// Whether the descriptor is a terminal (on Windows, a console window).
bool isTerminal(int fd);
