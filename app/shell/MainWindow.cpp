/*
 * Brings the main window up: Form_Load claims the single-instance lock, fixes the settings,
 * measures the screen, creates and places the controls, then connects the link library, splash,
 * skin and side bar. The steps share appState() and shell(), which later steps read, so their
 * order matters: folders come before the library is told the path, and controls before anything
 * hides or resizes them. The other methods are those steps, plus lookups that turn control names
 * into widgets, menus, timers or pixel rectangles.
 */
#include "shell/MainWindow.h"

#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/DialogPlacement.h"
#include "shell/EditionTable.h"
#include "shell/ExitCleanup.h"
#include "shell/HelpFrame.h"
#include "shell/LinkApi.h"
#include "shell/MainLayout.h"
#include "shell/MainWindowParts.h"
#include "shell/MenuCaptions.h"
#include "shell/MessageBox.h"
#include "shell/ProgramFolders.h"
#include "shell/QtTranslations.h"
#include "shell/ShellCommands.h"
#include "shell/ShellDialogs.h"
#include "shell/SingleInstance.h"
#include "shell/SkinPicture.h"
#include "shell/SplashWindow.h"
#include "shell/Text1Box.h"
#include "shell/TitleBar.h"
#include "connection/MainWindowLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <cmath>

namespace corvane {

namespace {

// Set by the constructor and cleared by the destructor, so theMainWindow() returns null when no
// window exists.
mainWindow* g_mainWindow = nullptr;


}  // namespace

mainWindow* theMainWindow() { return g_mainWindow; }

MainWindowParts& mainWindowParts() {
    static MainWindowParts parts;
    return parts;
}

// Form_Load calls these three without testing them, so they have to be filled in before it runs.
bool mainWindowPartsComplete(const MainWindowParts& parts) {
    return parts.initSMSBar && parts.initSMSBuffer && parts.installBackup;
}

mainWindow::mainWindow(StartupOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window), m_options(std::move(options)) {
    setObjectName(QStringLiteral("mainWindow"));
    setMouseTracking(true);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is only prepared here. startSplash later sets its running state and interval in
    // shell() and calls timer1Changed().
    m_timer1->setInterval(300);
    connect(m_timer1, &QTimer::timeout, this, [] { shell().Timer1_Timer(); });
    g_mainWindow = this;
}

mainWindow::~mainWindow() {
    // Both pointers are cleared only if they still refer to this window; a second instance, for
    // example, leaves Form_Load before it becomes the view.
    if (shell().view() == this) shell().setView(nullptr);
    if (g_mainWindow == this) g_mainWindow = nullptr;
    // The splash is created without a parent, so Qt would not delete it along with this window.
    delete m_splash;
    delete m_help;
}

// Returns false both for a second instance and for a missing work folder; m_failed is set only for
// the latter, which lets the two be told apart.
bool mainWindow::Form_Load() {
    m_instance = std::make_unique<SingleInstance>(m_options.lockPath.isEmpty() ? SingleInstance()
                                                                                 : SingleInstance(m_options.lockPath));
    // Claimed before the settings and the sweep below, so a second start does not touch the work
    // folder that the running program is using.
    if (!m_instance->acquire()) {
        step("second instance");
        return false;
    }
    shell().setView(this);
    fixSettings();
    if (appState().appFolder.isEmpty()) {
        // Without its private work folder the program has nowhere to put the handset's files.
        showMessage(QStringLiteral("无法建立工作文件夹，程序将退出。"),
                    QStringLiteral("The work folder cannot be created; the program will end."));
        m_failed = true;
        step("no work folder");
        return false;
    }
    // What a fetch cut by the end of the last run left beside its target goes now.
    sweepOutsideTemps(appState().appFolder);
    measureScale();
    fixWindowSize();
    createControls();
    // The scaled design is what applyDesignGeometry and pixels() work from, so scaling has to come
    // before the widgets are placed.
    ScaleControls(m_design, appState().xScale, appState().yScale);
    step("ScaleControls");
    applyDesignGeometry();
    shell().toolbar.pressedButton = kNoButton;
    // These values live in appState() and not in the window, so they are set explicitly on each
    // load.
    AppState& s = appState();
    s.watchdogTicks = 0;
    s.pbListFilled = false;
    m_progress->hide();
    m_label1->hide();
    s.pendingListRequest = 0;
    InitCaptions();
    step("InitCaptions");
    applyMenuCaptions();
    s.driveReady = true;
    applyEditionRow();
    setWindowTitle(s.appTitle);
    s.chosenFolder = defaultChosenFolder();
    s.simPbTotal = 100;
    s.outboxFilled = false;
    s.smsReadIssued = false;
    s.pbLoaded = false;
    s.smsLoaded = false;
    // Lays the second list exactly over the first. This needs the first list's final geometry, so
    // it follows applyDesignGeometry.
    m_list2->setGeometry(m_list1->geometry());
    s.linkConnected = false;
    s.opPhase = 0;
    bindLinkLibrary();
    startSplash();
    hide();
    buildSkin();
    ShowTitleBar(this, TitleBarStyle::None);  // the skin is the frame
    step("ShowTitleBar");
    cutButtonImages();
    for (QFrame* line : m_line2) line->hide();
    shell().toolbar.procConnectOnly(s.uiLanguage);
    toolbarChanged();
    step("procConnectOnly");
    // 130 twips are about 8.7 pixels at 96 dots per inch. The width is held at zero or above, and
    // the bar is narrowed before initSMSBar receives it.
    m_sideBar->resize(std::max(0, m_sideBar->width() - px(kSideBarNarrowingTwips, true)), m_sideBar->height());
    mainWindowParts().initSMSBar(m_sideBar);
    m_sideBar->hide();
    step("initSMSBar");
    shell().clearMnuCheck();
    step("clearMnuCheck");
    showInitialStatus();
    setWindowIcon(QIcon(resource("tools.ico")));
    s.modemEntryName = QStringLiteral("MobileModemEntry");
    mainWindowParts().initSMSBuffer();
    step("initSMSBuffer");
    return true;
}

void mainWindow::fixSettings() {
    AppState& s = appState();
    s.editionCode = 2;
    s.diskMode = false;
    s.handsetRoot = QStringLiteral("/app3/");
    s.uiLanguage = 0;
    // Only the exact value "1" selects English; an unset variable or any other value leaves 0. The
    // choice has to be made before the translations are installed on the next line.
    if (qEnvironmentVariable("CORVANE_LANGUAGE") == QLatin1String("1")) s.uiLanguage = 1;
    installQtTranslations(s.uiLanguage);
    installDialogPlacement();
    s.compactEdition = false;
    s.exitCountdown = 0;
    s.newSmsBreak = false;
    s.newSmsPending = false;
    s.outlookSyncRow = 0;
    m_resources = m_options.resourceFolder.isEmpty() ? resourceFolder() : m_options.resourceFolder;
    if (!m_resources.endsWith('/')) m_resources += '/';
    s.appFolder = m_options.workFolder.isEmpty() ? ensureWorkFolder() : m_options.workFolder;
    // workFile() simply joins folder and name, so without the slash "/work" and "a.txt" would give
    // "/worka.txt". An empty folder stays empty, because a lone "/" would get past the check in
    // Form_Load.
    if (!s.appFolder.isEmpty() && !s.appFolder.endsWith('/')) s.appFolder += '/';
    step("settings");
}

void mainWindow::measureScale() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // A positive value from the start options wins over the screen's, and 96 serves when there is
    // no screen.
    m_dpiX = m_options.dpiX > 0 ? m_options.dpiX : (screen ? screen->logicalDotsPerInchX() : 96.0);
    m_dpiY = m_options.dpiY > 0 ? m_options.dpiY : (screen ? screen->logicalDotsPerInchY() : 96.0);
    const ScaleFactors f = scaleFactorsForDpi(m_dpiX, m_dpiY);
    appState().xScale = f.x;
    appState().yScale = f.y;
    step("scale");
}

void mainWindow::fixWindowSize() {
    const QPoint corner = geometry().topLeft();
    setFixedSize(kMainWindowWidthPx, kMainWindowHeightPx);
    move(corner);
    // The pixel size is the same on every screen, but its twips depend on the resolution: 784
    // pixels are 11760 twips at 96 dots per inch and fewer at a higher one.
    m_savedWidth = pixelsToTwips(kMainWindowWidthPx, m_dpiX);
    m_savedHeight = pixelsToTwips(kMainWindowHeightPx, m_dpiY);
    step("window size");
}

int mainWindow::px(double twips, bool horizontal) const { return twipsToPixels(twips, horizontal ? m_dpiX : m_dpiY); }

double mainWindow::twipsX(int pixels) const { return pixelsToTwips(pixels, m_dpiX); }

// An unknown name gives a null rectangle, not an error.
QRect mainWindow::pixels(const QString& name) const {
    const ScaledControl* c = findControl(m_design, name);
    if (!c) return {};
    return QRect(px(c->left, true), px(c->top, false), px(c->width, true), px(c->height, false));
}

QString mainWindow::resource(const QString& name) const { return m_resources + name; }

QString mainWindow::workFile(const QString& name) const { return appState().appFolder + name; }

QWidget* mainWindow::control(const QString& name) const {
    // Text1 is in the design table, yet this lookup answers null for it without searching, just as
    // it does for an unknown name.
    if (name == QLatin1String("Text1")) return nullptr;
    return findChild<QWidget*>(name);
}

QMenu* mainWindow::labelMenu(const QString& name) const {
    for (QMenu* menu : m_menus) {
        if (menu && menu->objectName() == name) return menu;
    }
    return nullptr;
}

QTimer* mainWindow::timer(const QString& name) const { return findChild<QTimer*>(name); }

void mainWindow::applyMenuCaptions() {
    // For any other language the captions given when the controls were created stay.
    if (appState().uiLanguage != 1) return;
    for (const MenuCaption& caption : menuCaptions()) {
        const QString name = QString::fromLatin1(caption.control);
        // A caption name may belong to a label or to a menu action, so both are tried; a name
        // found as neither is passed over.
        if (auto* label = findChild<QLabel*>(name)) label->setText(QString::fromUtf8(caption.english));
        if (auto* action = findChild<QAction*>(name)) action->setText(QString::fromUtf8(caption.english));
    }
    step("English menu captions");
}

void mainWindow::applyEditionRow() {
    const std::optional<EditionRow> row = applyEdition(appState().editionCode, appState());
    step("EditionTable");
    if (!row) return;
    auto setShown = [this](const QString& name, bool shown) {
        // An action of that name is preferred, and a widget is looked for only when there is none.
        if (auto* action = findChild<QAction*>(name)) action->setVisible(shown);
        else if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(shown);
    };
    for (const QString& name : row->hiddenItems) setShown(name, false);
    // Applied after the hidden items, so a name in both lists ends up visible.
    for (const QString& name : row->shownItems) setShown(name, true);
    if (row->labelMenusInFrameColour) {
        for (QLabel* label : m_menuLabels) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, QColor(0x1e, 0x29, 0x3b));  // the window-frame colour
            label->setPalette(p);
        }
    }
}

void mainWindow::bindLinkLibrary() {
    // Comes first because the library is handed this box's sink on the next line, and
    // installBackup takes the box as well.
    m_text1 = new Text1Box(this);
    linkApi().sendhWnd(m_text1->sink());
    step("SendhWnd");
    linkApi().choiceMobile(1);
    step("VBChoiceMobile");
    appState().timer1ProgressMode = false;
    // Relies on fixSettings having filled in the folder with its closing slash.
    linkApi().sendAppPath(appState().appFolder);
    step("SendAppPath");
    installLinkWindow(*this);
    mainWindowParts().installBackup(this, m_text1);
}

void mainWindow::startSplash() {
    shell().timer1.splashStep = 0;
    m_splash = new SplashWindow(resource("splash.bmp"));
    // The splash is designed at 96 dots per inch, where its twips are its picture's pixels; the
    // factors then bring it back to the same pixels at the screen's resolution.
    const QSize full = m_splash->fullSize();
    shell().timer1.splashFullHeight = std::round(pixelsToTwips(full.height(), kDesignDpi) * appState().yScale);
    shell().timer1.splashFullWidth = std::round(pixelsToTwips(full.width(), kDesignDpi) * appState().xScale);
    // The splash starts with no area; its full size is kept in the timer state, in scaled twips.
    m_splash->setSplashSize(QSize(0, 0));
    shell().timer1Running = true;
    shell().timer1IntervalMs = 300;
    // Called last, once the running flag and the interval are both set.
    timer1Changed();
    step("splash");
}

void mainWindow::showInitialStatus() {
    // Stopping and starting again makes Timer3 count a whole interval from the moment this text is
    // set.
    m_timer3->stop();
    shell().setStatusText(appState().driveReady ? tr2(QStringLiteral("未连接手机"), QStringLiteral("Handset not connected"))
                                                : QStringLiteral("等待手机硬盘初始化完成..."));
    m_timer3->start();
    step("status");
}

}  // namespace corvane
