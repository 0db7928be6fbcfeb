// SmsStore.h - the handset's message memory under /app/sms/.
//
//   smstab          23,000 bytes; bytes 22,000-22,999 map the 1,000 slots (0xFF: in use,
//                   0x00: free); the bytes before the map are zero.
//   dt/sms%04d      7,040 bytes: 20 records of 352 bytes; slot i is record i % 20 of block i / 20.
#pragma once

#include "SmsRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace handset {

class HandsetFileSystem;

constexpr std::size_t kSmsSlotFileBytes = 23'000;
constexpr std::size_t kSmsSlotMapOffset = 22'000;
constexpr int kSmsSlots = 1'000;
constexpr std::size_t kSmsRecordsPerBlock = 20;
constexpr std::size_t kSmsBlockBytes = 7'040;

std::string smsBlockPath(int block);  // "/app/sms/dt/sms%04d"

class SmsStore {
public:
    explicit SmsStore(HandsetFileSystem& fs) : m_fs(fs) {}

    std::vector<int> usedSlots() const;
    bool isUsed(int slot) const;
    std::optional<SmsRecord> message(int slot) const;

    bool put(int slot, const SmsRecord& record);
    // Frees the slot and zeroes its record; false when the slot is not in use.
    bool remove(int slot);

private:
    std::string slotFile() const;  // always 23,000 bytes
    bool writeRecordBytes(int slot, const std::string& record352);

    HandsetFileSystem& m_fs;
};

}  // namespace handset
