/*
 * Forwards free functions to the one ShellCore, so page code needs neither the core nor the
 * window. Functions here that change the toolbar tell the view afterwards if there is one.
 */
#include "shell/ShellServices.h"

#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/NavigationLogic.h"
#include "shell/ShellCore.h"

namespace corvane {

QWidget* mainWindowControl(const QString& name) {
    mainWindow* window = theMainWindow();
    return window ? window->control(name) : nullptr;
}

void restorebutton() {
    shell().toolbar.restorebutton();
    if (ShellView* v = shell().view()) v->toolbarChanged();
}

void procConnectOnly() {
    shell().toolbar.procConnectOnly(appState().uiLanguage);
    if (ShellView* v = shell().view()) v->toolbarChanged();
}

void showToolButton(int index, int slot, const QString& toolTip) {
    if (index < 0 || index >= kToolButtonCount) return;
    ToolbarLogic& t = shell().toolbar;
    ToolButton& b = t.buttons[index];
    b.visible = true;
    // Slots count leftwards in widths of button 0: with toolButtonLeft at 1000 and a width of 100,
    // slot 2 gives 800.
    b.left = t.toolButtonLeft - slot * t.buttons[0].width;
    b.toolTip = toolTip;
    if (ShellView* v = shell().view()) v->toolbarChanged();
}

void clearNavPicture() { shell().nav.clearNavPicture(); }

void showNavHighlighted(int number) { shell().nav.showHighlighted(number); }

void clearMnuCheck() { shell().clearMnuCheck(); }

void checkMenuItem(const char* item) { shell().checkMenuItem(QString::fromLatin1(item)); }

void HideBorder() { shell().HideBorder(); }

void setStatusText(const QString& text) { shell().setStatusText(text); }

void timer1Start(int intervalMs) {
    // Set before the timer starts, so that its first tick already runs in progress mode.
    appState().timer1ProgressMode = true;
    shell().startTimer1(intervalMs);
}

void timer1Stop() { shell().stopTimer1(); }

bool timer1Running() { return shell().timer1Running; }

void requestProgramExit() { shell().PictureClose_Click(); }

void openPageFrame(int page) {
    restorebutton();
    clearNavPicture();
    // Zero means the page has no navigation picture: nothing is lit or checked, but the toolbar is
    // still reset and curPage still set.
    const int number = navNumberForPage(page);
    if (number != 0) showNavHighlighted(number);
    procConnectOnly();
    clearMnuCheck();
    // Pictures are numbered from 1 and the table from 0, so number 4 reads entry 3.
    if (number != 0) checkMenuItem(navPictures()[number - 1].menuItem);
    appState().curPage = page;
}

}  // namespace corvane
