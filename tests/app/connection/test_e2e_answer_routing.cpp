// End to end: every answer reaches the command that asked it, whatever else waits for an
// answer meanwhile. The handset holds one command's answer back (the simulator's delay fault)
// while the user starts a second command through the main window; each ends as the handset
// answered it, and the next command on the page works on what the page shows. A lost link
// leaves no page showing another page's rows, and a backup asked for while the connect's game
// index check waits is refused while the check runs to its end.
#include "../backup/BackupE2e.h"
#include "../files/FilePagesE2e.h"
#include "../phonebook/RecordE2e.h"

#include "connection/RunningOperations.h"
#include "files/DeleteCommand.h"
#include "files/JavaIndexCheck.h"
#include "sms/FrmAddSMS.h"

#include <QPlainTextEdit>

#include <filesystem>

namespace {

using corvane::shell;

const QString kSent = "Send SMS successfully";
const QString kUpdated = "Phone list update completed";
const QString kStored = "Download file completed.";
const QString kRefused = "The handset did not delete the entry; it stays in the list";
const QString kBusy = "A transfer with the handset is still running, please try again when it has ended.";
const QString kUnanswered =
    "The handset did not answer the delete; the entry stays in the list and the page reads the handset again when "
    "next shown";

// The senders of the rows the inbox list shows.
QStringList shownSenders(e2e::Program& p) {
    QStringList senders;
    QTreeWidget* list = e2e::listView(p);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->text(0).isEmpty()) senders << list->topLevelItem(i)->text(0);
    return senders;
}

// The inbox row of sender selected with the mouse, then the Delete key, the question answered OK.
bool deleteMessageFrom(e2e::Program& p, const QString& sender) {
    QTreeWidget* list = e2e::listView(p);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0) != sender) continue;
        if (!e2e::clickRow(p, "ListView1", i)) return false;
        e2e::pressDeleteKey(p, "ListView1");
        return true;
    }
    return false;
}

// New, one recipient, a text, Send.
void sendSms(const QString& number, const QString& text) {
    shell().PictureButtons_Click(2);
    corvane::FrmAddSMS& compose = corvane::frmAddSMS();
    compose.numberBox()->setText(number);
    compose.CmdAdd_Click();
    compose.textBox()->setPlainText(text);
    compose.CmdSend_Click();
}

// New record (toolbar of the phonebook page), SIM card, name and number, OK.
void writeNewSimEntry(e2e::Program& program, const QString& name, const QString& number) {
    recorde2e::whenShown(program, "FrmEdit", [name, number](QDialog* edit) {
        recorde2e::choose(edit, "Combo1", 1);
        recorde2e::type(edit, "Text1", name);
        recorde2e::type(edit, "Text2", number);
        recorde2e::press(edit, "Nstep");
    });
    shell().PictureButtons_Click(2);
}

class AnswerRoutingE2e : public ::testing::Test {
protected:
    void start() {
        program.reset();
        handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        corvane::InitCaptions();
        ASSERT_TRUE(filese2e::connect(*program)) << program->trace();
    }
    bool shown(const QString& message) {
        return e2e::waitUntil([&] { return program->messages.texts.contains(message); }, 2 * e2e::kEventMs);
    }
    // No command was told the handset refused it, or that its answer never came.
    void expectNoFailure() {
        for (const QString& m : program->messages.texts) {
            EXPECT_FALSE(m.contains("did not", Qt::CaseInsensitive)) << m.toStdString();
            EXPECT_FALSE(m.contains("failed", Qt::CaseInsensitive)) << m.toStdString();
            EXPECT_FALSE(m.contains("not known", Qt::CaseInsensitive)) << m.toStdString();
        }
    }

    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
};

// The "Service" message deleted and an SMS sent at once, the delete's answer held back until
// the send waits too: each command is told its own answer (done or refused), and the next
// Delete on the page deletes the message it shows.
TEST_F(AnswerRoutingE2e, ADeleteAndASendEachTakeTheirOwnAnswer) {
    struct Case {
        const char* name;
        const char* deleteAnswer;  // the handset's answer to the delete ("" : it deletes)
        const char* sendAnswer;    // its answer to the send's command ("" : it sends)
        QString sendMessage;
    };
    const Case cases[] = {
        {"both done", "", "", kSent},
        {"delete refused, send done", "+CME ERROR: 21", "", kSent},
        {"delete done, send refused", "", "ERROR", "Send SMS failed: 10086"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start());
        e2e::Program& p = *program;
        ASSERT_TRUE(e2e::readPhonebook(p)) << p.trace();  // senders show by their contact names
        ASSERT_TRUE(e2e::readSms(p)) << p.trace();
        ASSERT_TRUE(shownSenders(p).contains("Service"));
        ASSERT_TRUE(handset->delayNext("AT*SYSM", 1, 4000));
        if (*c.deleteAnswer) {
            ASSERT_TRUE(handset->failNext("AT*SYSM", 1, c.deleteAnswer));
        }
        if (*c.sendAnswer) {
            ASSERT_TRUE(handset->failNext("AT+CMGS", 1, c.sendAnswer));
        }
        ASSERT_TRUE(deleteMessageFrom(p, "Service"));
        ASSERT_TRUE(corvane::handsetDeleteWaiting());
        sendSms("10086", "answers apart");
        ASSERT_TRUE(shown(c.sendMessage)) << p.messages.texts.join("|").toStdString() << "\n" << p.trace();
        ASSERT_TRUE(e2e::waitUntil([] { return !corvane::handsetDeleteWaiting(); }, e2e::kEventMs));
        const bool deleted = !*c.deleteAnswer;
        // The delete's list work and its message run from the event loop after its answer.
        if (!deleted) {
            ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kRefused); }, e2e::kEventMs))
                << p.messages.texts.join("|").toStdString();
        }
        e2e::waitUntil([] { return false; }, 0);
        EXPECT_EQ(p.messages.texts.contains(kRefused), !deleted) << p.messages.texts.join("|").toStdString();
        EXPECT_FALSE(p.messages.texts.contains(kUnanswered));
        EXPECT_EQ(p.messages.texts.count(c.sendMessage), 1);
        EXPECT_EQ(e2e::countCommands(*handset, "AT*SYSM=6,"), 1u);

        // The send ended on the outbox; back on the inbox, the list shows what the handset holds,
        // and the next Delete removes the message it names.
        shell().ActiveBar21_ToolEvent(QStringLiteral("inbox"));
        EXPECT_EQ(shownSenders(p).contains("Service"), !deleted) << shownSenders(p).join(",").toStdString();
        p.messages.texts.clear();
        ASSERT_TRUE(deleteMessageFrom(p, QStringLiteral("张伟")));
        ASSERT_TRUE(e2e::waitUntil([&] { return !corvane::handsetDeleteWaiting() &&
                                                !shownSenders(p).contains(QStringLiteral("张伟")); },
                                   e2e::kEventMs))
            << p.messages.texts.join("|").toStdString();
        EXPECT_FALSE(p.messages.texts.contains(kRefused));

        // Read again: the handset holds what the page showed.
        ASSERT_TRUE(e2e::readSms(p)) << p.trace();
        shell().ActiveBar21_ToolEvent(QStringLiteral("inbox"));
        EXPECT_EQ(shownSenders(p).contains("Service"), !deleted);
        EXPECT_FALSE(shownSenders(p).contains(QStringLiteral("张伟")));
    }
}

// A ringtone put held back, and a new SIM entry written meanwhile: two puts in the line. Each
// is judged by its own answer: the ringtone is stored, the entry taken in.
TEST_F(AnswerRoutingE2e, TwoPutsInTheLineEachTakeTheirOwnAnswer) {
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::Program& p = *program;
    shell().menuItemClick(QStringLiteral("mnuphonebook"));
    shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown() && recorde2e::rowOf(p, QStringLiteral("张伟")) >= 0; },
                               e2e::kEventMs))
        << p.trace();
    ASSERT_TRUE(filese2e::openPage(p, 2, 82)) << p.trace();
    filese2e::ScriptedSendDialogs dialogs;
    dialogs.paths = {filese2e::writePcFile("Tone.MID", filese2e::filler(2500, 'm'))};

    ASSERT_TRUE(handset->delayNext("AT*STARTDL", 1, 4000));
    shell().PictureButtons_Click(9);  // Send
    ASSERT_TRUE(corvane::runningOperations().running(corvane::OperationKind::FilePut));
    shell().menuItemClick(QStringLiteral("mnuphonebook"));
    ASSERT_EQ(p.state().curPage, corvane::PagePhonebook);
    writeNewSimEntry(p, "Overlap", "13911112222");

    ASSERT_TRUE(shown(kStored)) << p.messages.texts.join("|").toStdString() << "\n" << p.trace();
    ASSERT_TRUE(shown(kUpdated)) << p.messages.texts.join("|").toStdString() << "\n" << p.trace();
    EXPECT_EQ(filese2e::bytesOf(handset->rootPath() + "/app3/melody/tone.mid"), filese2e::filler(2500, 'm'));
    EXPECT_TRUE(recorde2e::simStore(*handset).contains("13911112222\tOverlap"));
    EXPECT_EQ(program->messages.texts.count(kStored), 1);
    EXPECT_EQ(program->messages.texts.count(kUpdated), 1);
    expectNoFailure();
    EXPECT_FALSE(corvane::runningOperations().anyRunning());
}

// The names of the files in a folder of the handset.
QStringList handsetFiles(const testsupport::HandsetProcess& handset, const char* folder) {
    QStringList names;
    for (const auto& entry : std::filesystem::directory_iterator(handset.rootPath() + folder))
        if (entry.is_regular_file()) names << QString::fromStdString(entry.path().filename().string());
    names.sort();
    return names;
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// The link is lost in the middle of a ringtone put: from then on no page shows the ringtones'
// rows but the ringtones page, after its own listing; the wallpaper page shows its folder.
TEST_F(AnswerRoutingE2e, AfterALostLinkEveryPageShowsOnlyItsOwnListing) {
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::Program& p = *program;
    ASSERT_TRUE(filese2e::openPage(p, 2, 82)) << p.trace();
    const QStringList ringtones = filese2e::fileNames(p);
    ASSERT_FALSE(ringtones.isEmpty());
    filese2e::ScriptedSendDialogs dialogs;
    dialogs.paths = {filese2e::writePcFile("Tone.MID", filese2e::filler(25000, 'm'))};
    ASSERT_TRUE(handset->failAfter("AT*PUT", 2, 1, "<hangup>"));
    shell().PictureButtons_Click(9);  // Send
    ASSERT_TRUE(e2e::waitForText(p, "W_DISCONNECT", 3 * e2e::kEventMs)) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown(); }, e2e::kEventMs));
    EXPECT_TRUE(filese2e::fileNames(p).isEmpty()) << filese2e::fileNames(p).join(",").toStdString();

    // The wallpaper page while the link is down: refused, and no ringtone row shows.
    p.messages.texts.clear();
    shell().navPictureClick(1);
    EXPECT_EQ(p.messages.texts, QStringList{"Handset is not connected to PC yet"});
    EXPECT_TRUE(filese2e::fileNames(p).isEmpty());

    // Connected again: the wallpaper page lists its folder, and only that.
    ASSERT_TRUE(handset->setSilent(false));
    ASSERT_TRUE(filese2e::connect(p)) << p.trace();
    ASSERT_TRUE(filese2e::openPage(p, 1, 41)) << p.trace();
    EXPECT_EQ(p.state().curPage, corvane::PagePictures);
    EXPECT_EQ(sorted(filese2e::fileNames(p)), handsetFiles(*handset, "/app3/picture"));

    // The ringtones page lists its two folders again (one listing each), the part the cut put
    // left among them.
    const QStringList expected =
        sorted(handsetFiles(*handset, "/app3/melody") + handsetFiles(*handset, "/app3/mp3"));
    ASSERT_TRUE(expected.contains(ringtones.first()));
    shell().navPictureClick(2);
    e2e::waitUntil([&] { return !p.state().operationBusy && !p.progressShown() &&
                                sorted(filese2e::fileNames(p)) == expected; },
                   e2e::kEventMs);
    EXPECT_EQ(sorted(filese2e::fileNames(p)), expected) << p.trace();
}

// A backup asked for while the game index check that follows a connect still waits for the
// handset: refused with the busy message. The check runs to its end, the Java page lists the
// games, and Send on it adds one.
TEST_F(AnswerRoutingE2e, ABackupDuringTheConnectsGameIndexCheckIsRefusedAndTheCheckEnds) {
    handset = std::make_unique<testsupport::HandsetProcess>(e2e::sampleHandset());
    program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
    ASSERT_TRUE(program->started);
    corvane::InitCaptions();
    e2e::Program& p = *program;
    ASSERT_TRUE(handset->delayNext("AT*LIST", 1, 4000));  // the check's listing of java_dl
    p.pressConnect();
    ASSERT_TRUE(e2e::waitUntil([] { return corvane::javaIndexCheckRunning(); }, e2e::kScanMs)) << p.trace();

    backupe2e::ScriptedBackupDialogs dialogs;
    corvane::setBackupDialogs(&dialogs);
    const QString bakFile = QString::fromStdString(g_e2eFolder + "/during-check.bak");
    p.messages.answers.push_back(corvane::MessageAnswer::Ok);
    dialogs.choices.push_back({corvane::BakKinds{true, true, true, true}, bakFile});
    p.messages.texts.clear();
    shell().menuItemClick("mnuBakup");
    corvane::setBackupDialogs(nullptr);
    EXPECT_EQ(p.messages.texts, QStringList{kBusy});
    EXPECT_FALSE(p.state().bakupFileMode);
    EXPECT_FALSE(QFile::exists(bakFile));

    ASSERT_TRUE(e2e::waitUntil([] { return corvane::javaIndexCheckDone(); }, e2e::kEventMs)) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown(); }, e2e::kEventMs));
    shell().navPictureClick(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return filese2e::rowCount(p) == 2; }, e2e::kEventMs)) << p.trace();
    EXPECT_EQ(filese2e::fileNames(p).join(' '), QStringLiteral("贪吃蛇 Blocks"));
    filese2e::ScriptedSendDialogs send;
    send.paths = {filese2e::writeGame("worm", "Worm")};
    EXPECT_EQ(filese2e::sendAndWait(p), QStringLiteral("Download successfully！")) << p.trace();
    EXPECT_EQ(filese2e::fileNames(p).join(' '), QStringLiteral("贪吃蛇 Blocks Worm"));
}

}  // namespace

CORVANE_E2E_MAIN()
