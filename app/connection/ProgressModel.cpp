#include "connection/ProgressModel.h"

#include "connection/LinkTexts.h"
#include "shell/AppState.h"

#include <cmath>

namespace corvane {

void ProgressModel::loadIfNeeded() {
    if (m_loaded) return;
    m_loaded = true;
    m_ticks = 0;
    m_idleTicks = 0;
    m_label = linktext::processing();
    m_bar = ProgressBarValues{};
}

void ProgressModel::notifyChanged() {
    for (auto& fn : m_changed) fn();
}

void ProgressModel::setLabel(const QString& text) {
    loadIfNeeded();
    m_label = text;
    notifyChanged();
}

void ProgressModel::setBar(double min, double max, double value) {
    loadIfNeeded();
    // A bar whose maximum lies below its minimum is shown full width at the minimum.
    m_bar.min = min;
    m_bar.max = max < min ? min : max;
    m_bar.value = value;
    notifyChanged();
}

void ProgressModel::setBarValue(double value) {
    loadIfNeeded();
    m_bar.value = value;
}

void ProgressModel::setBarVisible(bool visible) {
    loadIfNeeded();
    m_bar.visible = visible;
    notifyChanged();
}

void ProgressModel::show() {
    loadIfNeeded();
    m_open = true;
    notifyChanged();
}

void ProgressModel::close() {
    if (!m_open) return;
    m_open = false;
    m_loaded = false;
    m_idleTicks = 0;
    for (auto& fn : m_closed) fn();
    if (m_afterClose) {
        auto fn = std::move(m_afterClose);
        m_afterClose = nullptr;
        fn();
    }
}

void ProgressModel::repaint() {
    m_idleTicks = 0;
    m_barRestarted = m_bar.value <= 2;
    notifyChanged();
}

int ProgressModel::fillWidthTwips(double value, double max, int fullWidthTwips) {
    double w = 0;
    if (max > 0) w = std::nearbyint(value / max * fullWidthTwips); // default mode: halves to even
    if (w < kMinFillTwips) return kMinFillTwips;
    if (w > 1e6) return 1000000;
    return static_cast<int>(w);
}

ProgressModel::TickResult ProgressModel::tick(AppState& state, bool requestOut) {
    TickResult result;
    if (!m_open) return result;
    ++m_ticks;
    ++m_idleTicks;
    // A request the library is still serving ends the wait itself, however slow its chunks.
    if (m_idleTicks >= kIdleCloseTicks && !requestOut) {
        close();
        result.closedIdle = true;
    }
    // Counted from the load, so a listing requested after the third tick starts on the next one;
    // this also runs in the tick that closed the window.
    if (m_ticks >= kListRequestTick && state.pendingListRequest > 0) {
        result.listRequest = state.pendingListRequest;
        state.pendingListRequest = 0;
    }
    return result;
}

}  // namespace corvane
