// The progress line of a long run on a terminal.
#include "batch/Progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(ProgressLine, NothingInTheFirstSecondNorMoreThanTenTimesASecond) {
    std::ostringstream err;
    ProgressLine progress(err, true, 1000, 100.0);
    progress.update(10, 100, 100.5);
    EXPECT_EQ(err.str(), "") << "not within the first second";
    // One second after the start at 100.0 the line is due: 200 of 1000 read is 20%, 20 rows in 1 s
    // is 20 rows/s, and the 800 left take 4 s at 200 a second.
    progress.update(20, 200, 101.0);
    EXPECT_EQ(err.str(), "\rkorvessa-batch: 20 rows, 20% read, 20 rows/s, 0:04 left");
    // Only 0.05 s after the last written line, so this update is dropped and not queued: the next
    // text goes straight to 40 rows.
    progress.update(21, 210, 101.05);
    EXPECT_EQ(err.str(), "\rkorvessa-batch: 20 rows, 20% read, 20 rows/s, 0:04 left")
        << "not again within a tenth of a second";
    progress.update(40, 500, 102.0);
    EXPECT_EQ(err.str(), "\rkorvessa-batch: 20 rows, 20% read, 20 rows/s, 0:04 left"
                         "\rkorvessa-batch: 40 rows, 50% read, 20 rows/s, 0:02 left");
}

// Without a size there is no percentage and no time left. The second text is nine characters
// shorter, five in the row count and four in the rate, so nine spaces cover the rest and nine
// backspaces bring the cursor back to its end.
TEST(ProgressLine, ShorterLineCoversTheLongerOneBefore) {
    std::ostringstream err;
    ProgressLine progress(err, true, std::nullopt, 0.0);
    progress.update(123456, 0, 2.0);
    progress.update(7, 0, 3.0);
    EXPECT_EQ(err.str(), "\rkorvessa-batch: 123456 rows, 61728 rows/s"
                         "\rkorvessa-batch: 7 rows, 2 rows/s" +
                             std::string(9, ' ') + std::string(9, '\b'));
}

TEST(ProgressLine, ErasedForAMessageAndReplacedByTheSummary) {
    std::ostringstream err;
    ProgressLine progress(err, true, 100, 0.0);
    progress.update(5, 50, 2.0);
    // 5 rows in 2 s are 2.5 rows/s, shown as 3.
    const std::string line = "korvessa-batch: 5 rows, 50% read, 3 rows/s, 0:02 left";
    progress.erase();
    // With the line already gone, this writes nothing, and finish() has nothing left to erase
    // before the summary.
    progress.erase();
    progress.finish(4, 1);
    EXPECT_EQ(err.str(), "\r" + line + "\r" + std::string(line.size(), ' ') + "\r" +
                             "korvessa-batch: 4 cases scored, 1 row skipped\n");
}

TEST(ProgressLine, ShortRunShowsNothing) {
    std::ostringstream err;
    ProgressLine progress(err, true, 100, 0.0);
    progress.update(5, 100, 0.9);
    // No line was shown by 0.9 s, so the summary is left out as well.
    progress.finish(5, 0);
    EXPECT_EQ(err.str(), "");
}

TEST(ProgressLine, NotShownWritesNothingAtAll) {
    std::ostringstream err;
    ProgressLine progress(err, false, 100, 0.0);
    progress.update(5, 50, 2.0);
    progress.update(9, 90, 5.0);
    progress.erase();
    progress.finish(9, 0);
    EXPECT_EQ(err.str(), "");
}

// The check of the input comes first on the same line; rows a second and
// time left count from the start of scoring, by the size the check found.
TEST(ProgressLine, CheckingThenScoring) {
    std::ostringstream err;
    ProgressLine progress(err, true, std::nullopt, 0.0);
    progress.checking(256, 1000, 0.5);
    EXPECT_EQ(err.str(), "") << "not within the first second";
    progress.checking(512, 2000, 1.5);
    const std::string checking = "\rkorvessa-batch: checking the input: 512 rows";
    EXPECT_EQ(err.str(), checking);
    // Time counts from 2.0 now: at 3.0, 100 rows took 1 s, 1000 of 4000 is 25%, and the other 3000
    // need 3 s.
    progress.startScoring(2.0, 4000);
    progress.update(100, 1000, 3.0);
    const std::string scoring = "\rkorvessa-batch: 100 rows, 25% read, 100 rows/s, 0:03 left";
    EXPECT_EQ(err.str(), checking + scoring);
    progress.finish(100, 0);
    // The carriage return that starts the string takes no column, hence one space fewer than its
    // size.
    EXPECT_EQ(err.str(), checking + scoring + "\r" + std::string(scoring.size() - 1, ' ') + "\r" +
                             "korvessa-batch: 100 cases scored, 0 rows skipped\n");
}

TEST(ProgressLine, ClockText) {
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(7.4), "0:07");
    EXPECT_EQ(clockText(754), "12:34");
    EXPECT_EQ(clockText(3723), "1:02:03");
    // A negative time is shown as zero.
    EXPECT_EQ(clockText(-5), "0:00");
}

} // namespace
