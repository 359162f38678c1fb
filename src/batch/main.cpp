// korvessa-batch: scores many cases from a CSV file (see --help).
#include "batch/Batch.h"
#include "batch/CommandLine.h"

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The decimal separator of the user's regional settings. Number formatting
// is then put back to the C locale, which the rest of the program expects.
char userDecimalSeparator() {
    std::setlocale(LC_ALL, "");
    const char separator = localeDecimalSeparator(std::localeconv()->decimal_point);
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

} // namespace

int main(int argc, char** argv) {
    const char separator = userDecimalSeparator();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runBatch(args, std::cin, std::cout, std::cerr, separator);
}
