#include "connection/LinkResults.h"

#include "connection/PutProgress.h"
#include "connection/RunningOperations.h"

#include "ravhelm.h"

#include <deque>
#include <vector>

namespace corvane {

namespace {
std::optional<LinkResultBlock>& slot() {
    static std::optional<LinkResultBlock> last;
    return last;
}
std::function<void(const LinkResultBlock&)>& listener() {
    static std::function<void(const LinkResultBlock&)> next;
    return next;
}
struct Claim {
    unsigned id;
    LinkResultClaim take;
};
std::vector<Claim>& claims() {
    static std::vector<Claim> list;
    return list;
}
unsigned g_lastClaim = 0;

// Reservations and the listener are served in the order they were made.
unsigned g_order = 0;
unsigned g_listenerOrder = 0;
struct Reservation {
    unsigned order;
    bool onlyOnFailure;
};
std::deque<Reservation>& reservations() {
    static std::deque<Reservation> queue;
    return queue;
}
bool reservedAheadOfListener(const LinkResultBlock& block) {
    while (!reservations().empty() && reservations().front().onlyOnFailure && block.status != 0)
        reservations().pop_front();
    return !reservations().empty() && (!listener() || reservations().front().order < g_listenerOrder);
}

// Offers the block to the claims, oldest first; true when one took it.
bool claimed(const LinkResultBlock& block) {
    for (size_t i = 0; i < claims().size(); ++i) {
        const Claim claim = claims()[i];
        if (!claim.take(block)) continue;
        std::erase_if(claims(), [&](const Claim& c) { return c.id == claim.id; });
        return true;
    }
    return false;
}
}  // namespace

unsigned claimLinkResult(LinkResultClaim claim) {
    claims().push_back({++g_lastClaim, std::move(claim)});
    return g_lastClaim;
}

void dropLinkResultClaim(unsigned id) {
    std::erase_if(claims(), [id](const Claim& c) { return c.id == id; });
}

void recordLinkResult(const LinkResultBlock& block) {
    if (block.status != 0 && block.status != 1) return;
    slot() = block;
    if (claimed(block)) return;
    if (reservedAheadOfListener(block)) {
        reservations().pop_front();
        return;
    }
    if (!listener()) return;
    const std::function<void(const LinkResultBlock&)> fn = std::move(listener());
    listener() = nullptr;
    fn(block);
}

void onNextLinkResult(std::function<void(const LinkResultBlock&)> fn) {
    listener() = std::move(fn);
    g_listenerOrder = ++g_order;
}

void keepWaitingForLinkResult(std::function<void(const LinkResultBlock&)> fn) {
    const unsigned place = g_listenerOrder;
    onNextLinkResult(std::move(fn));
    g_listenerOrder = place;
}

void reserveLinkResults(int count, bool onlyOnFailure) {
    for (int i = 0; i < count; ++i) reservations().push_back({++g_order, onlyOnFailure});
}

void dropLinkResultReservations() { reservations().clear(); }

std::optional<LinkResultBlock> lastLinkResult() { return slot(); }

void clearLinkResult() { slot().reset(); }

void onLibraryPost(unsigned message, int isProgress, const void* block) {
    // The link check failed twice or the handset was refused: the port is closed, and no
    // request in flight will be answered. Whatever runs ends now ("W_DISCONNECT", when it
    // follows, finds nothing left to end).
    if (message == RAVHELM_WM_LINK_LOST) {
        listener() = nullptr;
        claims().clear();
        reservations().clear();
        runningOperations().interruptAll(EndReason::LinkLost);
        return;
    }
    if (message != RAVHELM_WM_LINK_RESULT || !block) return;
    if (isProgress) {
        notePutProgress(static_cast<const RavhelmLinkProgress*>(block)->done);
        return;
    }
    const auto* result = static_cast<const RavhelmLinkResult*>(block);
    if (result->status == 0 && result->text[0] == '\0') notePutFailure(result->error);
    recordLinkResult(LinkResultBlock{result->status, result->error, QString::fromLatin1(result->text)});
}

}  // namespace corvane
