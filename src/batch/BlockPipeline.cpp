/*
 * Blocks travel in slots shared by two queues: m_order, which the caller's thread fills and
 * empties, and m_waiting, from which the workers take blocks to score. A worker scores outside the
 * lock, then marks the slot scored under m_mutex, and next hands a block back from the front of
 * m_order once it is marked. With worker threads running, the mutex guards m_waiting, m_stopping,
 * m_awaitedLeft and the scored and awaited marks.
 */
#include "batch/BlockPipeline.h"

#include <algorithm>
#include <new>
#include <system_error>

using namespace korvessa;

BlockPipeline::BlockPipeline(int jobs, Scorer scorer) : m_scorer(std::move(scorer)) {
    if (jobs > 1)
        startThreads(jobs);
}

// The system may refuse a thread (a limit on threads or on memory): the
// threads started do the work, and with none the caller's thread does. The
// output is the same either way.
void BlockPipeline::startThreads(int jobs) {
    try {
        m_threads.reserve(static_cast<std::size_t>(jobs));
        for (int i = 0; i < jobs; ++i)
            m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

BlockPipeline::~BlockPipeline() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so that a worker which has just tested its wait condition and is
        // about to sleep cannot miss the notification.
        m_stopping = true;
        m_waiting.clear();
    }
    m_workArrived.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void BlockPipeline::submit(std::unique_ptr<RowBlock> block) {
    auto slot = std::make_shared<Slot>();
    slot->block = std::move(block);
    m_order.push_back(slot);
    if (m_threads.empty()) {
        m_scorer(*slot->block);
        slot->scored = true;
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(std::move(slot));
    }
    m_workArrived.notify_one();
}

std::unique_ptr<RowBlock> BlockPipeline::next(bool wait) {
    if (m_order.empty())
        return nullptr;
    Slot& oldest = *m_order.front();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (wait)
            m_blockScored.wait(lock, [&] { return oldest.scored; });
        else if (!oldest.scored)
            return nullptr;
    }
    // Needs no lock: the worker finished with the block and stored any failure before it set
    // scored under the mutex. Both are taken out before pop_front, which may free the slot.
    std::unique_ptr<RowBlock> block = std::move(oldest.block);
    const std::exception_ptr failure = oldest.failure;
    m_order.pop_front();
    if (failure)
        std::rethrow_exception(failure);
    return block;
}

void BlockPipeline::waitUntilScored(std::size_t count) {
    count = std::min(count, m_order.size());
    std::unique_lock<std::mutex> lock(m_mutex);
    m_awaitedLeft = 0;
    // Blocks already scored are not counted: with count 4 and two of them scored, m_awaitedLeft
    // becomes 2, and the second of the others to finish brings it to 0.
    for (std::size_t i = 0; i < count; ++i)
        if (!m_order[i]->scored) {
            m_order[i]->awaited = true;
            ++m_awaitedLeft;
        }
    m_blockScored.wait(lock, [this] { return m_awaitedLeft == 0; });
}

void BlockPipeline::work() {
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_workArrived.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            slot = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        try {
            m_scorer(*slot->block);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept for
            // next to throw. The slot is still marked scored below, so that no wait hangs on it.
            slot->failure = std::current_exception();
        }
        bool awaitedScored = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            slot->scored = true;
            // The caller waits for one block or for several: woken when the
            // block it waits for, or the last of those, is scored.
            awaitedScored = !slot->awaited || --m_awaitedLeft == 0;
        }
        if (awaitedScored)
            m_blockScored.notify_all();
    }
}
