#include "batch/BlockPipeline.h"

#include <new>
#include <system_error>

using namespace korvessa;

// The caller's thread is one of the jobs: it scores blocks itself while it
// waits for one (next), so that `jobs` threads share the processors rather
// than `jobs` scorers and a reader that wakes between them.
BlockPipeline::BlockPipeline(int jobs, Scorer scorer) : m_scorer(std::move(scorer)) {
    if (jobs > 1)
        startThreads(jobs - 1);
}

// The system may refuse a thread (a limit on threads or on memory): the
// threads started do the work, and with none the caller's thread does. The
// output is the same either way.
void BlockPipeline::startThreads(int count) {
    try {
        m_threads.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

BlockPipeline::~BlockPipeline() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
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
        if (!wait && !oldest.scored)
            return nullptr;
        while (!oldest.scored) {
            if (m_waiting.empty()) {
                m_blockScored.wait(lock);
                continue;
            }
            // Rather than wait, score the block that has waited longest.
            const std::shared_ptr<Slot> slot = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            score(*slot);
            lock.lock();
        }
    }
    std::unique_ptr<RowBlock> block = std::move(oldest.block);
    const std::exception_ptr failure = oldest.failure;
    m_order.pop_front();
    if (failure)
        std::rethrow_exception(failure);
    return block;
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
        score(*slot);
    }
}

// What the scorer throws (running out of memory) is kept for the caller.
void BlockPipeline::score(Slot& slot) {
    try {
        m_scorer(*slot.block);
    } catch (...) {
        slot.failure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        slot.scored = true;
    }
    m_blockScored.notify_all();
}
