// Blocks of rows scored by several threads and handed back in the order they
// came, so that the output is the same whatever the number of threads. With
// one job there is no thread: a block is scored as it is handed in.
#pragma once

#include "core/batch/Scoring.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BlockPipeline {
public:
    using Scorer = std::function<void(korvessa::RowBlock&)>;

    BlockPipeline(int jobs, Scorer scorer);
    // Stops the threads; blocks not yet scored are dropped.
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    void submit(std::unique_ptr<korvessa::RowBlock> block);
    // The oldest block handed in, once it is scored: waits for it when wait
    // is true; nullptr when it is not scored yet (without waiting) or when
    // there is none. What the scorer threw for that block (running out of
    // memory) is thrown here, on the caller's thread.
    std::unique_ptr<korvessa::RowBlock> next(bool wait);
    // Waits until the oldest `count` blocks handed in (or all, when fewer)
    // are scored, woken once rather than for each: the caller then takes them
    // with next(false).
    void waitUntilScored(std::size_t count);
    // Blocks handed in and not yet taken back.
    std::size_t inFlight() const { return m_order.size(); }

private:
    struct Slot {
        std::unique_ptr<korvessa::RowBlock> block;
        bool scored = false;
        bool awaited = false; // by waitUntilScored
        std::exception_ptr failure;
    };

    void startThreads(int jobs);
    void work();

    Scorer m_scorer;
    std::vector<std::thread> m_threads;
    // Every block in flight, in the order handed in (the caller's thread only).
    std::deque<std::shared_ptr<Slot>> m_order;
    std::mutex m_mutex;
    std::condition_variable m_workArrived;
    std::condition_variable m_blockScored;
    std::deque<std::shared_ptr<Slot>> m_waiting;
    // How many awaited blocks are not scored yet.
    std::size_t m_awaitedLeft = 0;
    bool m_stopping = false;
};
