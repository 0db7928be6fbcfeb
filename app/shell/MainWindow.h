// MainWindow.h - mainWindow, the skinned main window of corvane.
//
// Form_Load is the program's start-up; it builds the window in steps (settings, scale, words,
// edition, link library, splash, skin, toolbar, navigation, menus, status). The rules live in
// ShellCore and the small plain classes beside it; this class only draws them and forwards the
// mouse to them.
#pragma once

#include "shell/ScaleControls.h"
#include "shell/ShellCore.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QTreeWidget;

namespace corvane {

class AboutBox;
class HelpFrame;
class SingleInstance;
class SkinPicture;
class SplashWindow;
class Text1Box;

struct StartupOptions {
    QString resourceFolder;  // empty: beside the program
    QString workFolder;      // empty: the private work folder (CORVANE_WORK_DIR, XDG cache)
    QString lockPath;        // empty: the runtime folder
    double dpiX = 0;         // 0: the screen's
    double dpiY = 0;
};

class mainWindow final : public QWidget, public ShellView {
    Q_OBJECT
public:
    explicit mainWindow(StartupOptions options = {}, QWidget* parent = nullptr);
    ~mainWindow() override;

    // The start-up; false when another copy of the program runs (nothing else was done) or
    // when the work folder cannot be made (failed() then tells, after a message).
    bool Form_Load();
    bool failed() const { return m_failed; }

    // What start-up did, step by step (for tests and diagnostics).
    const QStringList& startupLog() const { return m_startupLog; }
    bool unloaded() const { return m_unloaded; }
    SplashWindow* splash() const { return m_splash; }
    Text1Box* text1() const { return m_text1; }
    QWidget* control(const QString& name) const;
    QMenu* labelMenu(const QString& name) const;
    QTimer* timer(const QString& name) const;
    double savedWidth() const { return m_savedWidth; }
    double savedHeight() const { return m_savedHeight; }
    const std::vector<ScaledControl>& design() const { return m_design; }

    // ShellView
    void toolbarChanged() override;
    void navImageLoaded(int number, bool highlighted) override;
    void menuCheckChanged(const QString& item, bool checked) override;
    void borderChanged() override;
    void statusChanged() override;
    void timer1Changed() override;
    void resizeSplash(double widthTwips, double heightTwips) override;
    void finishSplash() override;
    void unloadMainWindow() override;
    void showAbout() override;
    void showHelp() override;

    // Label menus (File, View, Help): frame the label and open its pop-up.
    void openLabelMenu(const QString& label);
    void mnuFile_Click() { openLabelMenu(QStringLiteral("mnuFile")); }
    void mnuView_Click() { openLabelMenu(QStringLiteral("mnuView")); }
    void mnuHelp_Click() { openLabelMenu(QStringLiteral("mnuHelp")); }
    // The caption strip: a press drags the window, a click takes the menu-label frame away.
    void PictureTitle_MouseDown(Qt::MouseButton button) { dragWindow(button); }
    void PictureTitle_Click();
    void PictureTitle_MouseMove();
    void PictureHide_Click() { showMinimized(); }
    // The size guard.
    void Form_Resize();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Start-up steps.
    void fixSettings();
    void measureScale();
    void fixWindowSize();
    void createControls();
    void applyDesignGeometry();
    void applyMenuCaptions();
    void applyEditionRow();
    void bindLinkLibrary();
    void startSplash();
    void buildSkin();
    void buildToolbar();
    void buildNavigation();
    void buildMenus();
    void cutButtonImages();
    void showInitialStatus();
    void step(const QString& name) { m_startupLog << name; }

    // Helpers.
    QRect pixels(const QString& name) const;
    int px(double twips, bool horizontal) const;
    double twipsX(int pixels) const;
    QString resource(const QString& name) const;
    QString workFile(const QString& name) const;
    void dragWindow(Qt::MouseButton button);
    void followDrag();

    StartupOptions m_options;
    std::unique_ptr<SingleInstance> m_instance;
    QStringList m_startupLog;
    std::vector<ScaledControl> m_design;
    double m_dpiX = 96, m_dpiY = 96;
    double m_savedWidth = 0, m_savedHeight = 0;
    bool m_unloaded = false;
    bool m_failed = false;
    bool m_dragging = false;    // moving the window ourselves (no system move available)
    QPoint m_dragOffset;
    QPixmap m_background;
    QString m_resources;

    Text1Box* m_text1 = nullptr;
    SplashWindow* m_splash = nullptr;
    AboutBox* m_about = nullptr;
    HelpFrame* m_help = nullptr;

    SkinPicture* m_title = nullptr;
    SkinPicture* m_close = nullptr;
    SkinPicture* m_hide = nullptr;
    SkinPicture* m_toolbarStrip = nullptr;
    QWidget* m_navHolder = nullptr;
    std::array<SkinPicture*, 6> m_nav{};
    std::array<SkinPicture*, 11> m_buttons{};
    std::array<QLabel*, 3> m_menuLabels{};
    std::array<QMenu*, 4> m_menus{};
    std::array<QFrame*, 4> m_line1{};
    std::array<QFrame*, 4> m_line2{};
    QWidget* m_sideBar = nullptr;
    QTreeWidget* m_list1 = nullptr;
    QTreeWidget* m_list2 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timer2 = nullptr;
    QTimer* m_timer3 = nullptr;
    QTimer* m_timer4 = nullptr;
    QTimer* m_timerBak = nullptr;
    QTimer* m_timerRestore = nullptr;
};

// The running main window, or nullptr.
mainWindow* theMainWindow();

}  // namespace corvane
