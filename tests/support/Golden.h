// Golden reports: files in tests/support/golden holding a report exactly as
// the program writes it, but with LF line ends and the three reference lines
// (set when the project is built) as @REF1@, @REF2@ and @REF3@. Trailing
// blanks are part of the text (.gitattributes and .editorconfig keep them).
#pragma once

#include <string>

// The golden report in file name, as the report writes it: the reference
// lines filled in, CR LF line ends.
std::string goldenReport(const std::string& name);
