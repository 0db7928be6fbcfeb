/*
 * Takes the main window's clicks, mouse moves and timer ticks, updates the shared state in
 * appState() and runs the matching entry of the command table. When a view is set, it is told
 * after a change what to show anew. Quitting is a chain: PictureClose_Click ends the running work,
 * starts the link library's quit on quitRunner's thread and sets exitCountdown; Timer1_Timer then
 * ticks until timer1 asks for the unload.
 */
#include "shell/ShellCore.h"

#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/ExitCleanup.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "shell/Text1Box.h"

#include <cmath>

namespace corvane {

namespace {

void run(const Command& command) {
    // Calling an empty std::function throws, so an unbound entry does nothing instead.
    if (command) command();
}

}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the thread is either joined
// or detached here. The join happens only once m_done is set, when there is next to nothing left
// to wait for.
QuitRunner::~QuitRunner() {
    if (!m_thread.joinable()) return;
    if (m_done.load()) m_thread.join();
    else m_thread.detach();  // the library's own bound ends it; the process does not wait
}

void QuitRunner::start() {
    // The thread stays joinable until it is joined, even after its work is done, so a repeated
    // call starts no second quit.
    if (m_thread.joinable()) return;
    m_thread = std::thread([this] {
        linkApi().quit();
        // Set last, so true means that quit() has returned.
        m_done.store(true);
    });
}

void QuitRunner::reset() {
    // A finished thread that was not joined also counts as joinable, so joinIfFinished has to come
    // before reset for the flag to be cleared.
    if (m_thread.joinable()) return;  // still running: keep it
    m_done.store(false);
}

// Does not wait for a quit in progress: it answers false until m_done is set, then joins. Later
// calls find no thread and answer from m_done, which stays true until reset.
bool QuitRunner::joinIfFinished() {
    if (!m_thread.joinable()) return m_done.load();
    if (!m_done.load()) return false;
    m_thread.join();
    return true;
}

ShellCore::ShellCore()
    : nav([this](int number, bool highlighted) {
          // m_view is read at each load, so nav can be built before a view is set; loads made
          // without a view are dropped.
          if (m_view) m_view->navImageLoaded(number, highlighted);
      }) {}

ShellCore& shell() {
    static ShellCore core;
    return core;
}

// The view is told twice, so the button shows as pressed while its command runs and as released
// afterwards. An index outside the toolbar changes nothing.
void ShellCore::PictureButtons_Click(int index) {
    if (index < 0 || index >= kToolButtonCount) return;
    toolbar.pressForClick(index);
    if (m_view) m_view->toolbarChanged();
    ShowLBorder(index, true);
    runToolbarCommand(index);
    appState().pbReadBusy = false;
    toolbar.releaseAfterClick(index);
    if (m_view) m_view->toolbarChanged();
}

void ShellCore::PictureButtons_MouseMove(int index) {
    if (index < 0 || index >= kToolButtonCount) return;
    const int before = toolbar.pressedButton;
    toolbar.hover(index);
    // Moves that leave the pressed button the same cause no redraw.
    if (m_view && before != toolbar.pressedButton) m_view->toolbarChanged();
}

void ShellCore::runToolbarCommand(int index) {
    CommandTable& c = commands();
    AppState& s = appState();
    switch (index) {
    case 0:
        if (s.curPage == PagePhonebook && !s.pbLoaded)
            showMessage(QStringLiteral("没有上传电话本"), QStringLiteral("Please upload phonebook first.."));
        run(c.procPBdelall);
        break;
    case 1: run(c.procDelItem); break;
    case 2: run(c.procNewRec); break;
    case 3:
        // Set only around the command, so the same procedure can tell a toolbar click from a call
        // by another way.
        s.fromToolbar = true;
        s.editingExisting = true;
        run(c.procPBEditRec);
        s.fromToolbar = false;
        break;
    case 4:
        s.fromToolbar = true;
        run(c.procImport);
        s.fromToolbar = false;
        break;
    case 5: run(c.procCapacity); break;
    case 6: run(c.procSendSMS); break;
    case 7: run(c.procUpPic); break;
    case 8: run(c.procUpload); break;
    case 9: run(c.procDownPic); break;
    case 10: run(c.procConnect); break;
    default: break;
    }
}

void ShellCore::ShowLBorder(int, bool) {}

void ShellCore::Drawedge(int index) {
    toolbar.Drawedge(index);
    if (m_view) m_view->toolbarChanged();
}

void ShellCore::navPictureClick(int number) {
    CommandTable& c = commands();
    switch (number) {
    case 1: run(c.procWallPaper); break;
    case 2: run(c.procMiDi); break;
    case 3: run(c.ProcPhoneBook); break;
    case 4: run(c.procSMS); break;
    case 5: run(c.procPhoto); break;
    case 6: run(c.procGame); break;
    default: break;
    }
}

void ShellCore::navPictureMouseMove(int number) { nav.hover(number, appState().navHighlight); }

void ShellCore::Timer2_Timer() { nav.timer2Tick(appState().curPage, appState().navHighlight); }

void ShellCore::ActiveBar21_ToolEvent(const QString& tool) {
    if (tool == QLatin1String("inbox")) run(commands().procInBox);
    else if (tool == QLatin1String("outbox")) run(commands().procOutBox);
}

// True means that the name is known, even when its entry has no routine bound; false leaves the
// item to the caller.
bool ShellCore::menuItemClick(const QString& item) {
    CommandTable& c = commands();
    if (item == "mnuToutlook") mnuToutlook_Click();
    else if (item == "mnuFoutlook") mnuFoutlook_Click();
    else if (item == "mnuModem") run(c.mnuModem_Click);
    else if (item == "mnuBakup") run(c.mnuBakup_Click);
    else if (item == "mnuRestore") run(c.mnuRestore_Click);
    else if (item == "mnuLink") mnuLink_Click();
    else if (item == "mnuExit") mnuExit_Click();
    else if (item == "mnuwallpaper") mnuwallpaper_Click();
    else if (item == "mnumidi") mnumidi_Click();
    else if (item == "mnuphonebook") mnuphonebook_Click();
    else if (item == "mnusms") mnusms_Click();
    else if (item == "mnuphoto") mnuphoto_Click();
    else if (item == "mnugame") mnugame_Click();
    else if (item == "mnuBook") run(c.mnuBook_Click);
    else if (item == "mnuabout") run(c.mnuabout_Click);
    else if (item == "pmnusendSMS") run(c.pmnusendSMS_Click);
    else return false;
    return true;
}

void ShellCore::mnuToutlook_Click() {
    HideBorder();
    run(commands().procSyncToOutlook);
}

void ShellCore::mnuFoutlook_Click() {
    HideBorder();
    appState().operationBusy = true;
    run(commands().procSyncFromOutlook);
}

void ShellCore::mnuLink_Click() {
    HideBorder();
    run(commands().procConnect);
}

// The answer is dropped: a refused exit just leaves the program running.
void ShellCore::mnuExit_Click() { PictureClose_Click(); }

void ShellCore::mnuwallpaper_Click() {
    HideBorder();
    run(commands().procWallPaper);
}

void ShellCore::mnumidi_Click() {
    HideBorder();
    run(commands().procMiDi);
}

void ShellCore::mnuphonebook_Click() {
    appState().navHighlight = 3;
    HideBorder();
    run(commands().ProcPhoneBook);
}

void ShellCore::mnusms_Click() {
    HideBorder();
    appState().navHighlight = 4;
    run(commands().procSMS);
}

void ShellCore::mnuphoto_Click() {
    HideBorder();
    run(commands().procPhoto);
}

void ShellCore::mnugame_Click() {
    HideBorder();
    run(commands().procGame);
    // Set after procGame, so it overrides what the command left there; the phone book and SMS
    // items set theirs first, and their commands may still change it.
    appState().navHighlight = 6;
}

void ShellCore::clearMnuCheck() {
    for (const char* item : {"mnusms", "mnuwallpaper", "mnumidi", "mnuphonebook", "mnuphoto", "mnugame"}) {
        menuChecks[QString::fromLatin1(item)] = false;
        if (m_view) m_view->menuCheckChanged(QString::fromLatin1(item), false);
    }
}

// Does not clear the other marks; for a single checked page, clearMnuCheck has to be called first.
void ShellCore::checkMenuItem(const QString& item) {
    menuChecks[item] = true;
    if (m_view) m_view->menuCheckChanged(item, true);
}

void ShellCore::ShowBorder(double left, double top, double width, double height, bool reverse) {
    const double l = left - 10, r = left + width + 10, t = top - 10;
    const double b = std::round(top + height + 10);
    border.lines[0] = {l, t, r + 15, t, reverse};
    border.lines[1] = {l, b, r + 20, b, !reverse};
    border.lines[2] = {l, t, l, b + 15, reverse};
    border.lines[3] = {r, t, r, b + 15, !reverse};
    border.visible = true;
    if (m_view) m_view->borderChanged();
}

// Puts back the shades of a frame that is not reversed; the coordinates stay as they were.
void ShellCore::HideBorder() {
    border.visible = false;
    border.lines[0].dark = false;
    border.lines[2].dark = false;
    border.lines[1].dark = true;
    border.lines[3].dark = true;
    if (m_view) m_view->borderChanged();
}

// Answers true when the exit has begun or was already under way, false when it was refused.
// Everything that can refuse comes before interruptAll, so a refused exit has ended no operation
// and removed no file.
bool ShellCore::PictureClose_Click() {
    AppState& s = appState();
    // The exit is under way: a further close (a held Alt+F4 repeats its key, a signal after a
    // click) must not start its countdown again, or the unload would never come.
    if (s.exitCountdown != 0) return true;
    if (s.frmSelectPathOpen) {
        showMessage(QStringLiteral("请先关闭路浏览文件夹窗口，然后退出程序."),
                    QStringLiteral("Close the folder browser dialog first, then exit Lintora!"));
        folderPicker().raise();
        return false;
    }
    // A put or a restore cut here may leave a part of a file on the handset: the user decides,
    // No being the default. A second way of closing while the question is up asks nothing more.
    const QString question = runningOperations().quitQuestion();
    // An empty question means that nothing needs the user's consent, and the exit goes straight
    // on.
    if (!question.isEmpty()) {
        if (m_askingToQuit) return false;
        // The earlier value is kept and put back, since modalOpen may already be set by something
        // else when the question comes up.
        const bool modalBefore = s.modalOpen;
        s.modalOpen = true;
        m_askingToQuit = true;
        const MessageAnswer answer = messageBox().show(s.appTitle, question, MessageButtons::YesNo);
        m_askingToQuit = false;
        s.modalOpen = modalBefore;
        // Only Ok goes on; another answer leaves the running operations as they are.
        if (answer != MessageAnswer::Ok) return false;
    }
    // Whatever still runs ends here, quietly: its flags cleared, its windows closed.
    runningOperations().interruptAll(EndReason::Exit);
    // Follows interruptAll, so the operations have been told to end before the files are deleted.
    deleteExitCleanupFiles(s.appFolder);
    s.linkSessionActive = false;
    if (Text1Box* box = Text1Box::instance()) box->stopAccepting();
    // The library's quit may take a while, so it runs on its own thread and the user interface
    // keeps handling timer ticks.
    quitRunner.start();
    // A value other than 0 marks the exit as begun, which is what the test at the top of this
    // method looks for.
    s.exitCountdown = 1;
    // Set directly and not through startTimer1, so the interval in use stays the same.
    timer1Running = true;
    if (m_view) m_view->timer1Changed();
    return true;
}

void ShellCore::Timer1_Timer() {
    const Timer1Actions actions = timer1.tick(appState());
    if (actions.unload) {
        // Stopped before the unload, so that no later tick asks for a second one. The return keeps
        // the splash steps out of an exit.
        stopTimer1();
        if (m_view) m_view->unloadMainWindow();
        return;
    }
    // One tick may ask for both a resize and the finish; the resize then comes first.
    if (actions.resizeSplash && m_view) m_view->resizeSplash(actions.splashWidth, actions.splashHeight);
    if (actions.finishSplash) {
        stopTimer1();
        if (m_view) m_view->finishSplash();
    }
}

void ShellCore::startTimer1(int intervalMs) {
    // timer1Changed carries no values, so the interval and the running flag must be stored before
    // the view is told.
    timer1IntervalMs = intervalMs;
    timer1Running = true;
    if (m_view) m_view->timer1Changed();
}

void ShellCore::stopTimer1() {
    timer1Running = false;
    if (m_view) m_view->timer1Changed();
}

void ShellCore::resetForTest() {
    // The view is dropped first, so nothing below reaches a window that a test may have destroyed.
    m_view = nullptr;
    toolbar = ToolbarLogic{};
    // Only the hover state is reset, as nav must keep the loader bound to this object.
    nav.navHoverState = 0;
    timer1 = Timer1Steps{};
    border = BorderFrame{};
    statusText.clear();
    menuChecks.clear();
    timer1Running = true;
    timer1IntervalMs = 300;
    // Joining first lets reset clear the flag; a quit still running is left alone by both calls.
    quitRunner.joinIfFinished();
    quitRunner.reset();
}

void ShellCore::setStatusText(const QString& text) {
    // Stored first, because statusChanged passes no text.
    statusText = text;
    if (m_view) m_view->statusChanged();
}

}  // namespace corvane
