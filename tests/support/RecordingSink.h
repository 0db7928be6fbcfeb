// RecordingSink.h - a RavhelmSink for tests: records every notification text, result,
// progress block and link-loss message, and lets a test wait (bounded) for them.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ravhelm.h"

namespace testsupport {

struct RecordedResult {
    int status = 0;
    int error = 0;
    std::string text;
    unsigned commandId = 0;  // the command id the post carried
};

class RecordingSink {
public:
    RecordingSink();
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    // The C sink to hand to SendhWnd; valid while this object lives.
    const RavhelmSink* sink() const { return &m_sink; }

    std::vector<std::string> texts() const;
    std::vector<RecordedResult> results() const;
    std::vector<RavhelmLinkProgress> progress() const;
    int linkLostCount() const;
    // The command id of every progress block, in order (beside progress()).
    std::vector<unsigned> progressCommandIds() const;
    // Texts from index on (with index = a size taken earlier: what came since).
    std::vector<std::string> textsFrom(size_t index) const;
    size_t textCount() const;
    size_t resultCount() const;
    int countText(const std::string& text) const;
    void clear();

    // Waits until the text has been set at an index >= from; true when it came in time.
    bool waitForText(const std::string& text, int timeoutMs, size_t from = 0) const;
    // Waits until a text starting with prefix came at an index >= from; answers it or "".
    std::string waitForTextPrefix(const std::string& prefix, int timeoutMs, size_t from = 0) const;
    // Waits until at least count results have been posted.
    bool waitForResults(size_t count, int timeoutMs) const;
    // Waits until at least count progress blocks have been posted.
    bool waitForProgress(size_t count, int timeoutMs) const;
    // Waits until done(texts from index from on) holds; true when it did in time.
    bool waitForTexts(const std::function<bool(const std::vector<std::string>&)>& done,
                      int timeoutMs, size_t from = 0) const;

private:
    static void onText(void* context, const char* text);
    static void onPost(void* context, unsigned message, unsigned commandId, int isProgress, const void* block);

    RavhelmSink m_sink{};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_texts;
    std::vector<RecordedResult> m_results;
    std::vector<RavhelmLinkProgress> m_progress;
    std::vector<unsigned> m_progressIds;
    int m_linkLost = 0;
};

}  // namespace testsupport
