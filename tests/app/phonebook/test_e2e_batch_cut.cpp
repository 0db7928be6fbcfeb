// End to end: an import write cut by a lost link while the handset takes in record 18. The end
// message counts the 17 records the handset confirmed and names record 18, whose outcome is
// not known; the read after the reconnect shows what the handset holds.
#include "RecordE2e.h"

#include "connection/RunningOperations.h"
#include "phonebook/ExchangeFiles.h"
#include "phonebook/ImportCommand.h"
#include "shell/LinkApi.h"

#include <QTemporaryDir>

using namespace recorde2e;

namespace {

QString batchName(int i) { return QString("Batch %1").arg(i, 2, 10, QChar('0')); }

QByteArray twentyContacts() {
    QString text = corvane::pbCsvHeader() + "\r\n";
    for (int i = 1; i <= 20; ++i) {
        QStringList fields(corvane::kPbCsvFieldCount);
        fields[0] = batchName(i);
        fields[1] = QString(">1390000%1").arg(1000 + i);
        fields[12] = " 0";
        fields[13] = "1";
        text += corvane::csvLine(fields) + "\r\n";
    }
    return corvane::toGbk(text);
}

int batchRows(e2e::Program& program) {
    int n = 0;
    for (int i = 1; i <= 20; ++i) n += rowsNamed(program, batchName(i));
    return n;
}

TEST(E2eBatchCut, ImportWriteCutWhileARecordIsTakenInNamesThatRecord) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();

    QTemporaryDir work;
    e2e::OneFileDialog dialog;
    ASSERT_TRUE(importIntoEmptyList(program, dialog, work.path() + "/twenty.csv", twentyContacts()))
        << program.messages.texts.join("|").toStdString();
    program.messages.texts.clear();

    // The handset takes record 18 in and hangs up before it answers.
    ASSERT_TRUE(handset.failAfter("AT*SYPH", 17, 1, "<done-hangup>"));
    corvane::shell().PictureButtons_Click(9);
    // The link is found lost, or the handset silent first: either way the same account.
    const QString said = "\r\nRecords saved to the handset: 17\nThe record of Batch 18 was being written: whether the "
                         "handset holds it is not known (read the phonebook to see)";
    const QStringList lost{corvane::interruptedMessage(corvane::OperationKind::ImportWrite, corvane::EndReason::LinkLost) + said};
    const QStringList silent{corvane::interruptedMessage(corvane::OperationKind::ImportWrite, corvane::EndReason::Watchdog) + said};
    ASSERT_TRUE(e2e::waitUntil([&] { return shownContaining(program, "Records saved to the handset"); }, 3 * e2e::kEventMs))
        << program.trace() << "\n" << program.messages.texts.join("|").toStdString();
    EXPECT_TRUE(program.messages.texts == lost || program.messages.texts == silent)
        << program.messages.texts.join("|").toStdString();
    EXPECT_FALSE(program.state().importWriteRunning);
    EXPECT_FALSE(corvane::runningOperations().anyRunning());

    // Connected again, a read shows the 18 records the handset took in.
    ASSERT_TRUE(e2e::waitForText(program, "W_DISCONNECT", 3 * e2e::kEventMs)) << program.trace();
    ASSERT_TRUE(handset.setSilent(false));
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    EXPECT_EQ(batchRows(program), 18);
    EXPECT_EQ(rowsNamed(program, batchName(18)), 1);
    EXPECT_EQ(rowsNamed(program, batchName(19)), 0);
}

}  // namespace

CORVANE_E2E_MAIN()
