#include "batch/ConsoleDialogs.h"

std::vector<std::string> ConsoleDialogs::takeMessages() {
    std::vector<std::string> taken;
    taken.swap(m_messages);
    return taken;
}
