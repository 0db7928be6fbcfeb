#include "connection/Connection.h"

#include "connection/RunningOperations.h"

#include "connection/LinkSteps.h"
#include "connection/LinkTexts.h"
#include "connection/LinkWindow.h"
#include "connection/Watchdog.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

namespace corvane {

namespace {

constexpr int kConnectTimer1Ms = 500;
constexpr int kConnectBarMax = 30;
constexpr int kEditionWithModemCheck = 3;

// Stands in for the main window before it exists: runs deferred work at once, shows nothing.
class NullLinkWindow final : public LinkWindow {
public:
    void setText1(const QString&) override {}
    void setStatus(const QString&) override {}
    void hideNoticeLabel() override {}
    void hideMainProgressBar() override {}
    void procConnectOnly() override {}
    void showMessage(const QString&) override {}
    void askOkCancel(const QString&, std::function<void(bool)> answered) override { answered(false); }
    void showProgressWindow() override {}
    void startTimer1(int) override {}
    void stopTimer1() override {}
    void closeBackupProgress() override {}
    void hideOtherWindows() override {}
    void unloadOtherWindows() override {}
    void procPBdelall() override {}
    void clearPageList() override {}
    void procPhoneBook() override {}
    void procSMS() override {}
    void openPage(int) override {}
    void procExec(int) override {}
    void startReadNewSms() override {}
    void post(std::function<void()> fn) override { fn(); }
};

NullLinkWindow& nullWindow() {
    static NullLinkWindow window;
    return window;
}

}  // namespace

Connection::Connection(AppState& state, LinkWindow& window)
    : m_state(state), m_dispatcher(state, window, m_progress) {
    // Closing the progress window ends the wait that Timer1 watches.
    m_progress.addClosedObserver([this] {
        stopTimer1(m_state, m_dispatcher.window());
        m_state.stallTicks = 0;
    });
}

void Connection::clearWindow() { m_dispatcher.setWindow(nullWindow()); }

StepContext Connection::context(const QString& text) {
    return StepContext{text, m_state, m_dispatcher.window(), m_progress, m_dispatcher};
}

void Connection::procConnect() {
    AppState& s = m_state;
    LinkWindow& window = m_dispatcher.window();
    const bool modemInUse = linkApi().isModemLinkOn(s.modemEntryName);
    if (s.editionCode == kEditionWithModemCheck && modemInUse) {
        window.showMessage(linktext::modemInUse());
        return;
    }
    s.itemSelected = false;
    s.item2Selected = false;
    if (!s.driveReady) return; // disk mode only, which this build never enters
    if (s.linkSessionActive && !s.connectPending) return;

    // A window left open would stop Timer1 when it closes: close it before arming the timer.
    m_progress.close();
    linkApi().connectInit();
    s.timer1ProgressMode = 1;
    window.startTimer1(kConnectTimer1Ms);
    s.linkSessionActive = true;
    s.connectPending = true;
    s.watchdogTicks = 1;
    s.stallTicks = 0;

    m_progress.setLabel(linktext::connecting());
    m_progress.setBarVisible(true);
    m_progress.setBar(1, kConnectBarMax, 1);
    // The window is shown without a nested event loop; the command's last step runs once it
    // has closed, from the event loop (it may be closed inside the dispatcher).
    m_progress.setAfterClose([this] { m_dispatcher.window().post([] { linkApi().getFreeSize(); }); });
    m_progress.show();
    window.showProgressWindow();
}

bool Connection::timer1Tick() {
    ++m_state.watchdogTicks;
    ++m_state.stallTicks;
    if (watchdogExpired(m_state)) {
        StepContext ctx = context(QString());
        linkLost(ctx);
        return true;
    }
    if (m_state.timer1ProgressMode == 1 && m_progress.isOpen()) {
        const ProgressBarValues& bar = m_progress.bar();
        m_progress.setBarValue(bar.max > bar.value ? bar.value + 1 : 1);
        m_progress.repaint();
    }
    return false;
}

void Connection::progressTick() {
    const ProgressModel::TickResult result = m_progress.tick(m_state, runningOperations().requestOut());
    // An idle close ends the modal wait like any other close, so a deferred new-SMS question
    // can be asked afterwards.
    if (result.closedIdle) m_state.modalOpen = false;
    if (result.listRequest > 0) m_dispatcher.window().procExec(result.listRequest);
}

namespace {
Connection*& instanceSlot() {
    static Connection* instance = nullptr;
    return instance;
}
}  // namespace

Connection& connection() {
    Connection*& instance = instanceSlot();
    if (!instance) instance = new Connection(appState(), nullWindow()); // lives as long as the program
    return *instance;
}

void setLinkWindow(LinkWindow* window) {
    if (window) connection().setWindow(*window);
    else connection().clearWindow();
}

}  // namespace corvane
