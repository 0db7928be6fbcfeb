// Benchmark, run by hand (disabled in the suite):
//
//   QT_QPA_PLATFORM=offscreen CORVANE_SOURCE_DIR=. CORVANE_BIN_DIR=build/bin
//   build/bin/app_backup_test_e2e_backup_bench --gtest_also_run_disabled_tests
//
// Backs up a handset holding 2 MB of pictures through the real main window against the
// simulated handset paced at 115,200 baud, and prints the time as a ratio to the time that the
// backup's bytes take on the line (every command and answer as the handset frames them, ten
// bits a byte).
#include "BackupE2e.h"
#include "backup/BakupFile.h"
#include "shell/ShellCore.h"

#include <QElapsedTimer>
#include <cstdio>
#include <random>

// Measures how close a backup comes to the speed of the serial line. The test writes random
// pictures and adds up what their transfer should cost, then starts the handset on that folder,
// connects the program and times one backup from menu click to completion message. The backup file
// must read back as valid before the ratio is printed; the ratio itself has no limit to pass.
extern std::string g_e2eFolder;

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr int kBaud = 115200;
constexpr int kGetBlock = 500;
constexpr int kFiles = 20;
// Integer division gives 104,857 bytes a file, 2,097,140 in all.
constexpr size_t kFileBytes = 2 * 1024 * 1024 / kFiles;

// Rounds up to whole groups of three bytes: 500 bytes become 668 characters.
size_t base64Length(size_t bytes) { return (bytes + 2) / 3 * 4; }
size_t framed(size_t text) { return text + 4; }
const size_t kOk = framed(2);
const size_t kHeartbeat = std::string("AT*CONNECT\r").size() + kOk;

size_t getLineBytes(const std::string& path, size_t size) {
    size_t total = kHeartbeat;
    total += ("AT*STARTUL=" + path + "\r").size() + framed(("*STARTUL: " + std::to_string(size)).size()) + kOk;
    for (size_t at = 0; at < size; at += kGetBlock) {
        const size_t n = std::min<size_t>(kGetBlock, size - at);
        // A full block of 500 bytes costs 700: 7 for the command, 687 for the framed answer, 6 for
        // the OK.
        total += 7 + framed(("*GET: " + std::to_string(n) + ",").size() + base64Length(n) + 1 + 4) + kOk;
    }
    // One more exchange follows the data, 24 bytes whatever the file's size.
    total += 7 + framed(7) + kOk;
    return total + std::string("AT*END\r").size() + kOk;
}

TEST(E2eBackupBench, DISABLED_TwoMegabytesAt115200Baud) {
    const std::string handsetFolder = g_e2eFolder + "/bench-handset";
    fs::create_directories(handsetFolder + "/app3/picture");
    // The fixed seed gives the same pictures on each run.
    std::mt19937 random(7);
    size_t lineBytes = 0;
    std::string listing = "*LIST: /app3/picture\r\n";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        std::string bytes(kFileBytes, '\0');
        for (char& c : bytes) c = char(random());
        std::ofstream(handsetFolder + "/app3/picture/" + name, std::ios::binary) << bytes;
        lineBytes += getLineBytes("/app3/picture/" + name, kFileBytes);
        listing += "0," + name + "," + std::to_string(kFileBytes) + "\r\n";
    }
    lineBytes += std::string("AT*LIST=/app3/picture\r").size() + listing.size() + 4;

    testsupport::HandsetOptions options;
    options.root = handsetFolder;
    options.baud = kBaud;
    // Must match the block size in getLineBytes, or the estimate counts the wrong number of
    // exchanges.
    options.getBlockSize = kGetBlock;
    testsupport::HandsetProcess handset(options);
    // Declared after the handset, so it is destroyed first and quits the link while the handset
    // still exists.
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    backupe2e::ScriptedBackupDialogs dialogs;
    setBackupDialogs(&dialogs);
    ASSERT_TRUE(backupe2e::connect(program)) << program.trace();

    const QString file = QString::fromStdString(g_e2eFolder + "/bench.bak");
    // Both answers are queued before the click that starts the backup.
    program.messages.answers.push_back(MessageAnswer::Ok);
    dialogs.choices.push_back({BakKinds{true, false, false, false}, file});
    // Started after connecting, so the port scan is not timed.
    QElapsedTimer clock;
    clock.start();
    shell().menuItemClick("mnuBakup");
    // Fifteen minutes, against a line time of about 255 s.
    ASSERT_TRUE(backupe2e::shown(program, "Backup completed!", 900000)) << program.trace();
    const double seconds = clock.elapsed() / 1000.0;
    setBackupDialogs(nullptr);
    ASSERT_EQ(readBakupFile(file, nullptr),
              BakupCheck::Ok);

    const double lineSeconds = lineBytes * 10.0 / kBaud;
    std::printf("backup of %d files, %zu bytes: %.2f s; line time %.2f s (%zu line bytes); ratio %.3f\n", kFiles,
                kFiles * kFileBytes, seconds, lineSeconds, lineBytes, seconds / lineSeconds);
}

}  // namespace

CORVANE_E2E_MAIN()
