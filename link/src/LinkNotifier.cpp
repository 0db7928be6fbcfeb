// LinkNotifier.cpp - calls into the program's sink.
#include "LinkNotifier.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "LinkRequest.h"

namespace ravhelm {
namespace {

// The longest start of text that fits max bytes without splitting a UTF-8 character (handset
// answer lines and command texts are UTF-8 or ASCII).
size_t fittingLength(const std::string& text, size_t max) {
    if (text.size() <= max) return text.size();
    // text[length] is the first byte left out. While it is a continuation byte (binary 10xxxxxx)
    // the cut lies inside a character, so the cut moves back to that character's lead byte. With
    // max 399 and a three-byte character at 398 to 400, the length becomes 398.
    size_t length = max;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, where a plain cast would
// turn it negative.
int32_t clampCount(long long value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

void LinkNotifier::setSink(const RavhelmSink& sink) {
    std::lock_guard lock(m_mutex);
    m_sink = sink;
    m_has = true;
}

void LinkNotifier::clearSink() {
    std::lock_guard lock(m_mutex);
    m_sink = RavhelmSink{};
    m_has = false;
}

bool LinkNotifier::hasSink() const {
    std::lock_guard lock(m_mutex);
    return m_has;
}

// Copies the sink under the lock and lets the caller use it after the lock is gone. A callback may
// therefore still reach the old sink shortly after clearSink or setSink returns, so its context
// must outlive such a call.
RavhelmSink LinkNotifier::snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_has ? m_sink : RavhelmSink{};
}

void LinkNotifier::setText(const char* text) const {
    RavhelmSink sink = snapshot();
    if (sink.set_text != nullptr) sink.set_text(sink.context, text ? text : "");
}

void LinkNotifier::postResult(uint16_t commandId, int status, int error, const std::string& text) const {
    RavhelmSink sink = snapshot();
    if (sink.post == nullptr) return;
    RavhelmLinkResult block{};
    block.status = status;
    block.error = error;
    // One byte of the field is kept back for the terminator written below.
    size_t length = fittingLength(text, sizeof(block.text) - 1);
    std::memcpy(block.text, text.data(), length);
    block.text[length] = '\0';
    // The block lives on this stack frame, so the receiver must copy what it needs before it
    // returns.
    sink.post(sink.context, RAVHELM_WM_LINK_RESULT, commandId, 0, &block);
}

void LinkNotifier::postProgress(uint16_t commandId, int status, int error, long long done,
                                long long total) const {
    RavhelmSink sink = snapshot();
    if (sink.post == nullptr) return;
    RavhelmLinkProgress block{};
    block.status = status;
    block.error = error;
    block.done = clampCount(done);
    block.total = clampCount(total);
    sink.post(sink.context, RAVHELM_WM_LINK_RESULT, commandId, 1, &block);
}

void LinkNotifier::postLinkLost(uint16_t commandId) const {
    RavhelmSink sink = snapshot();
    if (sink.post != nullptr) sink.post(sink.context, RAVHELM_WM_LINK_LOST, commandId, 0, nullptr);
}

LinkNotifier& linkNotifier() {
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive together.
    static LinkNotifier notifier;
    return notifier;
}

void notifyText(const char* text) { linkNotifier().setText(text); }

}  // namespace ravhelm
