/*
 * Works out where and how large the editor draws its picture, without drawing anything itself.
 * setUp must come first, since the bars, pans and zooms compute from the natural size it stores.
 * Zoom and pan commands update the shared factor, offsets and origin, then answer with a Redraw
 * that the view carries out using origin() and zoomedSize().
 */
#include "picture/editor/ZoomModel.h"

#include <algorithm>
#include <cmath>

namespace corvane {

QSize wallpaperSize(int editionCode) {
    return editionCode == 2 || editionCode == 7 ? QSize(128, 160) : QSize(176, 220);
}

void ZoomModel::setUp(QSize natural) {
    m_natural = natural;
    m_step = kActualStep;
    m_factor = 1.0;
    m_panLeft = 0;
    m_panTop = 0;
    m_origin = QPoint(0, 0);
}

QSize ZoomModel::zoomedSize() const {
    return QSize(static_cast<int>(std::lround(zoomedWidth())), static_cast<int>(std::lround(zoomedHeight())));
}

ZoomModel::Redraw ZoomModel::actualSize() {
    m_step = kActualStep;
    m_factor = 1.0;
    m_origin = QPoint(0, 0);
    return Redraw{true, true};
}

ZoomModel::Redraw ZoomModel::step(int delta, double factor) {
    m_step += delta;
    // Reaching either limit stores the limit step but asks for no redraw and leaves the factor and
    // origin alone.
    if (m_step >= kMaxStep) {
        m_step = kMaxStep;
        return {};
    }
    if (m_step <= kMinStep) {
        m_step = kMinStep;
        return {};
    }
    // Going back through step 10 sets the factor to exactly 1; one zoom in and one out would
    // otherwise give 1.1 x 0.9 = 0.99.
    if (m_step == kActualStep) return actualSize();
    m_factor *= factor;
    m_origin = QPoint(0, 0);
    // A smaller picture no longer covers what the larger one left in the view.
    const bool clear = delta < 0 && (zoomedHeight() < kViewHeight || zoomedWidth() < kViewWidth);
    return Redraw{true, clear};
}

ZoomModel::Redraw ZoomModel::zoomIn() { return step(+1, 1.1); }
ZoomModel::Redraw ZoomModel::zoomOut() { return step(-1, 0.9); }

namespace {

// A bar's maximum: the excess of the zoomed length over the view, a half to the even neighbour.
ZoomModel::Bar barFor(double zoomed, int view) {
    if (zoomed <= view) return {};
    return ZoomModel::Bar{true, static_cast<int>(std::nearbyint(zoomed - view))};
}

// The pan offset for a bar position: 0 or negative, never past the picture's far edge.
double panFor(double zoomed, int view, int value, int maximum, bool* clamped) {
    const double excess = zoomed - view;
    // An excess under half a pixel rounds to a visible bar with maximum 0, so the division must be
    // avoided. Otherwise the value is scaled to the unrounded excess: with excess 2.5 and maximum
    // 2, value 1 gives -1.25 and value 2 reaches the far edge at -2.5.
    double pan = maximum == 0 ? 0.0 : -excess * value / maximum;
    *clamped = std::abs(pan) > excess;
    if (*clamped) pan = -excess;
    // A negative bar value would give a positive offset and a gap before the picture, so it
    // becomes 0.
    return std::min(pan, 0.0);
}

}  // namespace

ZoomModel::Bar ZoomModel::horizontalBar() const { return barFor(zoomedWidth(), kViewWidth); }
ZoomModel::Bar ZoomModel::verticalBar() const { return barFor(zoomedHeight(), kViewHeight); }

ZoomModel::Redraw ZoomModel::panHorizontal(int value, int maximum, int* barValue) {
    // Set before the early return, so the caller gets a usable bar value even when the picture
    // fits the view.
    if (barValue) *barValue = value;
    if (zoomedWidth() <= kViewWidth) return {};
    bool clamped = false;
    m_panLeft = panFor(zoomedWidth(), kViewWidth, value, maximum, &clamped);
    if (clamped && barValue) *barValue = maximum;
    // Both offsets go into the origin, so a horizontal pan keeps the vertical one.
    m_origin = QPoint(static_cast<int>(std::lround(m_panLeft)), static_cast<int>(std::lround(m_panTop)));
    return Redraw{true, false};
}

ZoomModel::Redraw ZoomModel::panVertical(int value, int maximum) {
    if (zoomedHeight() <= kViewHeight) return {};
    bool clamped = false;
    m_panTop = panFor(zoomedHeight(), kViewHeight, value, maximum, &clamped);
    m_origin = QPoint(static_cast<int>(std::lround(m_panLeft)), static_cast<int>(std::lround(m_panTop)));
    return Redraw{true, false};
}

QPoint ZoomModel::clampFrame(QPoint p, QSize frame) {
    // A 128 x 160 frame can go as far as x = 313 - 128 - 5 = 180 and y = 305 - 160 - 5 = 140.
    const int maxX = kViewWidth - frame.width() - kFrameMargin;
    const int maxY = kViewHeight - frame.height() - kFrameMargin;
    // std::clamp needs an upper bound not below the lower one, so a frame too large for the view
    // is held at 0.
    return QPoint(std::clamp(p.x(), 0, std::max(maxX, 0)), std::clamp(p.y(), 0, std::max(maxY, 0)));
}

}  // namespace corvane
