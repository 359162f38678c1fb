// The reference lines set when the project is built reach the program as they
// were given: quotes, backslashes and non-ASCII letters included. This test
// builds its own copy of the generated header from such lines.
#include "core/common/MethodReference.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvessa;

namespace {

TEST(MethodReference, LinesArePassedThroughUnchanged) {
    EXPECT_EQ(std::string(MethodReference[0]),
              R"(Müller, A. & O'Brien, B. (2026). "Base rates" of abnormal \ low)");
    EXPECT_EQ(std::string(MethodReference[1]), R"(WISC-IV Index scores: a "Monte Carlo" method\n)");
    EXPECT_EQ(std::string(MethodReference[2]), R"(Journal of Tests, 12(3), 45\67 "\"".)");
}

} // namespace
