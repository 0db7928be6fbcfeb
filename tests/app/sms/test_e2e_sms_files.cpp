// End to end: the real program with the sample handset. Read the messages, export the inbox
// and outbox as a pair of message files, import the pair back: the lists show the same rows.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"

#include "files/PageSeams.h"
#include "shell/CaptionTable.h"
#include "sms/SmsPage.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <filesystem>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(" | ").toStdString(); }
QT_END_NAMESPACE

extern std::string g_e2eFolder;

namespace {

class OneFileDialog final : public corvane::OpenFileDialog, public corvane::SaveFileDialog {
public:
    QString name;
    QString askOpenName(const QString&, const QString&) override { return name; }
    QString askSaveName(const QString&) override { return name; }
};

std::string sampleFolder() {
    const char* dir = std::getenv("CORVANE_SOURCE_DIR");
    const std::filesystem::path source =
        dir ? std::filesystem::path(dir) : std::filesystem::path(CORVANE_TEST_DATA_DIR).parent_path().parent_path();
    return (source / "sim/sample").string();
}

// Each row of a list as its first columns joined: sender or recipient, text, status (and time).
QStringList listRows(e2e::Program& program, const QString& list, int columns) {
    QStringList rows;
    auto* view = qobject_cast<QTreeWidget*>(program.window->control(list));
    for (int i = 0; view && i < view->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << view->topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList outboxRows() {
    QStringList rows;
    for (const corvane::OutboxRow& r : corvane::smsPage().outbox) rows << r.recipient + "|" + r.text + "|" + r.status;
    return rows;
}

TEST(E2eSmsFiles, ReadMessagesSurviveExportAndImport) {
    testsupport::HandsetOptions options;
    options.root = sampleFolder();
    testsupport::HandsetProcess handset(options);
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program p(g_e2eFolder);
    ASSERT_TRUE(p.started);
    corvane::InitCaptions();
    QTemporaryDir work;
    OneFileDialog dialog;
    corvane::setOpenFileDialog(&dialog);
    corvane::setSaveFileDialog(&dialog);

    p.pressConnect();
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().linkConnected; }, e2e::kScanMs)) << p.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown(); }, e2e::kEventMs));
    corvane::shell().menuItemClick(QStringLiteral("mnusms"));
    ASSERT_EQ(p.state().curPage, corvane::PageSms);
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return p.state().smsReadState == 9 && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();
    const QStringList inbox = listRows(p, "ListView1", 4);
    ASSERT_EQ(inbox.size(), 41);
    ASSERT_FALSE(inbox[0].startsWith('|')) << "the sample's messages are read";

    // Export: the pair of files holds both lists (the outbox is filled from the read first).
    dialog.name = work.path() + "/box.in";
    corvane::shell().PictureButtons_Click(7);
    ASSERT_TRUE(QFileInfo::exists(work.path() + "/box.in")) << p.messages.texts.join("|").toStdString();
    ASSERT_TRUE(QFileInfo::exists(work.path() + "/box.out"));
    ASSERT_EQ(p.messages.texts.size(), 1);
    const QStringList outbox = outboxRows();
    ASSERT_FALSE(outbox.isEmpty());

    // Import: the lists are emptied and filled from the files, the inbox in front.
    corvane::shell().PictureButtons_Click(4);
    EXPECT_TRUE(p.state().smsImported);
    EXPECT_EQ(p.messages.texts.size(), 1) << p.messages.texts.join("|").toStdString();
    EXPECT_EQ(listRows(p, "ListView1", 4), inbox);
    EXPECT_EQ(outboxRows(), outbox);
    EXPECT_EQ(listRows(p, "ListView2", 3), outbox);
    EXPECT_TRUE(p.window->control(QStringLiteral("ListView1"))->isVisible());
    EXPECT_FALSE(corvane::smsPage().outboxView);
    corvane::setOpenFileDialog(nullptr);
    corvane::setSaveFileDialog(nullptr);
}

}  // namespace

CORVANE_E2E_MAIN()
