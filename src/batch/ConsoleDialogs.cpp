/*
 * Keeps messages under the id of the thread that reported them, so takeMessages() hands a thread
 * just its own, oldest first; the count m_kept spares it the lock when nothing is kept.
 */
#include "batch/ConsoleDialogs.h"

void ConsoleDialogs::keep(const std::string& text) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_messages[std::this_thread::get_id()].push_back(text);
    ++m_kept;
}

std::vector<std::string> ConsoleDialogs::takeMessages() {
    std::vector<std::string> taken;
    if (m_kept.load() == 0)
        return taken;
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto kept = m_messages.find(std::this_thread::get_id());
    if (kept == m_messages.end())
        return taken;
    taken.swap(kept->second);
    m_messages.erase(kept);
    m_kept -= static_cast<int>(taken.size());
    return taken;
}
