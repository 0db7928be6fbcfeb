// SmsRecord.h - a message of the handset's own memory (HandsetSmsRecord, 352 bytes):
//   2 status (1 received read, 3 received unread, 5 sent, 7 not sent) | 4 time, u32 LE |
//   8 number[41] | 50 body[210] UTF-8 | all other bytes zero.
// The time packs minute in bits 0-5, hour 6-10, day 11-15, month 16-19, full year 20-31.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace handset {

constexpr std::size_t kSmsRecordBytes = 352;

struct SmsTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool operator==(const SmsTime&) const = default;
};

struct SmsRecord {
    std::uint8_t status = 0;
    SmsTime time;
    std::string number;
    std::string body;  // UTF-8
};

std::uint32_t packSmsTime(const SmsTime& time);
SmsTime unpackSmsTime(std::uint32_t packed);

std::string buildSmsRecord(const SmsRecord& record);
std::optional<SmsRecord> parseSmsRecord(std::string_view bytes);  // exactly 352 bytes

// "REC READ" 1, "REC UNREAD" 3, "STO SENT" 5, "STO UNSENT" 7; 0 for other words.
std::uint8_t smsStatusCode(std::string_view word);

}  // namespace handset
