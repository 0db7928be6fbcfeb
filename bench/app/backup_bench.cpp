// backup_bench - run by hand: a backup of one 10 MiB wallpaper through the real main window
// against the simulated handset (unpaced, so that the program's own work shows), from the
// backup command to its end message.
//
//   build/bin/bench_backup_bench [megabytes]
//
// Reports the backup's wall time, the longest stall of the window's event loop (the longest gap
// between the ticks of a 2 ms timer, less the interval) and the growth of the process's resident
// memory during the backup: its peak (VmHWM, reset just before the backup) less its size just
// before. The fetched file goes into the backup file a block at a time off the window's thread,
// so neither grows with the file's size. For comparison it first reports the longest gap of the
// same timer over three seconds with the program idle: what the machine's load alone costs.
#include "WindowBench.h"
#include "../../tests/app/backup/BackupE2e.h"
#include "TestPaths.h"

#include "backup/BackupTexts.h"
#include "backup/BakupFile.h"
#include "backup/FormBakupProcess.h"
#include "shell/ShellCore.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

std::string g_e2eFolder;
namespace fs = std::filesystem;

namespace {

constexpr int kTickMs = 2;

int g_megabytes = 10;

// A file of size bytes that do not repeat.
bool writeWallpaper(const std::string& path, qint64 size) {
    std::ofstream out(path, std::ios::binary);
    quint64 state = 0x9E3779B97F4A7C15ULL;
    std::vector<char> block(1 << 20);
    for (qint64 done = 0; done < size;) {
        for (size_t i = 0; i + 8 <= block.size(); i += 8) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            std::memcpy(block.data() + i, &state, 8);
        }
        const qint64 n = std::min<qint64>(qint64(block.size()), size - done);
        out.write(block.data(), n);
        done += n;
    }
    return bool(out);
}

TEST(BackupBench, TenMegabyteBackup) {
    const qint64 fileBytes = qint64(g_megabytes) * 1024 * 1024;
    const std::string root = g_e2eFolder + "/bench-handset";
    fs::create_directories(root + "/app3/picture");
    ASSERT_TRUE(writeWallpaper(root + "/app3/picture/wall.jpg", fileBytes));
    const QString bakFile = QString::fromStdString(g_e2eFolder + "/bench.bak");

    testsupport::HandsetOptions options;
    options.root = root;
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    backupe2e::ScriptedBackupDialogs dialogs;
    corvane::setBackupDialogs(&dialogs);
    ASSERT_TRUE(backupe2e::connect(program)) << program.trace();

    // The event loop's pulse: the longest gaps between two ticks, each with what the progress
    // window said then. The texts the test records are let go as they come (the program keeps
    // none of them), so that they do not count as the program's memory.
    QElapsedTimer pulse;
    std::vector<std::pair<qint64, QString>> gaps;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 gap = pulse.restart();
        if (program.texts.size() > 16) program.texts.remove(0, program.texts.size() - 16);
        auto* form = program.window->findChild<corvane::FormBakupProcess*>("FormBakupProcess");
        gaps.emplace_back(gap, form ? form->labelText() : QString());
        std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        if (gaps.size() > 3) gaps.pop_back();
    });

    pulse.start();
    ticker.start();
    e2e::waitUntil([] { return false; }, 3000);
    ticker.stop();
    const long idleMs = gaps.empty() ? 0 : long(std::max<qint64>(0, gaps.front().first - kTickMs));
    gaps.clear();

    const long rssBefore = windowbench::statusKb("VmRSS");
    ASSERT_TRUE(windowbench::resetPeak());
    program.messages.answers.push_back(corvane::MessageAnswer::Ok);
    dialogs.choices.push_back({corvane::BakKinds{true, false, false, false}, bakFile});
    const auto start = std::chrono::steady_clock::now();
    pulse.start();
    ticker.start();
    corvane::shell().menuItemClick("mnuBakup");
    // The end message comes after the question.
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() >= 2; }, 3600 * 1000));
    ticker.stop();
    EXPECT_EQ(program.messages.texts.last(), corvane::baktext::backupCompleted());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peakGrowthKb = windowbench::statusKb("VmHWM") - rssBefore;
    corvane::setBackupDialogs(nullptr);

    corvane::BakupContent content;
    ASSERT_EQ(corvane::readBakupFile(bakFile, &content), corvane::BakupCheck::Ok);
    ASSERT_EQ(content.entries.size(), 1);
    EXPECT_EQ(content.entries[0].size, fileBytes);
    const long stallMs = gaps.empty() ? 0 : long(std::max<qint64>(0, gaps.front().first - kTickMs));
    std::printf("backup of one %d MiB file: %.1f s\n", g_megabytes, seconds);
    std::printf("longest stall of the window's event loop: %ld ms (idle, over 3 s: %ld ms)\n", stallMs, idleMs);
    for (const auto& [gap, label] : gaps)
        std::printf("  gap of %lld ms, progress window: \"%s\"\n", gap, label.toUtf8().constData());
    std::printf("resident memory: %.1f MB before, peak during the backup +%.1f MB\n", rssBefore / 1024.0,
                peakGrowthKb / 1024.0);
    EXPECT_LT(stallMs, 100);
}

}  // namespace

int main(int argc, char** argv) {
    return windowbench::run(argc, argv, [](int n, char** args) {
        if (n > 1) g_megabytes = std::max(1, std::atoi(args[1]));
    });
}
