// Doubles to and from text as std::to_chars and std::from_chars do it
// (shortest text that reads back as the same double; the nearest double to a
// decimal number), also where the C++ library has no floating-point forms of
// them (emscripten's): there the program's own code gives the same text and
// the same doubles.
#pragma once

#include <charconv>

namespace korvessa {

// The shortest text that reads back as value, in fixed or exponent notation
// whichever is shorter (fixed on a tie), as std::to_chars(first, last, value).
std::to_chars_result ToChars(char* first, char* last, double value);
inline std::to_chars_result ToChars(char* first, char* last, int value) {
    return std::to_chars(first, last, value);
}
// A decimal number ("-"? digits ("." digits)? (e [+-]? digits)?, or inf and
// nan) rounded to the nearest double, as std::from_chars(first, last, value):
// value is left alone when nothing is read or the number lies beyond the
// range of a double (result_out_of_range).
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The library-free forms, which ToChars and FromChars use where the library
// has none; built everywhere so that tests can compare them with the library.
std::to_chars_result ShortestToChars(char* first, char* last, double value);
std::from_chars_result DecimalFromChars(const char* first, const char* last, double& value);

} // namespace korvessa
