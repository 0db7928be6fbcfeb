// sms_read_bench - run by hand: the read of the handset's messages (slot file, then one
// VBGetFlashSMS request per used slot, as the program's read steps make them) against the
// simulated handset paced at 115,200 baud, compared with the line time of the bytes the read
// needs: the slot file and each 20-slot block of used slots once.
//
//   build/bin/bench_sms_read_bench [messages]     (default 1,000; at most 1,000)
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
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
constexpr size_t kGetBlock = 500;
constexpr size_t kSlotFileBytes = 23000, kSlotMapAt = 22000;
constexpr size_t kBlockBytes = 7040, kRecordBytes = 352;
constexpr int kPerBlock = 20;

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

// Every byte of a get of size bytes in blocks of block bytes: start, blocks, end marker, end.
size_t getLineBytes(const std::string& path, size_t size, size_t block) {
    size_t total = ("AT*STARTUL=" + path + "\r").size() + framed(("*STARTUL: " + std::to_string(size)).size()) + kOk;
    for (size_t at = 0; at < size; at += block) {
        size_t n = std::min(block, size - at);
        total += 7 + framed(("*GET: " + std::to_string(n) + ",").size() + base64Length(n) + 1 + 4) + kOk;
    }
    total += 7 + framed(7) + kOk;  // "*GET: 0"
    return total + std::string("AT*END\r").size() + kOk;
}

// A handset holding count received messages in slots 0 .. count-1.
void writeStore(const std::string& root, int count) {
    fs::create_directories(root + "/app/sms/dt");
    std::string slots(kSlotFileBytes, '\0');
    for (int slot = 0; slot < count; ++slot) slots[kSlotMapAt + size_t(slot)] = char(0xFF);
    std::ofstream(root + "/app/sms/smstab", std::ios::binary) << slots;
    for (int b = 0; b * kPerBlock < count; ++b) {
        std::string block(kBlockBytes, '\0');
        for (int r = 0; r < kPerBlock && b * kPerBlock + r < count; ++r) {
            char* record = block.data() + size_t(r) * kRecordBytes;
            record[2] = 1;  // received, read
            const std::string number = "1380000" + std::to_string(1000 + b * kPerBlock + r);
            const std::string body = "message number " + std::to_string(b * kPerBlock + r);
            std::memcpy(record + 8, number.data(), number.size());
            std::memcpy(record + 50, body.data(), body.size());
        }
        char name[16];
        std::snprintf(name, sizeof name, "sms%04d", b);
        std::ofstream(root + "/app/sms/dt/" + name, std::ios::binary) << block;
    }
}

pid_t startHandset(const std::string& run) {
    std::string program = ravhelm::programFolder() + "corvane-handset";
    std::vector<std::string> args = {program, "--root", run + "/handset", "--link", run + "/tty", "--control",
                                     run + "/control", "--baud", std::to_string(kBaud), "--get-block",
                                     std::to_string(kGetBlock)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    for (int i = 0; i < 500 && !fs::exists(run + "/tty"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = std::min(argc > 1 ? std::atoi(argv[1]) : 1000, 1000);
    char pattern[] = "/tmp/ravhelm-smsbench-XXXXXX";
    const std::string scratch = mkdtemp(pattern);
    fs::create_directories(scratch + "/work");
    fs::create_directories(scratch + "/config");
    setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    setenv("RAVHELM_PORTS", (scratch + "/tty").c_str(), 1);
    writeStore(scratch + "/handset", count);

    const pid_t handset = startHandset(scratch);
    if (handset < 0) {
        std::fprintf(stderr, "cannot start corvane-handset\n");
        return 1;
    }
    WaitingSink sink;
    SendhWnd(&sink.sink);
    SendAppPath((scratch + "/work/").c_str(), nullptr);
    size_t from = sink.mark();
    ConnectInit();
    int result = 1;
    if (!sink.waitFor("W_FOUND_MOBILE", from, 20)) {
        std::fprintf(stderr, "handset not found\n");
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto t0 = Clock::now();
        from = sink.mark();
        VBFlashSMSInDFile();
        bool ok = sink.waitFor("W_CMD_UPLOAD_FILE", from, 60);
        int requests = 0;
        for (int slot = 0; ok;) {
            from = sink.mark();
            slot = VBGetFlashSMS(slot);
            if (slot >= 1000) break;
            ++requests;
            ok = sink.waitFor("W_CMD_UPLOAD_FILE", from, 60);
            ++slot;
        }
        VBWriteFlashSMS(0);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        const int blocks = (count + kPerBlock - 1) / kPerBlock;
        size_t lineBytes = getLineBytes("/app/sms/smstab", kSlotFileBytes, kGetBlock);
        for (int b = 0; b < blocks; ++b) {
            char name[32];
            std::snprintf(name, sizeof name, "/app/sms/dt/sms%04d", b);
            lineBytes += getLineBytes(name, kBlockBytes, kGetBlock);
        }
        const double lineSeconds = double(lineBytes) / kLineBytesPerSecond;
        size_t lines = 0;
        std::ifstream temp(scratch + "/work/sms.temp");
        for (std::string line; std::getline(temp, line);) ++lines;
        std::printf("%d messages, %d requests, %d blocks: read in %.2f s; line time of the %zu bytes "
                    "it needs %.2f s; ratio %.3f (target <= 1.15)%s; sms.temp lines %zu\n",
                    count, requests, blocks, seconds, lineBytes, lineSeconds, seconds / lineSeconds,
                    ok ? "" : " FAILED", lines);
        result = ok && lines == size_t(count) ? 0 : 1;
    }
    VBQuit();
    kill(handset, SIGTERM);
    waitpid(handset, nullptr, 0);
    fs::remove_all(scratch);
    return result;
}
