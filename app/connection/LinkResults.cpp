#include "connection/LinkResults.h"

#include "connection/RunningOperations.h"

#include "ravhelm.h"

namespace corvane {

void onLibraryPost(unsigned message, unsigned commandId, int isProgress, const void* block) {
    // The link check failed twice or the handset was refused: the port is closed, and no
    // request in flight will be answered. Whatever runs ends now through its own end
    // ("W_DISCONNECT", when it follows, finds nothing left to end); only then are the requests
    // told, so that no handler takes the loss for an answer and goes on.
    if (message == RAVHELM_WM_LINK_LOST) {
        runningOperations().interruptAll(EndReason::LinkLost);
        linkResultRouter().cutAll();
        return;
    }
    if (message != RAVHELM_WM_LINK_RESULT || !block) return;
    const int id = static_cast<int>(commandId);
    if (isProgress) {
        linkResultRouter().deliverProgress(id, static_cast<const RavhelmLinkProgress*>(block)->done);
        return;
    }
    const auto* result = static_cast<const RavhelmLinkResult*>(block);
    linkResultRouter().deliver(id, LinkResultBlock{result->status, result->error, QString::fromLatin1(result->text)});
}

}  // namespace corvane
