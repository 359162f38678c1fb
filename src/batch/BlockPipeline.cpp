#include "batch/BlockPipeline.h"

BlockPipeline::BlockPipeline(int jobs, Scorer scorer) : m_scorer(std::move(scorer)) {
    if (jobs > 1)
        for (int i = 0; i < jobs; ++i)
            m_threads.emplace_back([this] { work(); });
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
        if (wait)
            m_blockScored.wait(lock, [&] { return oldest.scored; });
        else if (!oldest.scored)
            return nullptr;
    }
    std::unique_ptr<RowBlock> block = std::move(oldest.block);
    m_order.pop_front();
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
        m_scorer(*slot->block);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            slot->scored = true;
        }
        m_blockScored.notify_all();
    }
}
