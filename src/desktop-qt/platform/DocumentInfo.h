// What the files the program writes say about themselves.
#pragma once

#include <QString>

// "Korvessa" and the program's version, for the creator field of PDF and
// SVG files.
QString documentCreator();
