#include "connection/LinkResults.h"

#include "ravhelm.h"

namespace corvane {

namespace {
std::optional<LinkResultBlock>& slot() {
    static std::optional<LinkResultBlock> last;
    return last;
}
}  // namespace

void recordLinkResult(const LinkResultBlock& block) {
    if (block.status == 0 || block.status == 1) slot() = block;
}

std::optional<LinkResultBlock> lastLinkResult() { return slot(); }

void clearLinkResult() { slot().reset(); }

void onLibraryPost(unsigned message, int isProgress, const void* block) {
    if (message != RAVHELM_WM_LINK_RESULT || isProgress || !block) return;
    const auto* result = static_cast<const RavhelmLinkResult*>(block);
    recordLinkResult(LinkResultBlock{result->status, result->error});
}

}  // namespace corvane
