// The error report of a failed file operation, worded as the desktop's own
// messages are: the system's description of the failure, beginning with a
// capital letter and ending with one full stop.
#pragma once

#include <QString>

// "file to open is a directory" becomes "File to open is a directory.";
// a description that already ends with a full stop keeps just that one.
QString fileErrorText(const QString& description);

// Shows the error report for a file operation that failed as description
// (the system's words, or ours) says.
void reportFileError(const QString& description);
