// restore_bench - run by hand: a restore of a 50 MB backup (five wallpapers of 10 MB) through
// the real main window against the simulated handset (unpaced, so that the program's own work
// shows), from the restore command to its end message.
//
//   build/bin/bench_restore_bench [megabytes]
//
// Reports the restore's wall time, the longest stall of the window's event loop (the longest
// gap between the ticks of a 2 ms timer, less the interval) and the growth of the process's
// resident memory during the restore: its peak (VmHWM, reset just before the restore) less its
// size just before. Neither may grow with the backup's size: the file is read a block at a time,
// its seal checked as it is read, off the window's thread.
#include "WindowBench.h"
#include "../../tests/app/backup/BackupE2e.h"
#include "TestPaths.h"

#include "backup/BackupTexts.h"
#include "backup/BakupFile.h"
#include "backup/FormBakupProcess.h"
#include "shell/ShellCore.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

std::string g_e2eFolder;
namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 5;
constexpr qint64 kBlock = 1 << 20;
constexpr int kTickMs = 2;

int g_megabytes = 50;

// Bytes that do not repeat, made a block at a time.
class Filler {
public:
    explicit Filler(quint64 seed) : m_state(seed | 1) {}
    void fill(QByteArray& block) {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            m_state ^= m_state << 13;
            m_state ^= m_state >> 7;
            m_state ^= m_state << 17;
            std::memcpy(block.data() + i, &m_state, 8);
        }
    }

private:
    quint64 m_state;
};

// Writes a sealed backup of kFiles wallpapers of size bytes each, a block at a time (the bench
// itself never holds a whole record), and answers their paths.
QStringList writeBackup(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    QCryptographicHash digest(QCryptographicHash::Sha256);
    auto write = [&](const QByteArray& bytes) {
        digest.addData(bytes);
        file.write(bytes);
    };
    const QByteArray magic(corvane::kBakupMagic, corvane::kBakupMagicSize);
    QStringList paths;
    for (int i = 0; i < kFiles; ++i) paths << QString("/app3/picture/wall%1.jpg").arg(i);
    write(magic + corvane::int32Le(kFiles));
    for (const QString& p : paths) write(corvane::int32Le(qint32(p.size())) + p.toLatin1());
    QByteArray block(kBlock, '\0');
    for (int i = 0; i < kFiles; ++i) {
        Filler filler(quint64(i) * 7919 + 17);
        write(corvane::int32Le(qint32(size)));
        for (qint64 done = 0; done < size; done += block.size()) {
            filler.fill(block);
            write(done + block.size() <= size ? block : block.left(size - done));
        }
    }
    write(magic);
    file.write(digest.result() + magic);
    return paths;
}

TEST(RestoreBench, FiftyMegabyteRestore) {
    const qint64 recordBytes = qint64(g_megabytes) * 1024 * 1024 / kFiles;
    const std::string root = g_e2eFolder + "/bench-handset";
    fs::create_directories(root + "/app3/picture");
    std::ofstream(root + "/app3/picture/stranger.jpg") << "not in the backup";
    const QString bakFile = QString::fromStdString(g_e2eFolder + "/bench.bak");
    const QStringList paths = writeBackup(bakFile, recordBytes);
    ASSERT_EQ(paths.size(), kFiles);

    testsupport::HandsetOptions options;
    options.root = root;
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    backupe2e::ScriptedBackupDialogs dialogs;
    corvane::setBackupDialogs(&dialogs);
    ASSERT_TRUE(backupe2e::connect(program)) << program.trace();
    ASSERT_TRUE(handset.control("freesize " + std::to_string(4 * kFiles * recordBytes)));  // room for the puts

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

    const long rssBefore = windowbench::statusKb("VmRSS");
    ASSERT_TRUE(windowbench::resetPeak());
    program.messages.answers.push_back(corvane::MessageAnswer::Ok);
    dialogs.choices.push_back({corvane::BakKinds{true, false, false, false}, bakFile});
    const auto start = std::chrono::steady_clock::now();
    pulse.start();
    ticker.start();
    corvane::shell().menuItemClick("mnuRestore");
    // The end message comes after the question.
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() >= 2; }, 3 * 3600 * 1000));
    ticker.stop();
    const QString completed = corvane::baktext::restoreCompleted() + "\r\n" +
                              corvane::baktext::restoreRemoved({"/app3/picture/stranger.jpg"});
    EXPECT_EQ(program.messages.texts.last(), completed);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peakGrowthKb = windowbench::statusKb("VmHWM") - rssBefore;
    corvane::setBackupDialogs(nullptr);

    for (const QString& p : paths) EXPECT_EQ(fs::file_size(handset.rootPath() + p.toStdString()), std::uintmax_t(recordBytes));
    const long stallMs = gaps.empty() ? 0 : long(std::max<qint64>(0, gaps.front().first - kTickMs));
    std::printf("restore of %d MB (%d files): %.1f s\n", g_megabytes, kFiles, seconds);
    std::printf("longest stall of the window's event loop: %ld ms\n", stallMs);
    for (const auto& [gap, label] : gaps)
        std::printf("  gap of %lld ms, progress window: \"%s\"\n", gap, label.toUtf8().constData());
    std::printf("resident memory: %.1f MB before, peak during the restore +%.1f MB\n", rssBefore / 1024.0,
                peakGrowthKb / 1024.0);
    EXPECT_LT(stallMs, 100);
    EXPECT_LT(peakGrowthKb / 1024.0, 16.0);
}

}  // namespace

int main(int argc, char** argv) {
    return windowbench::run(argc, argv, [](int n, char** args) {
        if (n > 1) g_megabytes = std::max(1, std::atoi(args[1]));
    });
}
