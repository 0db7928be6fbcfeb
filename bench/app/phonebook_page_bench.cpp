// phonebook_page_bench - run by hand: the phonebook page reads 1,000 handset contacts and 250
// SIM entries from the simulated handset paced at 115,200 baud, through the real main window.
//
//   build/bin/bench_phonebook_page_bench
//
// Reports the read's wall time against the time its bytes take on the line (every command the
// handset logged and the answers it gives them, framed as the handset frames them, ten bits a
// byte), the time to fill both lists with the 1,250 rows, and the process's peak RSS.
#include "WindowBench.h"
#include "../../tests/app/connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "TestPaths.h"

#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookState.h"

#include <sys/resource.h>

#include <QProcess>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

std::string g_e2eFolder;
namespace fs = std::filesystem;

namespace {

constexpr int kBaud = 115200;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr int kHandsetContacts = 1000;
constexpr int kSimEntries = 250;
constexpr size_t kGetBlock = 500;

size_t base64Length(size_t n) { return (n + 2) / 3 * 4; }
size_t framed(size_t n) { return n + 4; }  // "\r\n" text "\r\n"
constexpr size_t kOk = 6;

// The answer bytes of one fetched file, as the handset frames "*STARTUL" and "*GET".
size_t getAnswerBytes(size_t size) {
    size_t total = framed(("*STARTUL: " + std::to_string(size)).size()) + kOk;
    for (size_t at = 0; at < size; at += kGetBlock) {
        const size_t n = std::min(kGetBlock, size - at);
        total += framed(("*GET: " + std::to_string(n) + ",").size() + base64Length(n) + 1 + 4) + kOk;
    }
    return total + framed(7) + kOk + kOk;  // "*GET: 0", then "AT*END"
}

std::string makeDescription() {
    std::string d = "[card]\nphonebook-capacity = 250\nmessage-capacity = 50\n";
    const char* surnames[] = {"张", "李", "王", "赵", "刘", "陈", "杨", "黄"};
    for (int i = 0; i < kHandsetContacts; ++i) {
        d += "[contact]\nname = " + std::string(surnames[i % 8]) + "客户" + std::to_string(i) + "\n";
        d += "mobile = 139" + std::to_string(10000000 + i) + "\n";
        if (i % 3 == 0) d += "office = 0106" + std::to_string(1000000 + i) + "\n";
        if (i % 5 == 0) d += "email = user" + std::to_string(i) + "@example.com\n";
        d += "group = " + std::to_string(i % 6) + "\ndefault = 1\n";
    }
    for (int i = 1; i <= kSimEntries; ++i) {
        d += "[sim-contact]\nindex = " + std::to_string(i) + "\nnumber = 138" + std::to_string(20000000 + i) +
             "\nname = SIM " + std::to_string(i) + "\n";
    }
    return d;
}

TEST(PhonebookPageBench, ReadThousandHandsetAndQuarterThousandSimContacts) {
    const fs::path root = fs::path(g_e2eFolder) / "handset";
    const fs::path description = fs::path(g_e2eFolder) / "handset.txt";
    std::ofstream(description) << makeDescription();
    QProcess maker;
    maker.start(QString::fromStdString(testsupport::binDir() + "/corvane-handset"),
                {"--make-sample", QString::fromStdString(description.string()), QString::fromStdString(root.string())});
    ASSERT_TRUE(maker.waitForFinished(120000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();

    testsupport::HandsetOptions options;
    options.root = root.string();
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    ASSERT_TRUE(handset.setBaud(kBaud));
    const size_t before = handset.receivedCommands().size();

    const auto start = std::chrono::steady_clock::now();
    corvane::shell().PictureButtons_Click(8);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.progressShown() && !corvane::phonebook().list1.empty(); },
                               600000));
    const double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(corvane::phonebook().list3.size(), size_t(kHandsetContacts + kSimEntries));

    // Bytes on the line: the commands as sent, the answers as the handset frames them.
    const std::vector<std::string> commands = handset.receivedCommands();
    size_t lineBytes = 0;
    for (size_t i = before; i < commands.size(); ++i) {
        const std::string& c = commands[i];
        lineBytes += c.size() + 1 + kOk;
        if (c.rfind("AT*STARTUL=", 0) == 0 || c.rfind("AT*GET", 0) == 0 || c.rfind("AT*END", 0) == 0)
            lineBytes -= kOk;  // counted with the file below
        if (c.rfind("AT*STARTUL=", 0) == 0) {
            const std::string path = c.substr(11);
            std::error_code error;
            lineBytes += getAnswerBytes(fs::file_size(fs::path(handset.rootPath()) / path.substr(1), error));
        }
    }
    for (const corvane::PbListRow& row : corvane::phonebook().list3)
        if (row.isSim()) lineBytes += framed(40 + row.name.size() * 4);
    const double lineSeconds = lineBytes / kLineBytesPerSecond;

    // The list fill alone: both lists again from the hand-off files.
    corvane::phonebook().list1.clear();
    const auto fillStart = std::chrono::steady_clock::now();
    corvane::ReadPBFromFile();
    corvane::ReadPBFromFile3();
    QCoreApplication::processEvents();
    const double fillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - fillStart).count();
    auto* list = qobject_cast<QTreeWidget*>(program.window->control(QStringLiteral("ListView1")));
    ASSERT_EQ(list->topLevelItemCount(), kHandsetContacts + kSimEntries);

    std::printf("read of %d contacts: %.2f s; line time of its %zu bytes at %d baud: %.2f s; ratio %.3f\n",
                kHandsetContacts + kSimEntries, readSeconds, lineBytes, kBaud, lineSeconds, readSeconds / lineSeconds);
    std::printf("list fill of %d rows: %.3f s (%.1f%% of the read)\n", list->topLevelItemCount(), fillSeconds,
                100.0 * fillSeconds / readSeconds);
    std::printf("peak RSS: %.1f MB\n", windowbench::peakRssMb());
    EXPECT_LT(windowbench::peakRssMb(), 80.0);
}

}  // namespace

int main(int argc, char** argv) { return windowbench::run(argc, argv); }
