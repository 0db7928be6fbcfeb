// End to end: a record write whose take-in the handset runs and then hangs up without an answer.
// The program says the outcome is not known and keeps the row; after the reconnect the read, or
// a retry with New, reads the handset first, finds the entry once and says so, and no
// second copy is written. New then opens the editor.
#include "RecordE2e.h"

#include "phonebook/UnconfirmedWrite.h"

#include <functional>

using namespace recorde2e;

namespace {

void newHandsetEntry(e2e::Program& program, const QString& name, const QString& number) {
    whenShown(program, "FrmEdit", [&program, name, number](QDialog* edit) {
        choose(edit, "Combo1", 0);
        type(edit, "Text1", name);
        whenShown(program, "FrmEdit2", [number](QDialog* items) {
            choose(items, "Combo1", 0);
            type(items, "Text1", number);
            press(items, "AddBn");
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    corvane::shell().PictureButtons_Click(2);
}

// The SIM entry "Service" (position 3) gets another number.
void editSimEntry(e2e::Program& program, const QString& number) {
    whenShown(program, "FrmEdit", [number](QDialog* edit) {
        type(edit, "Text2", number);
        press(edit, "Nstep");
    });
    doubleClick(program, "Service");
}

// How many handset record files of the simulator hold text.
int handsetCopies(const testsupport::HandsetProcess& handset, const QString& text) {
    int n = 0;
    const std::filesystem::path dir = std::filesystem::path(handset.rootPath()) / "app/dir";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("smpb", 0) != 0 || file == "smpbtab") continue;
        QFile f(QString::fromStdString(entry.path().string()));
        if (f.open(QIODevice::ReadOnly)) n += static_cast<int>(f.readAll().count(text.toUtf8()));
    }
    return n;
}

// What the user presses after the reconnect: a toolbar button.
enum Retry { Read = 8, New = 2 };

struct Case {
    const char* what;
    QString name;
    std::function<void(e2e::Program&)> write;
    std::function<int(const testsupport::HandsetProcess&)> copies;  // of the entry on the handset
    Retry retry;
};

TEST(E2eRecordUnanswered, TakeInLostAfterItRanIsCheckedBeforeAnythingIsWrittenAgain) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();

    const std::vector<Case> cases = {
        {"new SIM entry", "Lost", [](e2e::Program& p) { newSimEntry(p, "Lost", "13977778888"); },
         [](const testsupport::HandsetProcess& h) { return occurrences(simStore(h), "\t13977778888\tLost"); }, New},
        {"SIM edit", "Service", [](e2e::Program& p) { editSimEntry(p, "10010"); },
         [](const testsupport::HandsetProcess& h) { return occurrences(simStore(h), "3\t10010\tService"); }, Read},
        {"new handset entry", "Lost Handset", [](e2e::Program& p) { newHandsetEntry(p, "Lost Handset", "13911112222"); },
         [](const testsupport::HandsetProcess& h) { return handsetCopies(h, "Lost Handset"); }, New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program.messages.texts.clear();
        program.texts.clear();
        ASSERT_TRUE(handset.failNext("AT*SYPH", 1, "<done-hangup>"));
        c.write(program);
        ASSERT_TRUE(e2e::waitUntil([&] { return shownContaining(program, unknownText(c.name)); }, 3 * e2e::kEventMs))
            << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
        EXPECT_FALSE(shownContaining(program, "unchanged"));
        EXPECT_EQ(rowsNamed(program, c.name), 1) << "the row stays as written";
        EXPECT_EQ(c.copies(handset), 1) << "the handset ran the take-in";
        const size_t takeIns = e2e::countCommands(handset, "AT*SYPH=");

        // The link is lost; the handset answers again and the user connects.
        ASSERT_TRUE(e2e::waitForText(program, "W_DISCONNECT", 3 * e2e::kEventMs)) << program.trace();
        ASSERT_TRUE(handset.setSilent(false));
        ASSERT_TRUE(e2e::connect(program)) << program.trace();
        corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
        // The editor, when it opens, shows the entry; the user cancels it.
        bool editorOpened = false, openedAfterCheck = false;
        QString editorName;
        QTimer trap;
        QObject::connect(&trap, &QTimer::timeout, [&] {
            auto* edit = program.window->findChild<QDialog*>("FrmEdit");
            if (!edit || !edit->isVisible()) return;
            editorOpened = true;
            openedAfterCheck = shownContaining(program, onHandsetText(c.name)) && !corvane::unconfirmedWrite();
            editorName = control<QLineEdit>(edit, "Text1")->text();
            press(edit, "CancelBn");
        });
        trap.start(10);
        corvane::shell().PictureButtons_Click(c.retry);
        const bool opens = c.retry != Read;
        ASSERT_TRUE(e2e::waitUntil([&] { return shownContaining(program, onHandsetText(c.name)) && !program.progressShown() &&
                                                editorOpened == opens; },
                                   e2e::kEventMs))
            << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
        EXPECT_EQ(rowsNamed(program, c.name), 1);
        EXPECT_EQ(c.copies(handset), 1);
        EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH="), takeIns) << "nothing written again";
        EXPECT_EQ(openedAfterCheck, opens) << "the editor opens once the handset was read and the write checked";
        if (opens) {
            EXPECT_TRUE(editorName.isEmpty()) << "a new entry";
        }
        EXPECT_FALSE(corvane::unconfirmedWrite().has_value());
    }
}

}  // namespace

CORVANE_E2E_MAIN()
