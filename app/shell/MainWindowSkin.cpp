// mainWindow: its controls, the skin, the toolbar, the navigation pictures and the menus.
#include "shell/MainWindow.h"

#include "shell/AppState.h"
#include "shell/FittingHeader.h"
#include "shell/MainLayout.h"
#include "shell/MenuCaptions.h"
#include "shell/ModalToProgram.h"
#include "shell/NavigationLogic.h"
#include "shell/SkinPicture.h"
#include "shell/SkinSlicer.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

// Language 0 is fixed here, so the controls start with their Chinese captions whatever the
// language setting is. The table holds narrow UTF-8 text, hence fromUtf8; a name missing from the
// table gives an empty caption.
QString caption(const char* control) { return QString::fromUtf8(menuCaption(control, 0)); }

// Only the interval is set: the timer does not run until something calls start() on it. The parent
// owns it, and the object name lets it be found with findChild.
QTimer* makeTimer(QObject* parent, const char* name, int intervalMs) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(intervalMs);
    return timer;
}

}  // namespace

// Makes the child widgets and wires their signals, but gives none of them a place;
// applyDesignGeometry does that later by looking up the object names set here, so a name must
// match its entry in m_design. Holders come before their contents: m_navHolder must exist before
// buildNavigation and m_toolbarStrip before buildToolbar, because those two pass them on as
// parents.
void mainWindow::createControls() {
    m_design = mainWindowDesign();
    m_title = new SkinPicture(QStringLiteral("PictureTitle"), this);
    m_hide = new SkinPicture(QStringLiteral("PictureHide"), this);
    m_close = new SkinPicture(QStringLiteral("PictureClose"), this);
    const char* labels[] = {"mnuFile", "mnuView", "mnuHelp"};
    // Paired with labels by index, so both arrays must keep the same order.
    void (mainWindow::*const clicks[])() = {&mainWindow::mnuFile_Click, &mainWindow::mnuView_Click,
                                            &mainWindow::mnuHelp_Click};
    for (int i = 0; i < 3; ++i) {
        auto* label = new SkinPicture(QString::fromLatin1(labels[i]), this);
        label->setText(caption(labels[i]));
        label->setAlignment(Qt::AlignCenter);
        connect(label, &SkinPicture::clicked, this, clicks[i]);
        m_menuLabels[i] = label;
    }
    m_navHolder = new QWidget(this);
    m_navHolder->setObjectName(QStringLiteral("PicturePos"));
    m_navHolder->setMouseTracking(true);
    buildNavigation();
    m_toolbarStrip = new SkinPicture(QStringLiteral("PictureToolBar"), this);
    buildToolbar();
    m_sideBar = new QFrame(this);
    m_sideBar->setObjectName(QStringLiteral("ActiveBar21"));
    // The loop runs over the addresses of the two members, so that each new tree is stored in the
    // member itself and not in a copy of the pointer.
    for (QTreeWidget** list : {&m_list1, &m_list2}) {
        *list = new QTreeWidget(this);
        useFittingHeader(*list);
        (*list)->setRootIsDecorated(false);
        (*list)->setHeaderHidden(false);
        (*list)->setColumnCount(1);
        (*list)->setHeaderLabels({QString()});
    }
    m_list1->setObjectName(QStringLiteral("ListView1"));
    m_list2->setObjectName(QStringLiteral("ListView2"));
    m_list2->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    // Line1 must be hidden by hand, since a child made before its window is shown appears with it;
    // borderChanged shows it when a frame is wanted. Line2 gets its visibility from
    // toolbarChanged, which cutButtonImages also calls.
    for (int i = 0; i < 4; ++i) {
        m_line1[i] = new QFrame(this);
        m_line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        m_line1[i]->hide();
        m_line2[i] = new QFrame(this);
        m_line2[i]->setObjectName(QStringLiteral("Line2_%1").arg(i));
    }
    m_timer2 = makeTimer(this, "Timer2", 100);
    m_timer3 = makeTimer(this, "Timer3", 1000);
    m_timer4 = makeTimer(this, "Timer4ReadNewSMS", 2);
    m_timerBak = makeTimer(this, "Timer3ShowBakProgress", 1);
    m_timerRestore = makeTimer(this, "TimerRestoreMsFile", 300);
    buildMenus();

    connect(m_title, &SkinPicture::pressed, this, &mainWindow::PictureTitle_MouseDown);
    connect(m_title, &SkinPicture::clicked, this, &mainWindow::PictureTitle_Click);
    connect(m_title, &SkinPicture::mouseMoved, this, &mainWindow::PictureTitle_MouseMove);
    connect(m_hide, &SkinPicture::clicked, this, &mainWindow::PictureHide_Click);
    connect(m_close, &SkinPicture::clicked, this, [] { shell().PictureClose_Click(); });
    // Tells the input filter which window and picture may end the program: the close picture keeps
    // working while another window holds the input, and Alt+F4 over the main window asks for the
    // program's exit.
    setQuitControls(this, m_close);
    connect(m_toolbarStrip, &SkinPicture::clicked, this, [] { shell().PictureToolBar_Click(); });
    connect(m_toolbarStrip, &SkinPicture::mouseMoved, this, [] { shell().PictureToolBar_MouseMove(); });
    // The side bar is a plain QFrame without a mouseMoved signal, so an event filter reports the
    // moves. Mouse tracking is needed as well, or moves would arrive only while a button is held.
    auto* sideWatcher = new MoveWatcher(this);
    m_sideBar->setMouseTracking(true);
    m_sideBar->installEventFilter(sideWatcher);
    connect(sideWatcher, &MoveWatcher::moved, this, [] { shell().ActiveBar21_HoverEvent(); });
    step("controls");
}

// Each picture is tied to its handlers by its number, which starts at 1, while the arrays start at
// 0: number 4 takes entry 3, PictureSMS_Click and PictureSMS_MouseMove. The numbers must therefore
// stay within 1 to kNavPictureCount, without repeats, and both handler tables must follow the same
// order.
void mainWindow::buildNavigation() {
    for (const NavPicture& p : navPictures()) {
        auto* picture = new SkinPicture(QString::fromLatin1(p.control), m_navHolder);
        picture->setCursor(Qt::PointingHandCursor);
        const int number = p.number;
        // PictureWallPaper_Click ... PictureGame_Click and their mouse moves, by number.
        static constexpr std::array<void (ShellCore::*)(), kNavPictureCount> clicks{
            &ShellCore::PictureWallPaper_Click, &ShellCore::PictureMiDi_Click, &ShellCore::PicturePhoneBook_Click,
            &ShellCore::PictureSMS_Click,       &ShellCore::PicturePhoto_Click, &ShellCore::PictureGame_Click};
        static constexpr std::array<void (ShellCore::*)(), kNavPictureCount> moves{
            &ShellCore::PictureWallPaper_MouseMove, &ShellCore::PictureMiDi_MouseMove,
            &ShellCore::PicturePhoneBook_MouseMove, &ShellCore::PictureSMS_MouseMove,
            &ShellCore::PicturePhoto_MouseMove,     &ShellCore::PictureGame_MouseMove};
        const auto click = clicks[static_cast<size_t>(number - 1)];
        const auto move = moves[static_cast<size_t>(number - 1)];
        // The member pointer is captured by value, because the local variable is gone by the time
        // the signal fires.
        connect(picture, &SkinPicture::clicked, this, [click] { (shell().*click)(); });
        connect(picture, &SkinPicture::mouseMoved, this, [move] { (shell().*move)(); });
        m_nav[number - 1] = picture;
    }
}

// The buttons are children of the strip, so their positions count from its corner, not from the
// window's. The index captured in each lambda is the one that ShellCore and ToolbarLogic use for
// the same button.
void mainWindow::buildToolbar() {
    for (int i = 0; i < kToolButtonCount; ++i) {
        auto* button = new SkinPicture(QStringLiteral("PictureButtons%1").arg(i), m_toolbarStrip);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &SkinPicture::clicked, this, [i] { shell().PictureButtons_Click(i); });
        connect(button, &SkinPicture::mouseMoved, this, [i] { shell().PictureButtons_MouseMove(i); });
        m_buttons[i] = button;
    }
}

void mainWindow::buildMenus() {
    struct Pop {
        const char* name;
        std::vector<const char*> items;
    };
    const Pop pops[] = {
        {"mnufile00", {"mnuToutlook", "mnuFoutlook", "mnuModem", "mnuBakup", "mnuRestore", "mnuLink", "mnuExit"}},
        {"mnuview00", {"mnuwallpaper", "mnumidi", "mnuphonebook", "mnusms", "mnuphoto", "mnugame"}},
        {"mnuhelp00", {"mnuBook", "mnuabout"}},
        {"PBedit", {"pmnusendSMS"}},
    };
    for (int m = 0; m < 4; ++m) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(pops[m].name));
        for (const char* item : pops[m].items) {
            QAction* action = menu->addAction(caption(item));
            action->setObjectName(QString::fromLatin1(item));
            // Only the second menu, mnuview00, has items that can carry a tick; on the others
            // setChecked has no effect, so menuCheckChanged works for the view items alone.
            action->setCheckable(m == 1);
            // The object name is what menuItemClick receives to tell the items apart, so renaming
            // an item here changes which command it asks for.
            const QString name = action->objectName();
            connect(action, &QAction::triggered, this, [name] { shell().menuItemClick(name); });
        }
        m_menus[m] = menu;
    }
    // The item is hidden rather than left out, so a lookup by name still finds it.
    if (QAction* modem = findChild<QAction*>(QStringLiteral("mnuModem"))) modem->setVisible(false);
}

// Places the window's direct children from the design. findChild also searches deeper, so the
// parent is checked: a navigation picture or toolbar button lies inside a holder, and window
// coordinates would put it in the wrong place. Design entries without a matching widget are passed
// over.
void mainWindow::applyDesignGeometry() {
    for (const ScaledControl& c : m_design) {
        if (c.kind == ControlKind::Timer || c.kind == ControlKind::CommonDialog || c.kind == ControlKind::Line) continue;
        QWidget* w = findChild<QWidget*>(c.name);
        if (w && w->parentWidget() == this) w->setGeometry(pixels(c.name));
    }
    // The navigation pictures share the size of the first one and are moved apart in
    // cutButtonImages. The buttons all start on the place of button 0, on top of each other, until
    // toolbarChanged spreads them.
    const QRect cell = pixels(QStringLiteral("PictureWallPaper"));
    for (SkinPicture* p : m_nav) p->resize(cell.size());
    for (SkinPicture* b : m_buttons) b->setGeometry(pixels(QStringLiteral("PictureButtons0")));
}

// Needs the window's final size, since both the substitute background and the places of the close
// and hide pictures are worked out from width().
void mainWindow::buildSkin() {
    m_background = QPixmap(resource("bg.bmp"));
    if (m_background.isNull()) m_background = QPixmap::fromImage(placeholderCell(width(), height()));
    m_title->loadPicture(resource("title.bmp"));
    m_close->loadPicture(resource("btn-close.bmp"));
    m_hide->loadPicture(resource("btn-hide.bmp"));
    const double windowWidth = twipsX(width());
    // The offset is measured back from the right edge in twips and scaled before the sum is turned
    // into pixels. move() leaves the picture's size as it was.
    m_close->move(px(windowWidth - kCloseOffsetTwips * appState().xScale, true), 0);
    m_hide->move(px(windowWidth - kHideOffsetTwips * appState().xScale, true), 0);
    m_toolbarStrip->loadPicture(resource("toolbar-back.bmp"));
    update();
    step("skin");
}

// The cutting comes first because the pictures loaded afterwards are work files. The design must
// contain PictureWallPaper and PictureButtons0, whose measures set the spacing of the two rows.
void mainWindow::cutButtonImages() {
    if (!appState().appFolder.isEmpty()) CutToolButtons(m_resources, appState().appFolder);
    const ScaledControl* first = findControl(m_design, QStringLiteral("PictureWallPaper"));
    for (int k = 0; k < kNavPictureCount; ++k) {
        // The width is turned into pixels once and then multiplied, so rounding cannot build up
        // along the row: with a width of 71 pixels the pictures stand at 0, 71, 142 and so on to
        // 355.
        m_nav[k]->move(k * px(first->width, true), 0);
        navImageLoaded(k + 1, false);
    }
    for (int i = 0; i < kToolButtonCount; ++i) m_buttons[i]->loadPicture(workFile(QStringLiteral("obut%1.bmp").arg(i)));
    const ScaledControl* b0 = findControl(m_design, QStringLiteral("PictureButtons0"));
    // The layout is worked out in twips by the toolbar's own logic; toolbarChanged then carries it
    // over to the widgets, so it has to come second.
    shell().toolbar.placeButtons(b0->left, b0->top, b0->width, b0->height);
    toolbarChanged();
    // All the pictures were just loaded in their plain form, and the highlight number has to agree
    // with that.
    appState().navHighlight = 0;
    step("CutToolButtons");
}

// Copies the toolbar's state onto the widgets and changes nothing in it, so it can be called again
// after any change.
void mainWindow::toolbarChanged() {
    const ToolbarLogic& t = shell().toolbar;
    for (int i = 0; i < kToolButtonCount; ++i) {
        const ToolButton& b = t.buttons[i];
        m_buttons[i]->setGeometry(px(b.left, true), px(b.top, false), px(b.width, true), px(b.height, false));
        m_buttons[i]->setVisible(b.visible);
        m_buttons[i]->setToolTip(b.toolTip);
    }
    // Line2, framing a button when Drawedge has shown it; on the strip's place in the window.
    const QPoint strip = m_toolbarStrip ? m_toolbarStrip->pos() : QPoint();
    for (int i = 0; i < 4; ++i) {
        if (!m_line2[i]) continue;
        const EdgeLine& l = t.edge[static_cast<size_t>(i)];
        // An edge may run in either direction, so its ends are sorted first, and a side of zero
        // length becomes one pixel. With the strip at (0, 60), an edge from pixel (130, 5) to
        // (100, 5) becomes a bar at (100, 65), 30 wide and 1 high.
        const QPoint a = strip + QPoint(px(std::min(l.x1, l.x2), true), px(std::min(l.y1, l.y2), false));
        const QPoint b = strip + QPoint(px(std::max(l.x1, l.x2), true), px(std::max(l.y1, l.y2), false));
        m_line2[i]->setGeometry(QRect(a, QSize(std::max(1, b.x() - a.x()), std::max(1, b.y() - a.y()))));
        m_line2[i]->setStyleSheet(QStringLiteral("background-color: rgb(99,99,99);"));
        m_line2[i]->setVisible(t.edgeVisible);
        // The lines are siblings of the strip, not its children, and would be covered by it if
        // they were not raised.
        if (t.edgeVisible) m_line2[i]->raise();
    }
}

// Numbers outside the row are ignored, so 0 changes no picture.
void mainWindow::navImageLoaded(int number, bool highlighted) {
    if (number < 1 || number > kNavPictureCount) return;
    m_nav[number - 1]->loadPicture(workFile(navImageFile(number, highlighted)));
}

// setChecked does not emit triggered, so setting a tick from here does not run the item's command
// again.
void mainWindow::menuCheckChanged(const QString& item, bool checked) {
    if (auto* action = findChild<QAction*>(item)) action->setChecked(checked);
}

void mainWindow::borderChanged() {
    const BorderFrame& frame = shell().border;
    for (int i = 0; i < 4; ++i) {
        const BorderLine& l = frame.lines[i];
        const int x1 = px(l.x1, true), y1 = px(l.y1, false), x2 = px(l.x2, true), y2 = px(l.y2, false);
        const bool horizontal = (i == 0 || i == 1);
        m_line1[i]->setGeometry(horizontal ? QRect(x1, y1, std::max(1, x2 - x1), 1) : QRect(x1, y1, 1, std::max(1, y2 - y1)));
        const int grey = l.dark ? 99 : 192;
        m_line1[i]->setStyleSheet(QStringLiteral("background-color: rgb(%1,%1,%1);").arg(grey));
        m_line1[i]->setVisible(frame.visible);
        m_line1[i]->raise();
    }
}

void mainWindow::statusChanged() { m_status->setText(shell().statusText); }

void mainWindow::PictureTitle_Click() { shell().HideBorder(); }

// followDrag moves the window only when dragWindow could not hand the move to the system;
// otherwise it returns at once. Timer2's handler is called directly, whether or not the timer is
// running.
void mainWindow::PictureTitle_MouseMove() {
    followDrag();
    shell().Timer2_Timer();
}

// A label other than mnuFile and mnuView opens the help menu. The frame has to be shown before
// exec(), which does not return until the menu is closed. The labels are children of the window,
// so their geometry can go straight to mapToGlobal; the menu opens 10 twips below the label.
void mainWindow::openLabelMenu(const QString& label) {
    QWidget* w = findChild<QLabel*>(label);
    const QString menuName = label == QLatin1String("mnuFile") ? QStringLiteral("mnufile00")
                            : label == QLatin1String("mnuView") ? QStringLiteral("mnuview00")
                                                                : QStringLiteral("mnuhelp00");
    QMenu* menu = labelMenu(menuName);
    if (!w || !menu) return;
    const QRect r = w->geometry();
    shell().ShowBorder(twipsX(r.x()), pixelsToTwips(r.y(), m_dpiY), twipsX(r.width()), pixelsToTwips(r.height(), m_dpiY), true);
    menu->exec(mapToGlobal(QPoint(r.x(), r.y() + r.height() + px(10, false))));
}

}  // namespace corvane
