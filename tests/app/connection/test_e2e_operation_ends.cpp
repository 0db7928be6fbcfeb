// End to end: an import write cut short by a handset that stops answering. Connect, Contact,
// Read, empty the list, Import a CSV file, Save to handset - and the handset goes silent. The
// write ends through its one end: it says what was left undone, no flag of it stays set, and
// once the handset answers again the phonebook is read and a double-click opens the editor.
#include "../phonebook/RecordE2e.h"

#include "connection/RunningOperations.h"
#include "phonebook/ExchangeFiles.h"
#include "phonebook/ImportCommand.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace recorde2e;

namespace {

QByteArray threeContacts() {
    QString text = corvane::pbCsvHeader() + "\r\n";
    for (int i = 0; i < 3; ++i) {
        QStringList fields(corvane::kPbCsvFieldCount);
        fields[0] = QString("Imported %1").arg(i);
        fields[1] = QString(">13800%1").arg(1000 + i);
        fields[12] = " 0";
        fields[13] = "1";
        text += corvane::csvLine(fields) + "\r\n";
    }
    return corvane::toGbk(text);
}

TEST(E2eOperationEnds, ImportWriteCutShortLeavesTheEditorWorking) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();

    // Empty the list, import the file: the imported rows wait to be saved.
    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    ASSERT_TRUE(importIntoEmptyList(program, dialog, work.path() + "/three.csv", threeContacts()))
        << program.messages.texts.join("|").toStdString();

    // Save to handset, and the handset stops answering.
    ASSERT_TRUE(handset.setSilent(true));
    corvane::shell().PictureButtons_Click(9);
    ASSERT_TRUE(corvane::phonebook().pbWriting);
    // The message says how many records went in before the handset fell silent: none.
    const QString written = "\r\nRecords saved to the handset: 0";
    const QString lost =
        corvane::interruptedMessage(corvane::OperationKind::ImportWrite, corvane::EndReason::LinkLost) + written;
    const QString silent =
        corvane::interruptedMessage(corvane::OperationKind::ImportWrite, corvane::EndReason::Watchdog) + written;
    ASSERT_TRUE(e2e::waitUntil(
        [&] { return program.messages.texts.contains(lost) || program.messages.texts.contains(silent); },
        3 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_FALSE(corvane::phonebook().pbWriting);
    EXPECT_FALSE(program.state().batchMode);
    EXPECT_FALSE(program.state().importWriteRunning);
    EXPECT_FALSE(program.state().operationBusy);
    EXPECT_FALSE(corvane::runningOperations().anyRunning());
    EXPECT_FALSE(program.state().linkConnected);
    EXPECT_EQ(program.messages.texts.count(lost) + program.messages.texts.count(silent), 1);

    // The library gives the silent handset up and closes the port, dropping what it still had
    // queued; then the handset answers again: connect, read, and a double-click opens the editor.
    ASSERT_TRUE(e2e::waitForText(program, "W_DISCONNECT", 3 * e2e::kEventMs)) << program.trace();
    ASSERT_TRUE(handset.setSilent(false));
    program.messages.texts.clear();
    ASSERT_TRUE(connectAndRead(program)) << program.trace() << "\n" << [&] {
        std::string all;
        for (const std::string& c : handset.receivedCommands()) all += c + " / ";
        return all;
    }();
    bool editorShown = false;
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        editorShown = true;
        edit->reject();
    });
    QTreeWidget* list = list1(program);
    QTreeWidgetItem* item = list->topLevelItem(rowOf(program, QStringLiteral("张伟")));
    list->setCurrentItem(item);
    emit list->itemDoubleClicked(item, 0);
    EXPECT_TRUE(e2e::waitUntil([&] { return editorShown; }, e2e::kEventMs))
        << program.messages.texts.join("|").toStdString();
}

}  // namespace

CORVANE_E2E_MAIN()
