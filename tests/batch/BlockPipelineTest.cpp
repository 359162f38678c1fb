// Blocks of rows scored on several threads and handed back in order.
#include "batch/BlockPipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

using namespace korvessa;

namespace {

std::unique_ptr<RowBlock> blockNamed(const std::string& name) {
    auto block = std::make_unique<RowBlock>();
    block->out = name;
    return block;
}

// The scorer marks each block; block "3" runs out of memory.
void scoreOrFail(RowBlock& block) {
    if (block.out == "3")
        throw std::bad_alloc();
    block.out += " scored";
}

TEST(BlockPipeline, BlocksComeBackInTheOrderHandedIn) {
    for (const int jobs : {1, 2, 5}) {
        BlockPipeline pipeline(jobs, [](RowBlock& block) { block.out += " scored"; });
        for (int i = 0; i < 20; ++i)
            pipeline.submit(blockNamed(std::to_string(i)));
        for (int i = 0; i < 20; ++i) {
            const std::unique_ptr<RowBlock> block = pipeline.next(true);
            ASSERT_NE(block, nullptr) << jobs << " jobs";
            EXPECT_EQ(block->out, std::to_string(i) + " scored") << jobs << " jobs";
        }
        EXPECT_EQ(pipeline.next(true), nullptr);
    }
}

// Waiting for several blocks at once: once it returns, the oldest that many
// are scored and come back in order without waiting; the rest follow.
TEST(BlockPipeline, WaitingForSeveralBlocksLeavesThemScored) {
    for (const int jobs : {1, 2, 5}) {
        BlockPipeline pipeline(jobs, [](RowBlock& block) { block.out += " scored"; });
        for (int i = 0; i < 12; ++i)
            pipeline.submit(blockNamed(std::to_string(i)));
        pipeline.waitUntilScored(7);
        for (int i = 0; i < 7; ++i) {
            const std::unique_ptr<RowBlock> block = pipeline.next(false);
            ASSERT_NE(block, nullptr) << jobs << " jobs, block " << i;
            EXPECT_EQ(block->out, std::to_string(i) + " scored") << jobs << " jobs";
        }
        pipeline.waitUntilScored(100); // more than are in flight: all of them
        for (int i = 7; i < 12; ++i) {
            const std::unique_ptr<RowBlock> block = pipeline.next(false);
            ASSERT_NE(block, nullptr) << jobs << " jobs, block " << i;
            EXPECT_EQ(block->out, std::to_string(i) + " scored") << jobs << " jobs";
        }
        EXPECT_EQ(pipeline.inFlight(), 0u);
    }
}

// What a scoring thread throws reaches the caller with that block, after
// the blocks before it; with one job, scoring is part of handing in.
TEST(BlockPipeline, FailureOfAScoringThreadReachesTheCaller) {
    for (const int jobs : {1, 2}) {
        BlockPipeline pipeline(jobs, scoreOrFail);
        bool thrown = false;
        int taken = 0;
        try {
            for (int i = 0; i < 6; ++i)
                pipeline.submit(blockNamed(std::to_string(i)));
            while (const std::unique_ptr<RowBlock> block = pipeline.next(true)) {
                EXPECT_EQ(block->out, std::to_string(taken) + " scored");
                ++taken;
            }
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown) << jobs << " jobs";
        EXPECT_EQ(taken, jobs == 1 ? 0 : 3) << jobs << " jobs";
    }
}

} // namespace
