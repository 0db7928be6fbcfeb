// Every window of the program in both languages, driven through the real main window against
// the simulated sample handset as a user would: each caption fits its control (its font's
// metrics against the control's width), each picture shows whole, each dialog and message box
// opens centred over the window that opened it and inside the main window's screen, and Qt's
// own dialogs speak the program's language.
#include "../files/FilePagesE2e.h"

#include "picture/editor/frmZoom.h"
#include "shell/CaptionFit.h"
#include "shell/FittingHeader.h"
#include "shell/MainWindow.h"
#include "shell/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <deque>

extern std::string g_e2eFolder;

namespace {

using corvane::theMainWindow;

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width a caption takes in the control's font, and the room the control gives it.
struct CaptionMeasure {
    QString text;
    int needed = 0;
    int room = 0;
};

std::optional<CaptionMeasure> measure(const QWidget* w) {
    const QFontMetrics fm(w->font());
    const QStyle* style = w->style();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) return std::nullopt;
        const QString shown = corvane::shownCaption(label->text());
        return CaptionMeasure{shown, fm.horizontalAdvance(shown), label->contentsRect().width() - 2 * label->margin()};
    }
    auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!button || button->text().isEmpty()) return std::nullopt;
    // The room the style gives the text inside the button, beside a box's indicator.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(w)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(w)) contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(w)) return std::nullopt;
    const QString shown = corvane::shownCaption(button->text());
    return CaptionMeasure{shown, fm.horizontalAdvance(shown), style->subElementRect(contents, &option, button).width()};
}

// Column titles: the title in the font the header draws it in, against its column.
void headerFaults(const QHeaderView* header, QStringList& faults) {
    auto* fitting = qobject_cast<const corvane::FittingHeaderView*>(header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0) continue;
        const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
        const QFont font = fitting ? fitting->sectionFont(i) : header->font();
        const int needed = QFontMetrics(font).horizontalAdvance(title);
        // What the list shows of the column.
        const int left = std::max(0, header->sectionViewportPosition(i));
        const int right = std::min(header->sectionViewportPosition(i) + header->sectionSize(i), header->viewport()->width());
        const int room = right - left - 2 * margin;
        if (right > left && needed > room)
            faults << QStringLiteral("column title \"%1\" needs %2 px of %3").arg(title).arg(needed).arg(room);
    }
}

// What is cut in one window: captions wider than their controls, pictures larger than theirs.
QStringList captionFaults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            headerFaults(header, faults);
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull()) {
            const QSize picture = label->pixmap().deviceIndependentSize().toSize();
            if (!label->hasScaledContents() && (picture.width() > label->width() || picture.height() > label->height()))
                faults << QStringLiteral("%1: picture %2x%3 in %4x%5").arg(nameOf(w)).arg(picture.width()).arg(picture.height()).arg(label->width()).arg(label->height());
            continue;
        }
        if (const std::optional<CaptionMeasure> m = measure(w); m && m->needed > m->room)
            faults << QStringLiteral("%1: \"%2\" needs %3 px of %4").arg(nameOf(w), m->text).arg(m->needed).arg(m->room);
    }
    return faults;
}

// A window opens centred over its opener (the main window when it has none shown), unless the
// screen's edge pushed it, and lies inside the main window's screen.
QStringList placementFaults(QWidget* window) {
    QStringList faults;
    QWidget* main = theMainWindow();
    const QRect screen = main->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame)) faults << QStringLiteral("outside the screen");
    QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!opener || !opener->isVisible()) opener = main;
    const QRect over = opener->frameGeometry();
    const bool xPushed = frame.left() == screen.left() || frame.right() == screen.right();
    const bool yPushed = frame.top() == screen.top() || frame.bottom() == screen.bottom();
    if (std::abs(frame.center().x() - over.center().x()) > 1 && !xPushed)
        faults << QStringLiteral("not centred across %1").arg(nameOf(opener));
    if (std::abs(frame.center().y() - over.center().y()) > 1 && !yPushed)
        faults << QStringLiteral("not centred down %1").arg(nameOf(opener));
    return faults;
}

// Looks at each window shown and collects what is wrong, by window.
struct Inspector {
    QStringList faults;
    QStringList seen;
    void look(QWidget* window, bool placedWindow) {
        const QString name = nameOf(window);
        seen << name;
        // CORVANE_SHOT_DIR: a picture of each window looked at, for a person to look at too.
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOT_DIR"); !dir.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(dir).arg(corvane::appState().uiLanguage).arg(seen.size()).arg(name));
        QStringList found = captionFaults(window);
        if (placedWindow) found += placementFaults(window);
        for (const QString& f : found) faults << name + ": " + f;
    }
};

// Answers the modal windows as a user would, in order: each step waits until its window is
// the one on top, has it inspected, then acts on it. A window no step expects is closed after
// a while and reported, so a test never hangs on it.
class ModalDriver {
public:
    using Match = std::function<bool(QWidget*)>;
    using Action = std::function<void(QWidget*)>;
    explicit ModalDriver(Inspector& inspector) : m_inspector(inspector) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    void then(Match match, Action action) { m_steps.push_back({std::move(match), std::move(action)}); }
    bool done() const { return m_steps.empty(); }
    int pending() const { return static_cast<int>(m_steps.size()); }
    QStringList unexpected;

private:
    void step() {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || !top->isVisible()) return;
        if (m_steps.empty() || !m_steps.front().first(top)) {
            if (top != m_stray) m_strayClock.start();
            m_stray = top;
            if (m_strayClock.elapsed() > 5000) {
                auto* box = qobject_cast<QMessageBox*>(top);
                unexpected << nameOf(top) + (box ? " \"" + box->text() + "\"" : QString());
                top->close();
            }
            return;
        }
        m_stray = nullptr;
        m_inspector.look(top, true);
        Action action = std::move(m_steps.front().second);
        m_steps.pop_front();
        // Acted on from a timer of its own: the action may open a nested modal window, inside
        // which this timer must keep firing.
        QPointer<QWidget> target = top;
        QTimer::singleShot(0, [target, action] {
            if (target) action(target);
        });
    }
    Inspector& m_inspector;
    QTimer m_timer;
    QElapsedTimer m_strayClock;
    QPointer<QWidget> m_stray;
    std::deque<std::pair<Match, Action>> m_steps;
};

ModalDriver::Match named(const char* name) {
    return [name](QWidget* w) { return w->objectName() == QLatin1String(name); };
}
template <class T>
ModalDriver::Match ofClass() {
    return [](QWidget* w) { return qobject_cast<T*>(w) != nullptr && w->objectName() != QLatin1String("frmZoom"); };
}

void click(QWidget* window, const char* button) {
    if (auto* b = window->findChild<QAbstractButton*>(QLatin1String(button))) b->click();
}

bool hasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; });
}

// Qt's file dialog speaks the program's language: its labels, its title and the filter the
// program passed.
void expectDialogLanguage(QFileDialog* dialog, int language, QStringList& faults) {
    const QStringList texts = {dialog->windowTitle(), dialog->findChild<QLabel*>("lookInLabel")->text(),
                               dialog->findChild<QLabel*>("fileNameLabel")->text(),
                               dialog->findChild<QLabel*>("fileTypeLabel")->text(), dialog->nameFilters().join(' ')};
    for (const QString& text : texts) {
        if (hasChinese(text) != (language == 0)) faults << QStringLiteral("file dialog text \"%1\" in the other language").arg(text);
    }
}

class WindowFit : public ::testing::TestWithParam<int> {};

TEST_P(WindowFit, CaptionsFitAndDialogsOpenCentred) {
    const int language = GetParam();
    setenv("CORVANE_LANGUAGE", language == 1 ? "1" : "0", 1);
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().uiLanguage = language;  // the test program's start-up sets English
    corvane::setMessageBox(nullptr);        // Qt's message box, answered below as a user would
    QWidget* main = program.window.get();
    Inspector inspector;
    ModalDriver driver(inspector);
    QStringList languageFaults;

    // Connect: the progress window while the handset is looked for.
    program.pressConnect();
    ASSERT_TRUE(program.progressShown());
    inspector.look(program.progressWindow(), true);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().linkConnected && !program.progressShown(); }, e2e::kScanMs))
        << program.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().freeSize >= 0; }, e2e::kEventMs));
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    inspector.look(main, false);
    const auto closeIt = [](QWidget* w) { w->close(); };
    driver.then(named("capability"), closeIt);
    corvane::shell().PictureButtons_Click(5);
    driver.then(named("FrmEdit"), closeIt);
    corvane::shell().PictureButtons_Click(2);
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.state().smsReadState == 9 && !program.progressShown(); }, e2e::kEventMs));
    inspector.look(main, false);
    driver.then(named("FrmAddSMS"), closeIt);
    corvane::shell().PictureButtons_Click(2);  // the compose window is modal but does not block
    ASSERT_TRUE(e2e::waitUntil([&] { return driver.done(); }, e2e::kEventMs));
    corvane::shell().ActiveBar21_ToolEvent(QStringLiteral("outbox"));
    inspector.look(main, false);
    corvane::shell().navPictureClick(1);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().operationBusy && filese2e::rowCount(program) > 0; }, e2e::kEventMs));
    inspector.look(main, false);

    // Delete with no row chosen: the program's message box.
    const auto answerOk = [](QWidget* w) { static_cast<QMessageBox*>(w)->defaultButton()->click(); };
    driver.then(ofClass<QMessageBox>(), answerOk);
    corvane::shell().PictureButtons_Click(1);

    // Fetch a picture to the PC: Qt's folder dialog, cancelled.
    ASSERT_TRUE(filese2e::selectRow(program, "sun.jpg"));
    driver.then(ofClass<QFileDialog>(), [&](QWidget* w) {
        expectDialogLanguage(static_cast<QFileDialog*>(w), language, languageFaults);
        static_cast<QDialog*>(w)->reject();
    });
    corvane::shell().PictureButtons_Click(7);
    ASSERT_TRUE(e2e::waitUntil([&] { return driver.done(); }, e2e::kEventMs));

    // Send: Qt's open dialog picks a picture, the editor opens with it and is closed.
    const QString picture = QString::fromStdString(testsupport::sampleHandsetDir()) + "/app3/picture/sun.jpg";
    driver.then(ofClass<QFileDialog>(), [&, picture](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        expectDialogLanguage(dialog, language, languageFaults);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(picture);  // typed, as a user would
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // In the editor: fit the picture, download it, cancel the name prompt, close the editor.
    driver.then(named("frmZoom"), [](QWidget* w) {
        auto* editor = static_cast<corvane::frmZoom*>(w);
        editor->Picture5_Click(5);
        editor->Picture5_Click(4);
    });
    driver.then(named("Dialog1"), [](QWidget* w) { click(w, "CancelButton"); });
    driver.then(named("frmZoom"), [](QWidget* w) { w->close(); });
    corvane::shell().PictureButtons_Click(9);

    // Backup: its question, the content dialog, its file dialog cancelled, OK without a kind
    // (the message), then Cancel; the restore's question and its dialog cancelled.
    driver.then(ofClass<QMessageBox>(), answerOk);
    driver.then(named("DialogBakup"), [](QWidget* w) { click(w, "BtnSelectDir"); });
    driver.then(ofClass<QFileDialog>(), [&](QWidget* w) {
        expectDialogLanguage(static_cast<QFileDialog*>(w), language, languageFaults);
        static_cast<QDialog*>(w)->reject();
    });
    driver.then(named("DialogBakup"), [](QWidget* w) { click(w, "OKButton"); });
    driver.then(ofClass<QMessageBox>(), answerOk);
    driver.then(named("DialogBakup"), [](QWidget* w) { click(w, "CancelButton"); });
    corvane::shell().menuItemClick(QStringLiteral("mnuBakup"));
    driver.then(ofClass<QMessageBox>(), answerOk);
    driver.then(named("DialogBakup"), [](QWidget* w) { click(w, "CancelButton"); });
    corvane::shell().menuItemClick(QStringLiteral("mnuRestore"));
    ASSERT_TRUE(e2e::waitUntil([&] { return driver.done(); }, e2e::kEventMs))
        << driver.pending() << " steps left; seen " << inspector.seen.join(", ").toStdString() << "; unexpected "
        << driver.unexpected.join(", ").toStdString();

    driver.then(named("frmAbout"), closeIt);
    corvane::shell().menuItemClick(QStringLiteral("mnuabout"));

    // The help window: not modal, placed like the dialogs.
    corvane::shell().menuItemClick(QStringLiteral("mnuBook"));
    QWidget* help = nullptr;
    ASSERT_TRUE(e2e::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "MDIForm1" && w->isVisible()) help = w;
        return help != nullptr;
    }, e2e::kEventMs));
    inspector.look(help, true);
    help->close();

    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
    for (const char* window : {"mainWindow", "Frmprocess", "capability", "FrmEdit", "FrmAddSMS", "QMessageBox", "QFileDialog", "frmZoom", "Dialog1",
                               "DialogBakup", "frmAbout", "MDIForm1"})
        EXPECT_TRUE(inspector.seen.contains(QLatin1String(window))) << window;
    EXPECT_TRUE(inspector.faults.isEmpty()) << inspector.faults.join("\n").toStdString();
    EXPECT_TRUE(languageFaults.isEmpty()) << languageFaults.join("\n").toStdString();
    corvane::setMessageBox(&program.messages);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowFit, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Chinese" : "English"; });

}  // namespace

CORVANE_E2E_MAIN()
