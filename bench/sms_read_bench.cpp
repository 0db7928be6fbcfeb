// sms_read_bench - run by hand: the read of the handset's messages (slot file, then one
// VBGetFlashSMS request per used slot, as the program's read steps make them) against the
// simulated handset paced at 115,200 baud, compared with the line time of the bytes the read
// needs: the slot file and each 20-slot block of used slots once.
//
//   build/bin/bench_sms_read_bench [messages]     (default 1,000; at most 1,000)
#include <cstdio>
#include <cstring>
#include <fstream>

#include "BenchSupport.h"

using namespace bench;

namespace {

constexpr size_t kGetBlock = 500;
constexpr size_t kSlotFileBytes = 23000, kSlotMapAt = 22000;
constexpr size_t kBlockBytes = 7040, kRecordBytes = 352;
constexpr int kPerBlock = 20;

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

}  // namespace

int main(int argc, char** argv) {
    const int count = std::min(argc > 1 ? std::atoi(argv[1]) : 1000, 1000);
    const std::string scratch = makeScratch("ravhelm-smsbench");
    writeStore(scratch + "/handset", count);

    const pid_t handset = startHandset(scratch, int(kGetBlock));
    if (handset < 0) return 1;
    WaitingSink sink;
    int result = 1;
    if (connectLink(sink, scratch)) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto t0 = Clock::now();
        size_t from = sink.mark();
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
                    "it needs %.2f s; ratio %.3f (target <= 1.05)%s; sms.temp lines %zu\n",
                    count, requests, blocks, seconds, lineBytes, lineSeconds, seconds / lineSeconds,
                    ok ? "" : " FAILED", lines);
        result = ok && lines == size_t(count) ? 0 : 1;
    }
    VBQuit();
    stopHandset(handset);
    fs::remove_all(scratch);
    return result;
}
