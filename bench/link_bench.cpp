// link_bench - run by hand: idle CPU cost of a connected link, and put/get throughput against
// the simulated handset paced at 115,200 baud.
//
//   build/bin/bench_link_bench [file-bytes]
//
// The protocol's best payload rate at a baud rate is the payload over every byte that crosses
// the line (commands and answers, as the handset frames them) times 11,520 bytes a second
// (8N1: ten bits a byte). The achieved rate is the payload over the wall time of the request.
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "BenchSupport.h"

using namespace bench;

namespace {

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

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
    const std::string scratch = makeScratch("ravhelm-bench");

    int result = 1;
    for (int getBlock : {500, 2048}) {
        std::string run = scratch + "/run" + std::to_string(getBlock);
        fs::create_directories(run);
        setenv("RAVHELM_PORTS", (run + "/tty").c_str(), 1);
        pid_t handset = startHandset(run, getBlock);
        if (handset < 0) return 1;
        WaitingSink sink;
        if (!connectLink(sink, scratch)) break;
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
            size_t from = sink.mark();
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
        size_t from = sink.mark();
        auto t0 = Clock::now();
        VBGetFile("/app3/photo/bench.bin", "copy.bin", scratch.c_str());
        bool ok = sink.waitFor("W_CMD_UPLOAD_FILE", from, 600);
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) std::printf("get FAILED\n");
        std::string label = "get (" + std::to_string(getBlock) + "-byte blocks)";
        report(label.c_str(), fileBytes, seconds,
               kHeartbeat + getLineBytes("/app3/photo/bench.bin", fileBytes, size_t(getBlock)));
        VBQuit();
        stopHandset(handset);
        result = 0;
    }
    fs::remove_all(scratch);
    return result;
}
