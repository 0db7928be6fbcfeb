/*
 * Weighs a put by its recorded progress first, then by its final block; with no progress and no
 * block yet, the answer is false.
 */
#include "connection/PutProgress.h"

#include "shell/LinkResultRouter.h"

namespace corvane {

bool putMayHaveLeftPart(const QueuedRequest& put) {
    constexpr int kPcFileUnreadable = 54;  // the library's error numbers
    constexpr int kRefusedBeforeItBegan = 56;
    if (put.progressDone() > 0) return true;
    const std::optional<LinkResultBlock> block = put.block();
    return block && block->status == 0 && block->error != kPcFileUnreadable && block->error != kRefusedBeforeItBegan;
}

}  // namespace corvane
