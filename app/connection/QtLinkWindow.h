// QtLinkWindow.h - LinkWindow over real Qt: non-blocking message boxes and questions, the
// progress window Frmprocess, Timer1 in progress mode, windows of the program, queued calls.
//
// The main window owns one and fills in the hooks that reach its own controls and the page
// commands of the other subsystems; a hook left empty does nothing. The Qt parts (boxes,
// progress window, timer) work without any hook.
#pragma once

#include "connection/Frmprocess.h"
#include "connection/LinkWindow.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace corvane {

class Connection;
class Frmprocess;

struct LinkWindowHooks {
    std::function<void(const QString&)> setText1;  // the hidden box; runs Text1_Change on a change
    std::function<void(const QString&)> setStatus;
    std::function<void()> hideNoticeLabel;
    std::function<void()> hideMainProgressBar;
    std::function<void()> procConnectOnly;
    std::function<void()> closeBackupProgress;
    std::function<void()> procPBdelall;
    std::function<void()> clearPageList;
    std::function<void()> procPhoneBook;
    std::function<void()> procSMS;
    std::function<void(int)> openPage;
    std::function<void(int)> procExec;
    std::function<void()> startReadNewSms;
    // Timer1 of the main window; empty: this object's own timer, which calls the watchdog.
    std::function<void(int)> startTimer1;
    std::function<void()> stopTimer1;
};

class QtLinkWindow final : public QObject, public LinkWindow {
    Q_OBJECT
public:
    QtLinkWindow(Connection& connection, QWidget* mainWindow, LinkWindowHooks hooks = {});
    ~QtLinkWindow() override;

    void setHooks(LinkWindowHooks hooks) { m_hooks = std::move(hooks); }
    LinkWindowHooks& hooks() { return m_hooks; }
    Frmprocess* progressWindow() const { return m_frmprocess; }
    // Every message and question shown, in order (for the program's log and for tests).
    const QStringList& shownMessages() const { return m_shown; }
    bool timer1Active() const;

    void setText1(const QString& text) override;
    void setStatus(const QString& text) override;
    void hideNoticeLabel() override;
    void hideMainProgressBar() override;
    void procConnectOnly() override;
    void showMessage(const QString& text) override;
    void askOkCancel(const QString& text, std::function<void(bool)> answered) override;
    void showProgressWindow() override;
    void startTimer1(int intervalMs) override;
    void stopTimer1() override;
    void closeBackupProgress() override;
    void hideOtherWindows() override;
    void unloadOtherWindows() override;
    void procPBdelall() override;
    void clearPageList() override;
    void procPhoneBook() override;
    void procSMS() override;
    void openPage(int page) override;
    void procExec(int listRequest) override;
    void startReadNewSms() override;
    void post(std::function<void()> fn) override;

private:
    template <typename... Args, typename Fn>
    static void call(const Fn& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
    void forOtherWindows(const std::function<void(QWidget*)>& fn);

    Connection& m_connection;
    QPointer<QWidget> m_main;
    LinkWindowHooks m_hooks;
    QPointer<Frmprocess> m_frmprocess;
    QTimer m_timer1;
    QString m_text1;
    QStringList m_shown;
};

}  // namespace corvane
