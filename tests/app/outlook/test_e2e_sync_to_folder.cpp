// End to end through the real main window: "Outlook sync from handset" of a phonebook of a
// thousand entries read from the simulated handset writes the cards while the window goes on
// with its events: the progress window is up with its bar moving while the cards come, the end
// message comes once, and then the window is gone and the program takes input again.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"
#include "TestPaths.h"

#include "connection/Connection.h"
#include "connection/ProgressModel.h"
#include "phonebook/PhonebookState.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

extern std::string g_e2eFolder;

namespace {

constexpr int kContacts = 1000;

std::string makeHandset(const QString& folder) {
    std::string d = "[card]\nphonebook-capacity = 250\nmessage-capacity = 50\n";
    for (int i = 0; i < kContacts; ++i) {
        d += "[contact]\nname = 客户" + std::to_string(i) + "\nmobile = 139" + std::to_string(10000000 + i) + "\n";
        if (i % 5 == 0) d += "email = user" + std::to_string(i) + "@example.com\n";
        d += "group = " + std::to_string(i % 6) + "\ndefault = 1\n";
    }
    QFile f(folder + "/handset.txt");
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QByteArray::fromStdString(d));
    f.close();
    QProcess maker;
    maker.start(QString::fromStdString(testsupport::binDir() + "/corvane-handset"),
                {"--make-sample", folder + "/handset.txt", folder + "/handset"});
    if (!maker.waitForFinished(120000) || maker.exitCode() != 0) return {};
    return (folder + "/handset").toStdString();
}

// Contact, then Read from handset; a thousand entries take a while.
bool readLargePhonebook(e2e::Program& program) {
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    if (program.state().curPage != corvane::PagePhonebook) return false;
    corvane::shell().PictureButtons_Click(8);
    return e2e::waitUntil([&] { return program.state().pbLoaded && !program.progressShown(); }, 180000);
}

}  // namespace

TEST(E2eSyncToFolder, TheProgressWindowMovesWhileTheCardsAreWrittenAndTheProgramGoesOnAfter) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString contacts = work.path() + "/contacts";
    qputenv("CORVANE_CONTACTS_DIR", contacts.toUtf8());
    testsupport::HandsetOptions options;
    options.root = makeHandset(work.path());
    ASSERT_FALSE(options.root.empty());
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(readLargePhonebook(program)) << program.trace();

    // While the cards are written: is the progress window up, and how far is its bar?
    std::vector<int> bar;
    int cardsSeen = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const int cards = static_cast<int>(QDir(contacts).entryList({"*.vcf"}).size());
        if (cards == 0 || cards == kContacts || !program.progressShown()) return;
        cardsSeen = std::max(cardsSeen, cards);
        bar.push_back(static_cast<int>(corvane::connection().progress().bar().value));  // what the window paints
    });
    look.start(5);
    program.messages.answers = {corvane::MessageAnswer::Ok};
    corvane::shell().menuItemClick(QStringLiteral("mnuToutlook"));
    look.stop();

    ASSERT_EQ(program.messages.texts.count("Outlook sync from handset completed."), 1) << program.messages.texts.join("|").toStdString();
    EXPECT_EQ(QDir(contacts).entryList({"*.vcf"}).size(), kContacts);
    ASSERT_GE(bar.size(), 2u) << "the window went on while the cards were written";
    EXPECT_GT(bar.back(), bar.front()) << "the bar moved";
    EXPECT_GT(cardsSeen, 0);
    EXPECT_FALSE(program.progressShown());
    EXPECT_FALSE(program.state().operationBusy);
    EXPECT_TRUE(readLargePhonebook(program)) << "the program takes input again";
    qunsetenv("CORVANE_CONTACTS_DIR");
}

CORVANE_E2E_MAIN()
