#include "connection/LinkResults.h"

#include "connection/RunningOperations.h"

#include "ravhelm.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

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
// Counts the listeners set, so that a bound can tell whether its listener is still the one set.
unsigned& listenerGeneration() {
    static unsigned generation = 0;
    return generation;
}
}  // namespace

void recordLinkResult(const LinkResultBlock& block) {
    if (block.status != 0 && block.status != 1) return;
    slot() = block;
    if (!listener()) return;
    const std::function<void(const LinkResultBlock&)> fn = std::move(listener());
    listener() = nullptr;
    fn(block);
}

void onNextLinkResult(std::function<void(const LinkResultBlock&)> fn) {
    ++listenerGeneration();
    listener() = std::move(fn);
}

void awaitLinkResult(int boundMs, std::function<void(std::optional<LinkResultBlock>)> fn) {
    struct Wait {
        std::function<void(std::optional<LinkResultBlock>)> fn;
        bool done = false;
        void finish(std::optional<LinkResultBlock> block) {
            if (done) return;
            done = true;
            fn(block);
        }
    };
    auto wait = std::make_shared<Wait>(Wait{std::move(fn)});
    onNextLinkResult([wait](const LinkResultBlock& block) { wait->finish(block); });
    const unsigned generation = listenerGeneration();
    if (!QCoreApplication::instance()) return;  // no event loop to run a bound on
    QTimer::singleShot(boundMs, QCoreApplication::instance(), [wait, generation] {
        if (wait->done) return;
        if (listenerGeneration() == generation) listener() = nullptr;
        wait->finish(std::nullopt);
    });
}

std::optional<LinkResultBlock> lastLinkResult() { return slot(); }

void clearLinkResult() { slot().reset(); }

void onLibraryPost(unsigned message, int isProgress, const void* block) {
    // The link check failed twice or the handset was refused: the port is closed, and no
    // request in flight will be answered. Whatever runs ends now ("W_DISCONNECT", when it
    // follows, finds nothing left to end).
    if (message == RAVHELM_WM_LINK_LOST) {
        listener() = nullptr;
        runningOperations().interruptAll(EndReason::LinkLost);
        return;
    }
    if (message != RAVHELM_WM_LINK_RESULT || isProgress || !block) return;
    const auto* result = static_cast<const RavhelmLinkResult*>(block);
    recordLinkResult(LinkResultBlock{result->status, result->error, QString::fromLatin1(result->text)});
}

}  // namespace corvane
