// BenchSupport.h - what the library benchmarks share: a scratch folder with the library's
// environment, the simulated handset paced at 115,200 baud, a sink that waits for the
// library's texts, and the line bytes of the handset's framing.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessStart.h"
#include "ravhelm.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBaud = 115200;
constexpr double kLineBytesPerSecond = kBaud / 10.0;  // 8N1: ten bits a byte

// Collects the library's texts; a benchmark waits for the next one of a kind.
struct WaitingSink {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> texts;
    RavhelmSink sink{this, &WaitingSink::onText, nullptr};

    static void onText(void* context, const char* text) {
        auto* self = static_cast<WaitingSink*>(context);
        std::lock_guard lock(self->mutex);
        self->texts.emplace_back(text);
        self->changed.notify_all();
    }
    size_t mark() {
        std::lock_guard lock(mutex);
        return texts.size();
    }
    // Whether text came at or after position from, waiting at most seconds.
    bool waitFor(const std::string& text, size_t from, int seconds) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (size_t i = from; i < texts.size(); ++i)
                if (texts[i] == text) return true;
            return false;
        });
    }
};

inline size_t base64Length(size_t bytes) { return (bytes + 2) / 3 * 4; }
inline size_t framed(size_t text) { return text + 4; }  // "\r\n" text "\r\n"
inline const size_t kOk = framed(2);

// Every byte of a get of size bytes in blocks of block bytes: start, blocks, end marker, end.
inline size_t getLineBytes(const std::string& path, size_t size, size_t block) {
    size_t total = ("AT*STARTUL=" + path + "\r").size() + framed(("*STARTUL: " + std::to_string(size)).size()) + kOk;
    for (size_t at = 0; at < size; at += block) {
        size_t n = std::min(block, size - at);
        total += 7 + framed(("*GET: " + std::to_string(n) + ",").size() + base64Length(n) + 1 + 4) + kOk;
    }
    total += 7 + framed(7) + kOk;  // "*GET: 0"
    return total + std::string("AT*END\r").size() + kOk;
}

// A fresh folder under /tmp with work/ and config/; the library's configuration and port list
// point into it (the port at scratch/tty).
inline std::string makeScratch(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    const std::string scratch = mkdtemp(pattern.data());
    fs::create_directories(scratch + "/work");
    fs::create_directories(scratch + "/config");
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    setenv("RAVHELM_PORTS", (scratch + "/tty").c_str(), 1);
    return scratch;
}

// Starts the paced handset on run/handset with its port at run/tty; waits (bounded) for the
// port. Answers the process id, -1 (said on stderr) when it could not be started.
inline pid_t startHandset(const std::string& run, int getBlock) {
    std::string program = ravhelm::programFolder() + "corvane-handset";
    std::vector<std::string> args = {program, "--root", run + "/handset", "--link", run + "/tty",
                                     "--control", run + "/control", "--baud", std::to_string(kBaud),
                                     "--get-block", std::to_string(getBlock)};
    fs::create_directories(run + "/handset");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start corvane-handset\n");
        return -1;
    }
    for (int i = 0; i < 500 && !fs::exists(run + "/tty"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid;
}

// Hands the library the sink and scratch/work/, and connects; false (said on stderr) when no
// handset was found within 20 s.
inline bool connectLink(WaitingSink& sink, const std::string& scratch) {
    SendhWnd(&sink.sink);
    SendAppPath((scratch + "/work/").c_str(), nullptr);
    const size_t from = sink.mark();
    ConnectInit();
    if (sink.waitFor("W_FOUND_MOBILE", from, 20)) return true;
    std::fprintf(stderr, "handset not found\n");
    return false;
}

inline void stopHandset(pid_t handset) {
    kill(handset, SIGTERM);
    waitpid(handset, nullptr, 0);
}

}  // namespace bench
