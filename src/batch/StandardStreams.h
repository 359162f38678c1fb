// The command's arguments and standard streams as the system hands them over:
// StandardStreamsPosix.cpp and StandardStreamsWindows.cpp implement this, and
// the build takes the one of the target system.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8 (on Windows whatever the
// code page: they are taken from the system in UTF-16).
std::vector<std::string> commandArguments(int argc, char** argv);

// Makes the standard streams ready before anything is read or written: on
// Windows standard input and output in binary mode (the results keep their
// CR LF as they are), messages on standard error with CR LF line ends, and a
// console window showing UTF-8 until the program ends. Nothing to do on POSIX
// systems.
void prepareStandardStreams();

// Whether the descriptor is a terminal (on Windows, a console window).
bool isTerminal(int fd);
