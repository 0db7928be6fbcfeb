// SmsStore.h - the handset SMS store (slot file smstab, blocks sms%04d) and sms.temp.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace ravhelm::stores {

inline constexpr int kSmsSlots = 1000;
inline constexpr uint64_t kSmsSlotFileBytes = 23000;
inline constexpr uint64_t kSmsSlotMapAt = 22000;
inline constexpr int kSmsPerBlock = 20;
inline constexpr uint64_t kSmsRecordBytes = 352;
inline constexpr uint64_t kSmsBlockBytes = kSmsPerBlock * kSmsRecordBytes;  // 7,040
inline constexpr uint8_t kSlotUsed = 0xFF;

// HandsetSmsRecord layout (the library reads the first 350 bytes).
namespace smsrec {
inline constexpr size_t kStatusAt = 2;
inline constexpr size_t kTimeAt = 4;
inline constexpr size_t kNumberAt = 8, kNumberWidth = 41;
inline constexpr size_t kBodyAt = 50, kBodyWidth = 210;
inline constexpr size_t kReadBytes = 350;
}  // namespace smsrec

// SmsSlotMap: byte i is 0xFF when slot i holds a message.
using SmsSlotMap = std::array<uint8_t, kSmsSlots>;

struct SmsTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// PackedSmsTime: minute bits 0-5, hour 6-10, day 11-15, month 16-19, year 20-31.
SmsTime decodeSmsTime(uint32_t packed);
// "yy/MM/dd hh:mm".
std::string FormatSmsTime(uint32_t packed);

// Loads the slot map of a slot file into map: answers the count of used slots, or -1 for a
// file of the wrong size or one that never opened within retryBound - the map is then empty.
int LoadSmsSlotMap(const std::string& path, SmsSlotMap& map, std::chrono::milliseconds retryBound);

// The block file name of a slot: "sms" and the block number in four digits.
std::string smsBlockName(int slot);

// The sms.temp line (with CR LF) of one record (at least 350 bytes) in slot: GBK, the number
// and the body converted from the handset's UTF-8. A record whose status is none of the four
// gives "<slot>," alone: a message the program cannot show.
std::string smsTempLine(int slot, const uint8_t* record);

// Writes folder + "sms.temp" from the fetched blocks of the used slots; a block that is
// missing or not 7,040 bytes leaves its slots out. False when sms.temp cannot be created.
bool writeSmsTempFile(const std::string& folder, const SmsSlotMap& map);

}  // namespace ravhelm::stores
