// LinkResults.h - the library's last result block, kept for the steps that judge an outcome.
//
// The library posts a result block (RAVHELM_WM_LINK_RESULT) before the completion text of a
// transfer, a listing or a read; the completion text itself comes whether or not the request
// succeeded. The main window's notification box records every block here (user-interface
// thread); a command clears the record when it queues its request, and the step that handles
// the completion text takes it.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

struct LinkResultBlock {
    int status = 0;  // 0 failed, 1 done, 2 an intermediate answer line
    int error = 0;   // the library's error number (0 none)
    // The answer line the block reports, if any: a plain command's blocks carry it (or an
    // error number); the blocks of a send, a transfer or a read carry none.
    QString text = {};
};

// Records a result block (progress blocks are not results and are ignored by the caller).
void recordLinkResult(const LinkResultBlock& block);
// The last final block (status 0 or 1) since the last clear; intermediate blocks do not
// replace it.
std::optional<LinkResultBlock> lastLinkResult();
void clearLinkResult();

// Runs fn once with the next final block recorded: the answer to the request the caller has
// just queued, when nothing else is queued before it. A newer listener replaces one that has
// not run yet.
void onNextLinkResult(std::function<void(const LinkResultBlock&)> fn);

// The post handler of the notification box: records RAVHELM_WM_LINK_RESULT blocks; the
// link-loss notice (RAVHELM_WM_LINK_LOST) ends every running operation as cut by a lost link.
void onLibraryPost(unsigned message, int isProgress, const void* block);

}  // namespace corvane
