// A small CSV reader: fields separated by a delimiter (a comma, a semicolon
// or a tab), double quotes around a field that holds the delimiter, quotes
// ("" inside) or line breaks; CR LF, LF or CR line ends. Empty lines are
// skipped.
#pragma once

#include "batch/Result.h"

#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    int line = 0; // line of the text on which the record starts, from 1
    std::vector<std::string> fields;
};

// The delimiters a header may use, in the order they are tried.
inline constexpr char CsvDelimiters[] = {',', ';', '\t'};

// Reads every record of text (without a byte-order mark).
Result<std::vector<CsvRecord>> readCsv(std::string_view text, char delimiter = ',');

// The first record of text; empty when there is none or it is malformed.
CsvRecord readFirstCsvRecord(std::string_view text, char delimiter);

// The delimiter as messages name it: "a comma", "a semicolon", "a tab".
std::string delimiterName(char delimiter);

// Drops a UTF-8 byte-order mark from the start of text, if there is one.
std::string_view withoutByteOrderMark(std::string_view text);
