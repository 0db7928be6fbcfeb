// SmsStore.cpp - see SmsStore.h.
#include "stores/SmsStore.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "stores/StoreFiles.h"
#include "stores/StoreText.h"
#include "HandoffText.h"

namespace ravhelm::stores {

SmsTime decodeSmsTime(uint32_t packed) {
    SmsTime time;
    time.minute = static_cast<int>(packed & 0x3F);
    time.hour = static_cast<int>((packed >> 6) & 0x1F);
    time.day = static_cast<int>((packed >> 11) & 0x1F);
    time.month = static_cast<int>((packed >> 16) & 0x0F);
    time.year = static_cast<int>(packed >> 20);
    return time;
}

std::string FormatSmsTime(uint32_t packed) {
    const SmsTime t = decodeSmsTime(packed);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", t.year % 100, t.month, t.day,
                  t.hour, t.minute);
    return text;
}

int LoadSmsSlotMap(const std::string& path, SmsSlotMap& map, std::chrono::milliseconds retryBound) {
    map.fill(0);
    const auto data = readFileRetrying(path, kSmsSlotFileBytes, retryBound);
    if (!data || data->size != kSmsSlotFileBytes || data->bytes.size() != kSmsSlotFileBytes) return -1;
    std::memcpy(map.data(), data->bytes.data() + kSmsSlotMapAt, map.size());
    int used = 0;
    for (uint8_t b : map) used += b == kSlotUsed;
    return used;
}

std::string smsBlockName(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "sms%04d", slot / kSmsPerBlock);
    return name;
}

std::string smsTempLine(int slot, const uint8_t* record) {
    using namespace smsrec;
    const uint8_t status = record[kStatusAt];
    uint32_t packed = 0;
    for (int i = 3; i >= 0; --i) packed = (packed << 8) | record[kTimeAt + static_cast<size_t>(i)];
    // The number is the one field the program splits around: it keeps no comma. The handset
    // keeps it in UTF-8 like its other texts; a sender that is a name (an operator's) is no
    // plain ASCII number, and sms.temp is GBK throughout.
    const std::string number = oneLineNumber(utf8ToAnsi(fieldText(record + kNumberAt, kNumberWidth)));
    const std::string body = oneLineText(utf8ToAnsi(fieldText(record + kBodyAt, kBodyWidth)));

    const std::string head = std::to_string(slot) + ",";
    switch (status) {
        case 1: return head + "REC READ," + number + "," + FormatSmsTime(packed) + "," + body + "\r\n";
        case 3: return head + "REC UNREAD," + number + "," + FormatSmsTime(packed) + "," + body + "\r\n";
        case 5: return head + "STO SENT," + number + "," + body + "\r\n";
        case 7: return head + "STO UNSENT," + number + "," + body + "\r\n";
        default:
            // A status the library does not know: the slot alone, which the program counts as
            // a message it could not read. The body stays out, so that a body that looks like
            // a message line can never pass for another slot's message.
            return head + "\r\n";
    }
}

bool writeSmsTempFile(const std::string& folder, const SmsSlotMap& map) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen((folder + "sms.temp").c_str(), "wb"), &std::fclose);
    if (!out) return false;
    for (int slot = 0; slot < kSmsSlots; ++slot) {
        if (map[static_cast<size_t>(slot)] != kSlotUsed) continue;
        const auto block = readFileLimited(folder + smsBlockName(slot), kSmsBlockBytes);
        if (!block || block->size != kSmsBlockBytes || block->bytes.size() != kSmsBlockBytes) continue;
        const uint8_t* record = block->bytes.data() + (slot % kSmsPerBlock) * kSmsRecordBytes;
        const std::string line = smsTempLine(slot, record);
        if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) return false;
    }
    return std::fclose(out.release()) == 0;
}

}  // namespace ravhelm::stores
