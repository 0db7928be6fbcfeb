// DeleteCommand.h - toolbar button 1 and the Delete key: the selected entry of the page on show
// deleted on the handset and removed from the list.
#pragma once

#include "connection/LinkResults.h"

#include <functional>
#include <optional>

namespace corvane {

// The pictures, photos and ringtones pages: the selected file, after the question. Refused
// while no handset is connected (the file would stay on the handset while its row went).
void deleteSelectedFile();

// How the handset answered a contact or message delete.
enum class DeleteAnswer {
    Deleted,     // "OK": the entry is gone from the handset
    NotDeleted,  // refused, not written or not queued: the entry is still on the handset
    Unanswered,  // no answer within the bound: the handset may or may not have deleted it
};

// The answer that a delete's result block (or its absence) stands for.
DeleteAnswer deleteAnswerOf(const std::optional<LinkResultBlock>& block);

// The longest a contact or message delete waits for its answer. The library gives up on a store
// command after 20 seconds; the rest covers a request still ahead of it in the queue.
inline constexpr int kDeleteAnswerBoundMs = 30000;

// True while a contact or message delete waits for the handset's answer. The delete commands
// start one at a time, so each answer is told before the next question.
bool handsetDeleteWaiting();

// Queues a contact or message delete with queue (true when the library took the request) and
// runs done once, from the event loop, with the handset's answer, or with Unanswered when none
// came within kDeleteAnswerBoundMs; done runs at once with NotDeleted when queue answers false.
// The waiting flag is cleared before done runs.
void runHandsetDelete(const std::function<bool()>& queue, std::function<void(DeleteAnswer)> done);

// Tells the user what a delete that did not end in Deleted left behind (nothing for Deleted).
void reportDeleteAnswer(DeleteAnswer answer);

}  // namespace corvane
