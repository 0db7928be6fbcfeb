// ProgressModel.h - the state and rules of the progress window Frmprocess, without widgets.
//
// The window shows an operation text and a bar while a link operation waits for the library.
// Callers prepare the text and the bar, show it, repaint the bar after they change it, and
// close it; its own one-second tick closes it after ten ticks without a repaint and, from its
// third tick on, hands over a folder listing that a page left pending. The widget (Frmprocess)
// only draws what this model holds. All calls on the user-interface thread.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace corvane {

struct AppState;

struct ProgressBarValues {
    double min = 0;
    double max = 100;
    double value = 0;
    bool visible = true;
};

class ProgressModel {
public:
    // Width of the visible bar (Picture1) and the narrowest filled part, in twips.
    static constexpr int kBarWidthTwips = 4590;
    static constexpr int kMinFillTwips = 100;
    static constexpr int kIdleCloseTicks = 10;   // ticks without a repaint that close the window
    static constexpr int kListRequestTick = 3;   // first tick that may start a pending listing

    struct TickResult {
        bool closedIdle = false;  // this tick closed the window
        int listRequest = 0;      // a pending listing to start now (1..3), 0 none
    };

    // Prepares a new window: a closed window is loaded afresh (tick count 0, design text).
    void setLabel(const QString& text);
    void setBar(double min, double max, double value);
    void setBarValue(double value);
    void setBarVisible(bool visible);
    // Shows the prepared window; loads it first when it is not loaded.
    void show();
    // Unloads the window. Does nothing when it is not open.
    void close();
    // Command1_Click: repaints the bar and restarts the idle count.
    void repaint();
    // One tick of the window's own one-second timer (runs only while the window is open).
    // requestOut: an operation waits for the library's answer to a transfer or a listing; the
    // idle close then waits too.
    TickResult tick(AppState& state, bool requestOut = false);

    bool isOpen() const { return m_open; }
    const QString& label() const { return m_label; }
    const ProgressBarValues& bar() const { return m_bar; }
    int ticks() const { return m_ticks; }
    int idleTicks() const { return m_idleTicks; }
    // True when the last repaint started the bar again from its empty picture (value <= 2).
    bool barRestarted() const { return m_barRestarted; }

    // Filled width of the bar in twips: value / max of the full width, rounded half to even,
    // never narrower than kMinFillTwips (also when max is 0).
    static int fillWidthTwips(double value, double max, int fullWidthTwips = kBarWidthTwips);

    // Observers: every change the widget must show, and every close (persistent).
    void addChangedObserver(std::function<void()> fn) { m_changed.push_back(std::move(fn)); }
    void addClosedObserver(std::function<void()> fn) { m_closed.push_back(std::move(fn)); }
    // Runs once, after the next close (the connect command asks for the free size then).
    void setAfterClose(std::function<void()> fn) { m_afterClose = std::move(fn); }

private:
    void loadIfNeeded();
    void notifyChanged();

    bool m_loaded = false;
    bool m_open = false;
    QString m_label;
    ProgressBarValues m_bar;
    int m_ticks = 0;
    int m_idleTicks = 0;
    bool m_barRestarted = false;
    std::vector<std::function<void()>> m_changed;
    std::vector<std::function<void()>> m_closed;
    std::function<void()> m_afterClose;
};

}  // namespace corvane
