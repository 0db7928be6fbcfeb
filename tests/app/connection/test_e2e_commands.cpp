// End to end: every command a user reaches, pressed through the real main window against the
// sample handset. On every page each visible toolbar button and the Delete key, with a row
// selected, and each menu command must show something a user can see: a question or message,
// a window, a command on the serial line or a changed list. A command that does nothing fails.
// Questions are answered Cancel and windows closed, so that each press leaves the handset as it
// was; what the commands then do is tested by their own subsystems' tests.
#include "E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "Program.h"
#include "connection/MainWindowLink.h"
#include "shell/MainWindowParts.h"
#include "shell/CaptionTable.h"
#include "shell/ShellDialogs.h"

#include <QDialog>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QWidget>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

// The file dialogs, the folder picker and the name prompt as a user who looks and cancels:
// each one asked counts as a window shown.
class CancellingDialogs final : public corvane::OpenFileDialog,
                                public corvane::SaveFileDialog,
                                public corvane::FolderPicker,
                                public corvane::NamePrompt {
public:
    CancellingDialogs() {
        corvane::setOpenFileDialog(this);
        corvane::setSaveFileDialog(this);
        corvane::setFolderPicker(this);
        corvane::setNamePrompt(this);
    }
    ~CancellingDialogs() override {
        corvane::setOpenFileDialog(nullptr);
        corvane::setSaveFileDialog(nullptr);
        corvane::setFolderPicker(nullptr);
        corvane::setNamePrompt(nullptr);
    }
    CancellingDialogs(const CancellingDialogs&) = delete;
    CancellingDialogs& operator=(const CancellingDialogs&) = delete;
    QStringList asked;
    QString askOpenName(const QString&, const QString&) override { return note("open dialog"); }
    QString askSaveName(const QString&) override { return note("save dialog"); }
    QString pickFolder() override { return note("folder picker"); }
    std::optional<QString> askName(const QString&) override {
        note("name prompt");
        return std::nullopt;
    }

private:
    QString note(const QString& what) {
        asked << what;
        return QString();
    }
};

// What a user can see of the program and the handset at one moment.
struct Snapshot {
    int messages = 0;
    int dialogs = 0;
    size_t handsetCommands = 0;
    QStringList lists;
    bool progress = false;
    QSet<QString> windows;
};

class CommandsE2e : public ::testing::Test {
protected:
    void SetUp() override {
        // The contact sync's folder: a private one, never the user's.
        setenv("CORVANE_CONTACTS_DIR", (g_e2eFolder + "/contacts").c_str(), 1);
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        dialogs = std::make_unique<CancellingDialogs>();  // after the start-up put Qt's back
        // Every question answered Cancel: the press shows it, nothing on the handset changes.
        program->messages.answers.assign(1000, corvane::MessageAnswer::Cancel);
        // A window shown modally is seen, then closed as a user would close it; the progress
        // window is waited out instead.
        QObject::connect(&closer, &QTimer::timeout, &closer, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != program->progressWindow()) {
                modalsSeen << modal->metaObject()->className();
                modal->close();
            }
        });
        closer.start(20);
    }
    void TearDown() override {
        closer.stop();
        dialogs.reset();
    }

    Snapshot snapshot() const {
        Snapshot s;
        s.messages = program->messages.texts.size();
        s.dialogs = dialogs->asked.size() + modalsSeen.size();
        // The link check's heartbeat comes every second whatever the user does.
        for (const std::string& c : handset->receivedCommands()) s.handsetCommands += c.rfind("AT*CONNECT", 0) != 0;
        for (const char* name : {"ListView1", "ListView2"}) {
            QTreeWidget* list = e2e::listView(*program, name);
            if (!list || !list->isVisible()) continue;
            for (int i = 0; i < list->topLevelItemCount(); ++i) s.lists << list->topLevelItem(i)->text(0) + list->topLevelItem(i)->text(1);
        }
        s.progress = program->progressShown();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != program->window.get()) s.windows << w->metaObject()->className();
        return s;
    }
    // What changed between before and now, as words for the table's messages.
    QStringList effects(const Snapshot& before) const {
        const Snapshot now = snapshot();
        QStringList seen;
        if (now.messages > before.messages) seen << "message: " + program->messages.texts.last();
        if (now.dialogs > before.dialogs) seen << "window";
        if (now.handsetCommands > before.handsetCommands) seen << "handset command";
        if (now.lists != before.lists) seen << "list changed";
        if (now.progress && !before.progress) seen << "progress window";
        for (const QString& w : now.windows - before.windows) seen << "window " + w;
        return seen;
    }
    // Waits for the press to show something, then for the program to be idle again.
    QStringList pressed(const Snapshot& before) {
        QStringList seen;
        e2e::waitUntil([&] { return !(seen = effects(before)).isEmpty(); }, e2e::kEventMs);
        settle();
        return seen;
    }
    // Reads, listings and their progress windows end; windows a command left open are closed.
    void settle() {
        e2e::waitUntil([&] { return !program->progressShown() && !program->state().operationBusy; }, e2e::kEventMs);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != program->window.get()) w->hide();
        program->messages.answers.assign(1000, corvane::MessageAnswer::Cancel);
    }
    // A click on a row with the mouse, as a user selects it.
    void clickRow(const char* listName, int row) {
        ASSERT_TRUE(e2e::clickRow(*program, listName, row)) << listName << " " << row;
    }
    void pressDeleteKey(const char* listName) { e2e::pressDeleteKey(*program, listName); }
    std::vector<int> visibleButtons() const {
        std::vector<int> shown;
        for (int i = 0; i < corvane::kToolButtonCount; ++i)
            if (shell().toolbar.buttons[i].visible) shown.push_back(i);
        return shown;
    }
    // Opens the page with its menu item (a file page lists its folder).
    void openPage(const char* menuItem, int page) {
        shell().menuItemClick(QString::fromLatin1(menuItem));
        settle();
        ASSERT_EQ(program->state().curPage, page) << menuItem << "\n" << program->trace();
    }
    // The first row that holds an entry (a name in the first column).
    int firstEntryRow(const char* listName) const {
        QTreeWidget* list = e2e::listView(*program, listName);
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->text(0).isEmpty()) return i;
        return -1;
    }

    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
    std::unique_ptr<CancellingDialogs> dialogs;
    QStringList modalsSeen;
    QTimer closer;
};

TEST_F(CommandsE2e, EveryToolbarButtonAndTheDeleteKeyOnEveryPageShowSomething) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(*program)) << program->trace();

    struct Page {
        const char* menuItem;
        int code;
    };
    // Empty list (0) comes last on a page: it takes the rows the other buttons work on.
    const Page pages[] = {{"mnuphonebook", corvane::PagePhonebook}, {"mnusms", corvane::PageSms},
                          {"mnuwallpaper", corvane::PagePictures},  {"mnumidi", corvane::PageRingtones},
                          {"mnuphoto", corvane::PagePhotos},        {"mnugame", corvane::PageJava}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.menuItem);
        openPage(page.menuItem, page.code);
        std::vector<int> buttons = visibleButtons();
        ASSERT_GT(buttons.size(), 1u) << "the page has its toolbar";
        // Read from handset (8) first: it fills the list the others work on. Empty list (0) and
        // Import (4), which empties it first, come last.
        const auto rank = [](int b) { return b == 8 ? -1 : b == 0 ? 1 : b == 4 ? 2 : 0; };
        std::stable_sort(buttons.begin(), buttons.end(), [&](int a, int b) { return rank(a) < rank(b); });
        // Every button but Connect, which does nothing while the link is up (the connect tests
        // cover it); the Delete key just before Delete (1).
        for (int button : buttons) {
            if (button == corvane::kConnectButton) continue;
            const int row = firstEntryRow("ListView1");
            if (row >= 0) clickRow("ListView1", row);
            if (button == 1) {
                const Snapshot before = snapshot();
                pressDeleteKey("ListView1");
                const QStringList seen = pressed(before);
                EXPECT_FALSE(seen.isEmpty()) << page.menuItem << ": the Delete key does nothing";
                if (row >= 0) clickRow("ListView1", row);
            }
            // Pages whose procedure reopens them (Read, a listing) may move the current page.
            ASSERT_EQ(program->state().curPage, page.code);
            const Snapshot before = snapshot();
            shell().PictureButtons_Click(button);
            const QStringList seen = pressed(before);
            EXPECT_FALSE(seen.isEmpty()) << page.menuItem << ": button " << button << " does nothing\n"
                                         << program->trace();
            if (button == 1 && row >= 0) {
                EXPECT_TRUE(seen.join(" ").contains("Whether conduct delete operation or not?"))
                    << page.menuItem << ": " << seen.join(", ").toStdString();
            }
        }
    }
}

TEST_F(CommandsE2e, EveryMenuCommandShowsSomething) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(*program)) << program->trace();
    openPage("mnuphonebook", corvane::PagePhonebook);
    shell().PictureButtons_Click(8);
    settle();
    const int row = firstEntryRow("ListView1");
    ASSERT_GE(row, 0);
    // The Outlook menus and Modem depend on the edition (Modem: edition 3 only): those shown run.
    const char* items[] = {"mnuBakup", "mnuRestore", "mnuToutlook", "mnuFoutlook", "mnuBook", "mnuabout", "pmnusendSMS"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        clickRow("ListView1", row);
        const Snapshot before = snapshot();
        ASSERT_TRUE(shell().menuItemClick(QString::fromLatin1(item)));
        EXPECT_FALSE(pressed(before).isEmpty()) << item << " does nothing\n" << program->trace();
        if (program->state().curPage != corvane::PagePhonebook) openPage("mnuphonebook", corvane::PagePhonebook);
    }
}

// The handset is pulled and put back: after the reconnect the page on show has its toolbar
// again, as it had before the link went.
TEST_F(CommandsE2e, AfterAReconnectThePageShownHasItsToolbar) {
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    openPage("mnuphonebook", corvane::PagePhonebook);
    const int buttons = p.visibleToolButtons();
    ASSERT_GT(buttons, 1);

    // The handset misses the two probes of a link check, as when its cable is pulled.
    ASSERT_TRUE(handset->failNext("AT*CONNECT", 2, "<silence>"));
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.state().linkSessionActive; }, e2e::kEventMs)) << p.trace();
    EXPECT_EQ(p.visibleToolButtons(), 1);
    ASSERT_TRUE(e2e::connect(p)) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.visibleToolButtons() == buttons; }, e2e::kEventMs))
        << p.visibleToolButtons() << " buttons\n" << p.trace();
    EXPECT_EQ(p.state().curPage, corvane::PagePhonebook);
}

// The program's start-up binds every command: none is left without its routine.
TEST(ProgramWiring, EveryCommandHasItsRoutine) {
    EXPECT_EQ(corvane::missingCommands(corvane::programCommands()), QStringList{});
    corvane::CommandTable table = corvane::programCommands();
    table.procDelItem = nullptr;
    EXPECT_EQ(corvane::missingCommands(table), QStringList{"procDelItem"});

    // The pages' entries start as the program's own routines, never empty.
    const corvane::PageSeams seams;
    const bool allSet = seams.deletePhonebookEntry && seams.deleteSmsEntry && seams.deleteJavaGame &&
                        seams.writePhonebookCsv && seams.writeInboxFile && seams.writeOutboxFile &&
                        seams.inboxRowCount && seams.outboxRowCount && seams.sendPicture && seams.writeImportedPhonebook;
    EXPECT_TRUE(allSet);
    const corvane::PageLinkParts parts = corvane::programPageLinkParts();
    EXPECT_TRUE(parts.clearPageList && parts.procExec && parts.install);
    EXPECT_TRUE(corvane::mainWindowPartsComplete(corvane::programMainWindowParts()));
}

}  // namespace

CORVANE_E2E_MAIN()
