// ZoomModel.h - the rules of the picture editor's view: zoom steps, scroll bars, pan and the
// wallpaper frame, without widgets.
//
// The view is a fixed 313 x 305 pixel area that keeps what was drawn into it. A zoom draws the
// picture at the top-left corner at the zoomed size; a pan draws it at the pan offset. Whether
// the view is cleared first is part of each answer: a draw that does not clear leaves what an
// earlier, larger draw put outside the picture, as the view's persistent image does.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvane {

// The wallpaper of an edition: the frame, the crop and fit result and the bitmap sent.
QSize wallpaperSize(int editionCode);

class ZoomModel {
public:
    static constexpr int kViewWidth = 313;
    static constexpr int kViewHeight = 305;
    static constexpr int kActualStep = 10;
    static constexpr int kMinStep = 1;
    static constexpr int kMaxStep = 19;
    static constexpr QPoint kFrameStart{80, 70};
    static constexpr int kFrameMargin = 5;  // the frame stays this far inside the view's right and bottom

    // What the view must do after a command.
    struct Redraw {
        bool draw = false;   // draw the picture at origin() at zoomedSize()
        bool clear = false;  // clear the view first
    };

    // A scroll bar: shown with this maximum, or hidden.
    struct Bar {
        bool visible = false;
        int maximum = 0;
    };

    // A newly loaded picture of its natural size: step 10, factor 1, no pan.
    void setUp(QSize natural);

    Redraw actualSize();
    Redraw zoomIn();
    Redraw zoomOut();

    // A new scroll-bar value (of a bar with this maximum). The horizontal pan answers in
    // *barValue the value the bar must show (its maximum when the pan was clamped).
    Redraw panHorizontal(int value, int maximum, int* barValue = nullptr);
    Redraw panVertical(int value, int maximum);

    Bar horizontalBar() const;
    Bar verticalBar() const;

    // The frame's top-left corner for a pointer at p: kept inside the view.
    static QPoint clampFrame(QPoint p, QSize frame);

    int zoomStep() const { return m_step; }
    double zoomFactor() const { return m_factor; }
    double panLeft() const { return m_panLeft; }
    double panTop() const { return m_panTop; }
    QSize naturalSize() const { return m_natural; }
    // The picture's size at the current factor, rounded to whole pixels.
    QSize zoomedSize() const;
    // Where the last draw put the picture's top-left corner.
    QPoint origin() const { return m_origin; }

private:
    double zoomedWidth() const { return m_natural.width() * m_factor; }
    double zoomedHeight() const { return m_natural.height() * m_factor; }
    Redraw step(int delta, double factor);

    QSize m_natural;
    int m_step = kActualStep;
    double m_factor = 1.0;
    double m_panLeft = 0;
    double m_panTop = 0;
    QPoint m_origin;
};

}  // namespace corvane
