// WindowBench.h - what the benchmarks that drive the real main window share: the process's
// memory figures and the main routine (a private folder, the offscreen platform, GoogleTest).
#pragma once

#include "../../tests/app/connection/E2eProgram.h"

#include <sys/resource.h>

#include <QApplication>
#include <QDir>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

extern std::string g_e2eFolder;

namespace windowbench {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Resets VmHWM to the present resident size.
inline bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

// The process's peak resident size since it started, in MB.
inline double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The benchmark's main: readArgs sees the arguments GoogleTest left (argv[1] on is the
// benchmark's own).
inline int run(int argc, char** argv, const std::function<void(int, char**)>& readArgs = {}) {
    g_e2eFolder = e2e::makePrivateFolders();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!std::getenv("CORVANE_BIN_DIR"))
        setenv("CORVANE_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8().constData(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    if (readArgs) readArgs(argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (!g_e2eFolder.empty()) QDir(QString::fromStdString(g_e2eFolder)).removeRecursively();
    return rc;
}

}  // namespace windowbench
