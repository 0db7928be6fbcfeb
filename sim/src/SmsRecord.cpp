/*
 * Converts messages between SmsRecord and the fixed 352-byte layout of the handset's memory, and
 * maps status words to their codes. Building starts from a zeroed buffer and fills in the fields
 * at the offsets below; parsing reads the same offsets, so both directions must change together.
 */
#include "SmsRecord.h"

#include "ByteFields.h"

namespace handset {

namespace {
constexpr std::size_t kStatus = 2, kTime = 4, kNumber = 8, kBody = 50;
constexpr std::size_t kNumberWidth = 41, kBodyWidth = 210;
}  // namespace

// Values too large for their field lose their high bits: minute 64 becomes 0. For 2024-05-17 09:30
// the result is 0x7E858A5E. With the year on top, packed values of valid times compare in time
// order.
std::uint32_t packSmsTime(const SmsTime& t) {
    return (std::uint32_t(t.minute) & 0x3F) | ((std::uint32_t(t.hour) & 0x1F) << 6) |
           ((std::uint32_t(t.day) & 0x1F) << 11) | ((std::uint32_t(t.month) & 0x0F) << 16) |
           ((std::uint32_t(t.year) & 0xFFF) << 20);
}

SmsTime unpackSmsTime(std::uint32_t v) {
    return {int(v >> 20), int((v >> 16) & 0x0F), int((v >> 11) & 0x1F), int((v >> 6) & 0x1F), int(v & 0x3F)};
}

std::string buildSmsRecord(const SmsRecord& r) {
    std::string buf(kSmsRecordBytes, '\0');
    buf[kStatus] = char(r.status);
    bytes::putU32LE(buf, kTime, packSmsTime(r.time));
    bytes::putBytes(buf, kNumber, kNumberWidth, r.number);
    bytes::putText(buf, kBody, kBodyWidth, r.body);
    return buf;
}

std::optional<SmsRecord> parseSmsRecord(std::string_view buf) {
    // The size check comes first because the reads below use fixed offsets.
    if (buf.size() != kSmsRecordBytes) return std::nullopt;
    SmsRecord r;
    r.status = std::uint8_t(buf[kStatus]);
    r.time = unpackSmsTime(bytes::getU32LE(buf, kTime));
    r.number = bytes::getText(buf, kNumber, kNumberWidth);
    r.body = bytes::getText(buf, kBody, kBodyWidth);
    return r;
}

std::uint8_t smsStatusCode(std::string_view word) {
    if (word == "REC READ") return 1;
    if (word == "REC UNREAD") return 3;
    if (word == "STO SENT") return 5;
    if (word == "STO UNSENT") return 7;
    return 0;
}

}  // namespace handset
