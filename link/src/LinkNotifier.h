// LinkNotifier.h - the program's sink: notification texts and result/progress blocks.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "ravhelm.h"

namespace ravhelm {

// Holds the copy of the sink given to SendhWnd. Thread-safe; the callbacks run without any
// library lock held, so a handler may call exports (they queue requests).
class LinkNotifier {
public:
    void setSink(const RavhelmSink& sink);
    void clearSink();
    bool hasSink() const;

    // set_text; returns after the program has handled the text.
    void setText(const char* text) const;
    void setText(const std::string& text) const { setText(text.c_str()); }

    // Each post carries the command id of the request it reports on (kIdleCommand: none).
    // post(RAVHELM_WM_LINK_RESULT, ...) with a result block; text cut to 399 bytes at a
    // character boundary.
    void postResult(uint16_t commandId, int status, int error, const std::string& text) const;
    // post(RAVHELM_WM_LINK_RESULT, is_progress = 1, ...) with a progress block.
    void postProgress(uint16_t commandId, int status, int error, long long done, long long total) const;
    // post(RAVHELM_WM_LINK_LOST, 0, NULL).
    void postLinkLost(uint16_t commandId) const;

private:
    RavhelmSink snapshot() const;

    mutable std::mutex m_mutex;
    RavhelmSink m_sink{};
    bool m_has = false;
};

// The one notifier of the library.
LinkNotifier& linkNotifier();

}  // namespace ravhelm
