// link_bench - run by hand: idle CPU cost of a connected link, and put/get throughput against
// the simulated handset paced at 115,200 baud.
//
//   build/bin/bench_link_bench [file-bytes]
//
// The protocol's best payload rate at a baud rate is the payload over every byte that crosses
// the line (commands and answers, as the handset frames them) times 11,520 bytes a second
// (8N1: ten bits a byte). The achieved rate is the payload over the wall time of the request.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ProcessStart.h"
#include "ravhelm.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBaud = 115200;
constexpr double kLineBytesPerSecond = kBaud / 10.0;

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
    bool waitFor(const std::string& text, size_t from, int seconds) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
            for (size_t i = from; i < texts.size(); ++i)
                if (texts[i] == text) return true;
            return false;
        });
    }
};

size_t base64Length(size_t bytes) { return (bytes + 2) / 3 * 4; }
size_t framed(size_t text) { return text + 4; }  // "\r\n" text "\r\n"
const size_t kOk = framed(2);
const size_t kHeartbeat = std::string("AT*CONNECT\r").size() + kOk;

// Every byte of a put of size bytes: heartbeat, start, chunks, end.
size_t putLineBytes(const std::string& path, size_t size) {
    size_t total = kHeartbeat;
    total += ("AT*STARTDL=" + path + "," + std::to_string(size) + "\r").size() + kOk;
    for (size_t k = 0, at = 0; at < size; ++k, at += 108) {
        size_t n = std::min<size_t>(108, size - at);
        total += ("AT*PUT=" + std::to_string(k) + "," + std::to_string(n) + ",").size() +
                 base64Length(n) + 1 + base64Length(1) + 1 + kOk;
    }
    return total + std::string("AT*END\r").size() + kOk;
}

size_t getLineBytes(const std::string& path, size_t size, size_t block) {
    size_t total = kHeartbeat;
    total += ("AT*STARTUL=" + path + "\r").size() + framed(("*STARTUL: " + std::to_string(size)).size()) + kOk;
    for (size_t at = 0; at < size; at += block) {
        size_t n = std::min(block, size - at);
        total += 7 + framed(("*GET: " + std::to_string(n) + ",").size() + base64Length(n) + 1 + 4) + kOk;
    }
    total += 7 + framed(7) + kOk;  // "*GET: 0"
    return total + std::string("AT*END\r").size() + kOk;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

pid_t startHandset(const std::string& scratch, int getBlock) {
    std::string program = ravhelm::programFolder() + "corvane-handset";
    std::vector<std::string> args = {program, "--root", scratch + "/handset", "--link", scratch + "/tty",
                                     "--control", scratch + "/control", "--baud", std::to_string(kBaud),
                                     "--get-block", std::to_string(getBlock)};
    fs::create_directories(scratch + "/handset");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    for (int i = 0; i < 500 && !fs::exists(scratch + "/tty"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid;
}

void report(const char* what, size_t payload, double seconds, size_t lineBytes) {
    double achieved = payload / seconds;
    double best = payload / double(lineBytes) * kLineBytesPerSecond;
    std::printf("%-26s %8zu B in %6.2f s: %7.0f B/s achieved, %7.0f B/s protocol maximum, ratio %5.1f%%\n",
                what, payload, seconds, achieved, best, 100.0 * achieved / best);
}

}  // namespace

int main(int argc, char** argv) {
    size_t fileBytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200 * 1024;
    char pattern[] = "/tmp/ravhelm-bench-XXXXXX";
    std::string scratch = mkdtemp(pattern);
    fs::create_directories(scratch + "/work");
    fs::create_directories(scratch + "/config");
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    setenv("RAVHELM_PORTS", (scratch + "/tty").c_str(), 1);

    int result = 1;
    for (int getBlock : {500, 2048}) {
        std::string run = scratch + "/run" + std::to_string(getBlock);
        fs::create_directories(run);
        setenv("RAVHELM_PORTS", (run + "/tty").c_str(), 1);
        pid_t handset = startHandset(run, getBlock);
        if (handset < 0) {
            std::fprintf(stderr, "cannot start corvane-handset\n");
            return 1;
        }
        WaitingSink sink;
        SendhWnd(&sink.sink);
        SendAppPath((scratch + "/work/").c_str(), nullptr);
        size_t from = sink.mark();
        ConnectInit();
        if (!sink.waitFor("W_FOUND_MOBILE", from, 20)) {
            std::fprintf(stderr, "handset not found\n");
            break;
        }
        if (getBlock == 500) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            double cpu0 = cpuSeconds();
            auto t0 = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(10));
            double wall = std::chrono::duration<double>(Clock::now() - t0).count();
            double cpu = cpuSeconds() - cpu0;
            std::printf("idle, connected: %.4f s CPU in %.1f s = %.4f%% of one core (target < 0.1%%)\n", cpu,
                        wall, 100.0 * cpu / wall);

            std::string pc = scratch + "/source.bin";
            std::string bytes(fileBytes, '\0');
            std::mt19937 random(1);
            for (char& c : bytes) c = char(random() & 0xFF);
            std::ofstream(pc, std::ios::binary) << bytes;
            from = sink.mark();
            t0 = Clock::now();
            VBPutFile("/app3/photo/bench.bin", pc.c_str());
            bool ok = sink.waitFor("W_CMD_DWLOAD_FILE", from, 600);
            double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            if (!ok || !sink.waitFor("W_CountOK", from, 0)) std::printf("put FAILED\n");
            report("put", fileBytes, seconds, putLineBytes("/app3/photo/bench.bin", fileBytes));
            fs::copy_file(run + "/handset/app3/photo/bench.bin", scratch + "/bench.bin",
                          fs::copy_options::overwrite_existing);
        } else {
            fs::create_directories(run + "/handset/app3/photo");
            fs::copy_file(scratch + "/bench.bin", run + "/handset/app3/photo/bench.bin");
        }
        from = sink.mark();
        auto t0 = Clock::now();
        VBGetFile("/app3/photo/bench.bin", "copy.bin", scratch.c_str());
        bool ok = sink.waitFor("W_CMD_UPLOAD_FILE", from, 600);
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) std::printf("get FAILED\n");
        std::string label = "get (" + std::to_string(getBlock) + "-byte blocks)";
        report(label.c_str(), fileBytes, seconds, getLineBytes("/app3/photo/bench.bin", fileBytes, size_t(getBlock)));
        VBQuit();
        kill(handset, SIGTERM);
        waitpid(handset, nullptr, 0);
        result = 0;
    }
    fs::remove_all(scratch);
    return result;
}
