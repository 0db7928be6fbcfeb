/*
 * Binds the window interface that the dispatcher drives to the real main window. Installing builds
 * a table of hooks, wraps it in a QtLinkWindow, makes that the current link window, and then
 * routes the library's posts and two timers to their handlers. The hooks look up controls,
 * commands and page parts when they are called, not when they are made, so a command bound later
 * still takes effect.
 */
#include "connection/MainWindowLink.h"

#include "connection/Connection.h"
#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "connection/QtLinkWindow.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/ShellCommands.h"
#include "shell/ShellCore.h"
#include "shell/Text1Box.h"

#include <QTimer>
#include <QTreeWidget>

namespace corvane {

namespace {

void hideControl(mainWindow& window, const char* name) {
    if (QWidget* control = window.control(QString::fromLatin1(name))) control->hide();
}

// Several hooks hold the window by reference, so it must outlive them.
LinkWindowHooks mainWindowHooks(mainWindow& window) {
    LinkWindowHooks h;
    h.setText1 = [&window](const QString& text) {
        if (Text1Box* box = window.text1()) box->setText(text);
    };
    h.setStatus = [](const QString& text) { shell().setStatusText(text); };
    h.hideNoticeLabel = [&window] { hideControl(window, "Label1"); };
    h.hideMainProgressBar = [&window] { hideControl(window, "ProgressBar1"); };
    h.procConnectOnly = [] {
        // The toolbar state changes first and the view is told afterwards; with no view yet, the
        // state is still updated.
        shell().toolbar.procConnectOnly(appState().uiLanguage);
        if (ShellView* view = shell().view()) view->toolbarChanged();
    };
    h.procPBdelall = [] {
        if (commands().procPBdelall) commands().procPBdelall();
    };
    h.procPhoneBook = [] {
        if (commands().ProcPhoneBook) commands().ProcPhoneBook();
    };
    h.procSMS = [] {
        if (commands().procSMS) commands().procSMS();
    };
    h.openPage = [](int page) {
        const CommandTable& c = commands();
        // An unknown page code gives a null pointer and a known page may have no command bound
        // yet, so both are tested before the call. After a reconnect with PagePhotos on show, for
        // example, procPhoto runs.
        const Command* procedure = page == PagePhonebook ? &c.ProcPhoneBook
                                   : page == PageSms     ? &c.procSMS
                                   : page == PagePictures ? &c.procWallPaper
                                   : page == PagePhotos   ? &c.procPhoto
                                   : page == PageRingtones ? &c.procMiDi
                                   : page == PageJava     ? &c.procGame
                                                          : nullptr;
        if (procedure && *procedure) (*procedure)();
    };
    h.startReadNewSms = [&window] {
        if (QTimer* timer = window.timer(QStringLiteral("Timer4ReadNewSMS"))) timer->start();
    };
    h.startTimer1 = [](int intervalMs) { shell().startTimer1(intervalMs); };
    h.stopTimer1 = [] { shell().stopTimer1(); };
    // These two are called untested, and an empty std::function throws, so start-up must bind them
    // before the dispatcher needs them.
    h.clearPageList = [] { pageLinkParts().clearPageList(); };
    h.procExec = [](int listRequest) { pageLinkParts().procExec(listRequest); };
    // The backup window, the page list and the folder listings belong to the pages that own
    // them; they add their hooks when they arrive.
    return h;
}

// Every second: the deferred new-SMS question.
void Timer3_Timer() { askNewSmsQuestionIfDue(); }

// Once, after an OK to the new-SMS question: the SMS page, then its read.
void Timer4ReadNewSMS_Timer() {
    if (commands().procSMS) commands().procSMS();
    if (commands().procUpload) commands().procUpload();
}

void connectNewSmsTimers(mainWindow& window, QObject* context) {
    if (QTimer* timer3 = window.timer(QStringLiteral("Timer3")))
        QObject::connect(timer3, &QTimer::timeout, context, Timer3_Timer);
    if (QTimer* timer4 = window.timer(QStringLiteral("Timer4ReadNewSMS"))) {
        // Without single shot the timer would open the SMS page and start the read again at every
        // interval.
        timer4->setSingleShot(true);
        QObject::connect(timer4, &QTimer::timeout, context, Timer4ReadNewSMS_Timer);
    }
}

}  // namespace

PageLinkParts& pageLinkParts() {
    static PageLinkParts parts;
    return parts;
}

// A second call would connect the timers again, and each timeout would then run its handler twice.
void installLinkWindow(mainWindow& window) {
    auto* link = new QtLinkWindow(connection(), &window, mainWindowHooks(window));
    // The main window owns the link from here, and the timer connections end with the link because
    // it is their context object.
    link->setParent(&window);
    setLinkWindow(link);
    if (Text1Box* box = window.text1()) box->setPostHandler(onLibraryPost);
    connectNewSmsTimers(window, link);
    // The install part must already be bound when this runs.
    pageLinkParts().install(window);
}

}  // namespace corvane
