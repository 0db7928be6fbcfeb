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
// From inside a listener that found the block was not its request's: waits on for the next
// one in the listener's old place, ahead of reservations made since it was registered.
void keepWaitingForLinkResult(std::function<void(const LinkResultBlock&)> fn);

// A request that knows its block comes next of its kind (a delete after the library started
// it) claims it: every final block is offered to the claims first, oldest first, and the first
// that answers true has taken it (and is dropped); a block no claim takes goes on to the
// listener above. Claims live beside the listener, so neither replaces the other. A lost link
// drops every claim: no request in flight will be answered.
// A request queued ahead of the others by a command that reads its own block when its
// completion text comes (the game index check after a connect) reserves the blocks it will get:
// a reserved block still becomes the last result, but a listener registered after the
// reservation does not take it. Blocks go to reservations and the listener in the order they
// were made. A lost link, or the reserving command's end, drops the reservations.
// onlyOnFailure: the request posts a block only when it fails (a listing); a block that
// reports success passes such a reservation by.
void reserveLinkResults(int count, bool onlyOnFailure = false);
void dropLinkResultReservations();

using LinkResultClaim = std::function<bool(const LinkResultBlock&)>;
unsigned claimLinkResult(LinkResultClaim claim);
void dropLinkResultClaim(unsigned id);

// The library's error number for an SMS text handed over to the handset that got no answer:
// the handset may or may not have sent it.
inline constexpr int kSmsUnansweredError = 55;
// A send's result block: no answer line, and no error number other than the one above. The
// blocks of plain commands (a delete, the mask calls) always carry a line or another number.
inline bool isSmsSendResult(const LinkResultBlock& block) {
    return block.text.isEmpty() && (block.error == 0 || block.error == kSmsUnansweredError);
}

// The post handler of the notification box: records RAVHELM_WM_LINK_RESULT blocks; the
// link-loss notice (RAVHELM_WM_LINK_LOST) ends every running operation as cut by a lost link.
void onLibraryPost(unsigned message, int isProgress, const void* block);

}  // namespace corvane
