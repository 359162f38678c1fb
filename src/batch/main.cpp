// korvessa-batch: scores many cases from a CSV file (see --help).
#include "batch/Batch.h"

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The decimal separator of the user's regional settings. Number formatting
// is then put back to the C locale, which the rest of the program expects.
char UserDecimalSeparator() {
    std::setlocale(LC_ALL, "");
    const char* point = std::localeconv()->decimal_point;
    const char separator = point && point[0] ? point[0] : '.';
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

} // namespace

int main(int argc, char** argv) {
    const char separator = UserDecimalSeparator();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunBatch(args, std::cin, std::cout, std::cerr, separator);
}
