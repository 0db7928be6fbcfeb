// End to end: a new SIM entry written through the editor is one running operation. Its put
// ends and is taken in by its own request while the ringtones page shows; cut short by a
// handset that stops answering, it ends through its one end, leaves no flag set, and a file
// sent later is reported as a file, not as a phone list update.
#include "RecordE2e.h"
#include "../files/FilePagesE2e.h"

#include "connection/RunningOperations.h"
#include "phonebook/RecordWrite.h"

#include <algorithm>

namespace {

using recorde2e::choose;
using recorde2e::press;
using recorde2e::type;
using recorde2e::whenShown;

const QString kUpdated = "Phone list update completed";

// New record (toolbar), SIM card, name and number, OK.
void writeNewSimEntry(e2e::Program& program, const QString& name, const QString& number) {
    whenShown(program, "FrmEdit", [name, number](QDialog* edit) {
        choose(edit, "Combo1", 1);
        type(edit, "Text1", name);
        type(edit, "Text2", number);
        press(edit, "Nstep");
    });
    corvane::shell().PictureButtons_Click(2);
}

bool writeRunning() { return corvane::runningOperations().running(corvane::OperationKind::RecordWrite); }

TEST(E2eSimWrite, APutEndingOnAnotherPageIsTakenInAndALostLinkLeavesNoFlag) {
    testsupport::HandsetProcess handset(recorde2e::sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(recorde2e::connectAndRead(program)) << program.trace();

    // 1. The put is held back; the user opens the ringtones page meanwhile. The handset takes
    // the entry in at the first free position, 4, and the write says so once.
    ASSERT_TRUE(handset.delayNext("AT*STARTDL", 1, 1500));
    writeNewSimEntry(program, "Kept", "13955556666");
    ASSERT_TRUE(writeRunning());
    corvane::shell().navPictureClick(2);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kUpdated); }, 2 * e2e::kEventMs))
        << program.trace();
    EXPECT_TRUE(recorde2e::sawCommand(handset, "AT*SYPH=0,0,5,3"));
    EXPECT_TRUE(recorde2e::simStore(handset).contains("4\t13955556666\tKept"));
    EXPECT_FALSE(writeRunning());
    EXPECT_FALSE(program.state().pbUpdateNotice);

    // 2. Back on the phonebook page, the next entry's put meets a silent handset.
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && !corvane::phonebook().readInFlight &&
                                            recorde2e::rowOf(program, "Kept") >= 0; },
                               e2e::kEventMs))
        << program.trace();
    program.messages.texts.clear();
    ASSERT_TRUE(handset.setSilent(true));
    writeNewSimEntry(program, "Lost", "13977778888");
    ASSERT_TRUE(writeRunning());
    const QString lost = corvane::interruptedMessage(corvane::OperationKind::RecordWrite, corvane::EndReason::LinkLost);
    const QString silent = corvane::interruptedMessage(corvane::OperationKind::RecordWrite, corvane::EndReason::Watchdog);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(lost) || program.messages.texts.contains(silent); },
                               3 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_FALSE(writeRunning());
    EXPECT_FALSE(program.state().pbUpdateNotice);
    EXPECT_FALSE(corvane::recordWriteJob().has_value());
    EXPECT_FALSE(program.messages.texts.contains(kUpdated));

    // 3. The handset answers again: connect, and a ringtone sent is reported as a file.
    ASSERT_TRUE(e2e::waitForText(program, "W_DISCONNECT", 3 * e2e::kEventMs)) << program.trace();
    ASSERT_TRUE(handset.setSilent(false));
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    filese2e::ScriptedSendDialogs dialogs;
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    dialogs.paths = {filese2e::writePcFile("Tone.MID", filese2e::filler(2500, 'm'))};
    EXPECT_EQ(filese2e::sendAndWait(program), "Download file completed.") << program.trace();
}

}  // namespace

CORVANE_E2E_MAIN()
