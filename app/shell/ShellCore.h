// ShellCore.h - the main window's rules without its widgets: toolbar and navigation state,
// dispatch of buttons, pictures and menu items to their commands, the menu-label frame, Timer1's
// ticks and the exit command. The main window draws this state through ShellView; tests drive
// it directly.
#pragma once

#include "shell/NavigationLogic.h"
#include "shell/Timer1Steps.h"
#include "shell/ToolbarLogic.h"

#include <QString>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace corvane {

// What the shell asks of its window; every call has a do-nothing default.
class ShellView {
public:
    virtual ~ShellView() = default;
    virtual void toolbarChanged() {}
    virtual void navImageLoaded(int /*number*/, bool /*highlighted*/) {}
    virtual void menuCheckChanged(const QString& /*item*/, bool /*checked*/) {}
    virtual void borderChanged() {}
    virtual void statusChanged() {}
    virtual void timer1Changed() {}
    virtual void resizeSplash(double /*widthTwips*/, double /*heightTwips*/) {}
    virtual void finishSplash() {}
    virtual void unloadMainWindow() {}
    virtual void showAbout() {}
    virtual void showHelp() {}
    virtual bool startDialer() { return false; }
};

// The four lines framing a menu label; coordinates in twips.
struct BorderLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool dark = false;  // dark grey (99) or light grey (192)
};
struct BorderFrame {
    std::array<BorderLine, 4> lines{};  // 0 top, 1 bottom, 2 left, 3 right
    bool visible = false;
};

// Runs the library's quit on a helper thread, so the user-interface thread keeps serving the
// notifications the communication thread may still be waiting on.
class QuitRunner {
public:
    ~QuitRunner();
    void start();
    bool started() const { return m_thread.joinable(); }
    bool finished() const { return m_done.load(); }
    // Joins when the quit has returned; answers whether it has.
    bool joinIfFinished();
    // Ready to start again once a quit has been joined.
    void reset();

private:
    std::thread m_thread;
    std::atomic<bool> m_done{false};
};

class ShellCore {
public:
    ShellCore();

    void setView(ShellView* view) { m_view = view; }
    ShellView* view() const { return m_view; }

    ToolbarLogic toolbar;
    NavigationLogic nav;
    Timer1Steps timer1;
    BorderFrame border;
    QString statusText;
    std::map<QString, bool> menuChecks;
    bool timer1Running = true;  // Timer1 runs from the window's creation
    int timer1IntervalMs = 300;
    QuitRunner quitRunner;

    // Toolbar.
    void PictureButtons_Click(int index);
    void PictureButtons_MouseMove(int index);
    void runToolbarCommand(int index);
    // Called with the pressed button before every command; draws nothing (the toolbar buttons
    // carry no frame).
    void ShowLBorder(int button, bool show);
    // Frames button index with the four lines of Line2 (no command calls it).
    void Drawedge(int index);

    // Navigation pictures (number 1..6) and the background.
    void navPictureClick(int number);
    void navPictureMouseMove(int number);
    void Timer2_Timer();
    void PictureWallPaper_Click() { navPictureClick(1); }
    void PictureMiDi_Click() { navPictureClick(2); }
    void PicturePhoneBook_Click() { navPictureClick(3); }
    void PictureSMS_Click() { navPictureClick(4); }
    void PicturePhoto_Click() { navPictureClick(5); }
    void PictureGame_Click() { navPictureClick(6); }
    void PictureWallPaper_MouseMove() { navPictureMouseMove(1); }
    void PictureMiDi_MouseMove() { navPictureMouseMove(2); }
    void PicturePhoneBook_MouseMove() { navPictureMouseMove(3); }
    void PictureSMS_MouseMove() { navPictureMouseMove(4); }
    void PicturePhoto_MouseMove() { navPictureMouseMove(5); }
    void PictureGame_MouseMove() { navPictureMouseMove(6); }
    // Mouse moves over the window background, the toolbar strip and the side bar.
    void Form_MouseMove() { Timer2_Timer(); }
    void PictureToolBar_MouseMove() { Timer2_Timer(); }
    void ActiveBar21_HoverEvent() { Timer2_Timer(); }
    // Clicks on the window background and the toolbar strip take the menu-label frame away.
    void Form_Click() { HideBorder(); }
    void PictureToolBar_Click() { HideBorder(); }

    // The SMS side bar's picked tool: "inbox" or "outbox" exactly; any other name does nothing.
    void ActiveBar21_ToolEvent(const QString& tool);

    // Menus: the item handlers by object name ("mnusms", ...); false for an unknown name.
    bool menuItemClick(const QString& item);
    void mnuToutlook_Click();
    void mnuFoutlook_Click();
    void mnuLink_Click();
    void mnuExit_Click();
    void mnuwallpaper_Click();
    void mnumidi_Click();
    void mnuphonebook_Click();
    void mnusms_Click();
    void mnuphoto_Click();
    void mnugame_Click();
    void clearMnuCheck();
    void checkMenuItem(const QString& item);

    // Label frame: reverse true draws it sunken. Rectangle in twips.
    void ShowBorder(double left, double top, double width, double height, bool reverse);
    void HideBorder();

    // Exit command; false when refused (the folder picker is open, or the user answered No to
    // the question asked while a put or a restore runs).
    bool PictureClose_Click();
    // One tick of Timer1.
    void Timer1_Timer();
    void startTimer1(int intervalMs);
    void stopTimer1();

    void setStatusText(const QString& text);

    // Back to the state at creation, keeping the quit runner (tests).
    void resetForTest();

private:
    ShellView* m_view = nullptr;
    bool m_askingToQuit = false;
};

// The program's one shell.
ShellCore& shell();

}  // namespace corvane
