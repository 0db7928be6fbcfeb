// CmdChain.h - the short chain of requests of a picture put on the second handset platform.
// The caller's thread prepares and advances it; the communication thread counts the steps
// still to announce ("W_MORE_CMDS"). All members are safe to call from both threads.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "LinkRequest.h"

namespace ravhelm::stores {

class CmdChain {
public:
    using Post = std::function<bool(LinkRequest)>;

    // Replaces the chain with steps, sets the counter to their number and posts the first.
    void start(std::vector<LinkRequest> steps, const Post& post);
    // Posts the step after the current one; false when none is left.
    bool postNext(const Post& post);
    // True (and one less to announce) while steps are still to be announced.
    bool consumeStep();

    int pendingAnnouncements() const;

private:
    mutable std::mutex m_mutex;
    std::vector<LinkRequest> m_steps;
    size_t m_position = 0;
    int m_counter = 0;
};

// The library's one chain (the one consumeCmdChainStep counts down).
CmdChain& libraryCmdChain();

}  // namespace ravhelm::stores
