/*
 * Pins the text versionText builds: name and version parted by a space, then the commit in
 * brackets, left out when it is empty.
 */
#include "core/common/ProgramVersion.h"

#include <gtest/gtest.h>

using namespace korvessa;

TEST(VersionText, NameVersionAndTheCommitWhenKnown) {
    EXPECT_EQ(versionText("korvessa-batch", "1.0.0", "941ca29c0d1e"),
              "korvessa-batch 1.0.0 (commit 941ca29c0d1e)");
    EXPECT_EQ(versionText("Korvessa", "1.2.3", "941ca29c0d1e-dirty"),
              "Korvessa 1.2.3 (commit 941ca29c0d1e-dirty)");
    EXPECT_EQ(versionText("korvessa", "1.0.0", ""), "korvessa 1.0.0");
}
