// CmdChain.cpp - see CmdChain.h.
#include "stores/CmdChain.h"

namespace ravhelm::stores {

void CmdChain::start(std::vector<LinkRequest> steps, const Post& post) {
    LinkRequest first;
    {
        std::lock_guard lock(m_mutex);
        m_steps = std::move(steps);
        m_position = 0;
        m_counter = static_cast<int>(m_steps.size());
        if (m_steps.empty()) return;
        // Copied under the lock, because post runs after it is released: the mutex is not
        // recursive, and a post that came back into the chain would deadlock.
        first = m_steps.front();
    }
    // The counter is in place before the first step can reach the communication thread.
    post(std::move(first));
}

bool CmdChain::postNext(const Post& post) {
    LinkRequest step;
    {
        std::lock_guard lock(m_mutex);
        // Adding one rather than subtracting from size() keeps an empty chain from wrapping
        // around. With three steps, two calls post indexes 1 and 2 and the third returns false.
        if (m_position + 1 >= m_steps.size()) return false;
        ++m_position;
        step = m_steps[m_position];
    }
    post(std::move(step));
    return true;
}

bool CmdChain::consumeStep() {
    std::lock_guard lock(m_mutex);
    // Counts apart from m_position: three steps give true three times, however many were posted.
    if (m_counter <= 0) return false;
    --m_counter;
    return true;
}

int CmdChain::pendingAnnouncements() const {
    std::lock_guard lock(m_mutex);
    return m_counter;
}

CmdChain& libraryCmdChain() {
    static CmdChain chain;
    return chain;
}

}  // namespace ravhelm::stores

namespace ravhelm {

bool consumeCmdChainStep() { return stores::libraryCmdChain().consumeStep(); }

}  // namespace ravhelm
