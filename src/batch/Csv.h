// A small CSV reader: comma-separated fields, double quotes around a field
// that holds commas, quotes ("" inside) or line breaks; CR LF, LF or CR line
// ends. Empty lines are skipped.
#pragma once

#include "batch/Result.h"

#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    int line = 0; // line of the text on which the record starts, from 1
    std::vector<std::string> fields;
};

// Reads every record of text (without a byte-order mark).
Result<std::vector<CsvRecord>> readCsv(std::string_view text);

// Drops a UTF-8 byte-order mark from the start of text, if there is one.
std::string_view withoutByteOrderMark(std::string_view text);
