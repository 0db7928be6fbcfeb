// RecordingSink.cpp - the recording sink.
#include "RecordingSink.h"

#include <algorithm>
#include <chrono>

namespace testsupport {

// The callbacks are static functions, so the object's address travels as context and each callback
// casts it back. A copied m_sink would still point at the first object, hence no copying.
RecordingSink::RecordingSink() {
    m_sink.context = this;
    m_sink.set_text = &RecordingSink::onText;
    m_sink.post = &RecordingSink::onPost;
}

void RecordingSink::onText(void* context, const char* text) {
    auto* self = static_cast<RecordingSink*>(context);
    std::lock_guard lock(self->m_mutex);
    // A null text is stored as an empty string, so it still takes an index and counts in
    // textCount().
    self->m_texts.emplace_back(text ? text : "");
    self->m_changed.notify_all();
}

void RecordingSink::onPost(void* context, unsigned message, unsigned commandId, int isProgress,
                           const void* block) {
    auto* self = static_cast<RecordingSink*>(context);
    std::lock_guard lock(self->m_mutex);
    // A link loss counts with or without a block. A result or progress post without one leaves the
    // lists unchanged, yet waiters are still woken.
    if (message == RAVHELM_WM_LINK_LOST) {
        ++self->m_linkLost;
    } else if (message == RAVHELM_WM_LINK_RESULT && block != nullptr) {
        if (isProgress) {
            // Block and id go in under one lock, so index i means the same post in both lists.
            self->m_progress.push_back(*static_cast<const RavhelmLinkProgress*>(block));
            self->m_progressIds.push_back(commandId);
        } else {
            const auto* r = static_cast<const RavhelmLinkResult*>(block);
            self->m_results.push_back({r->status, r->error, r->text, commandId});
        }
    }
    self->m_changed.notify_all();
}

std::vector<std::string> RecordingSink::texts() const {
    std::lock_guard lock(m_mutex);
    return m_texts;
}

std::vector<std::string> RecordingSink::textsFrom(size_t index) const {
    std::lock_guard lock(m_mutex);
    if (index >= m_texts.size()) return {};
    return {m_texts.begin() + static_cast<long>(index), m_texts.end()};
}

size_t RecordingSink::textCount() const {
    std::lock_guard lock(m_mutex);
    return m_texts.size();
}

size_t RecordingSink::resultCount() const {
    std::lock_guard lock(m_mutex);
    return m_results.size();
}

std::vector<RecordedResult> RecordingSink::results() const {
    std::lock_guard lock(m_mutex);
    return m_results;
}

std::vector<RavhelmLinkProgress> RecordingSink::progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}

std::vector<unsigned> RecordingSink::progressCommandIds() const {
    std::lock_guard lock(m_mutex);
    return m_progressIds;
}

int RecordingSink::linkLostCount() const {
    std::lock_guard lock(m_mutex);
    return m_linkLost;
}

int RecordingSink::countText(const std::string& text) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_texts.begin(), m_texts.end(), text));
}

// Indexes restart at 0, so a size taken earlier must not serve as from afterwards: with from = 5,
// the first five new texts would be skipped.
void RecordingSink::clear() {
    std::lock_guard lock(m_mutex);
    m_texts.clear();
    m_results.clear();
    m_progress.clear();
    m_progressIds.clear();
    m_linkLost = 0;
}

bool RecordingSink::waitForText(const std::string& text, int timeoutMs, size_t from) const {
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping, so a text already recorded at from or later
    // succeeds at once, even with a time-out of 0.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (size_t i = from; i < m_texts.size(); ++i)
            if (m_texts[i] == text) return true;
        return false;
    });
}

std::string RecordingSink::waitForTextPrefix(const std::string& prefix, int timeoutMs,
                                             size_t from) const {
    std::unique_lock lock(m_mutex);
    std::string found;
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (size_t i = from; i < m_texts.size(); ++i) {
            // A text shorter than the prefix compares unequal. The earliest match is copied while
            // the lock is held.
            if (m_texts[i].compare(0, prefix.size(), prefix) == 0) {
                found = m_texts[i];
                return true;
            }
        }
        return false;
    });
    return found;
}

bool RecordingSink::waitForResults(size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    // Counts everything since construction or the last clear(), not just what comes during the
    // wait: after 2 results, waiting for one more needs count = 3.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_results.size() >= count; });
}

bool RecordingSink::waitForProgress(size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_progress.size() >= count; });
}

bool RecordingSink::waitForTexts(
    const std::function<bool(const std::vector<std::string>&)>& done, int timeoutMs,
    size_t from) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        // done runs while m_mutex is held, so it must not call a method that locks it again, such
        // as texts(): the mutex is not recursive. It can also be asked with an empty list, before
        // a text has come.
        if (from >= m_texts.size()) return done({});
        return done({m_texts.begin() + static_cast<long>(from), m_texts.end()});
    });
}

}  // namespace testsupport
