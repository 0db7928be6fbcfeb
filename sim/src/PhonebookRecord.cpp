/*
 * Builds and parses the fixed-size phonebook records by copying each field to or from its offset.
 * The handset record keeps numbers packed, through packNumber() and unpackNumber(), while the SIM
 * record keeps its number as text. Values such as types and groups pass through without a range
 * check.
 */
#include "PhonebookRecord.h"

#include "ByteFields.h"
#include "PackedNumber.h"

namespace handset {

namespace {
// Slots are 23 bytes apart, 22 for the number and one for its type, so the fifth ends at 153 + 23
// = 176, where the e-mail begins.
constexpr std::size_t kNumberSlots[] = {61, 84, 107, 130, 153};
constexpr std::size_t kEmail = 176, kNotes = 225, kAddress = 298, kPostal = 389;
constexpr std::size_t kGroup = 400, kDefaultItem = 401, kDefaultType = 402;
}  // namespace

std::string buildHandsetPbRecord(const HandsetPbRecord& r) {
    std::string buf(kHandsetPbRecordBytes, '\0');
    bytes::putText(buf, 0, 61, r.name);
    for (std::size_t i = 0; i < 5; ++i) {
        // An empty number leaves its whole slot zero, type byte included; it parses back as empty
        // because the count byte is 0.
        if (r.numbers[i].number.empty()) continue;
        // packNumber() returns exactly the 22 bytes replaced here; any other length would shift
        // all later fields.
        buf.replace(kNumberSlots[i], kPackedNumberBytes, packNumber(r.numbers[i].number));
        buf[kNumberSlots[i] + kPackedNumberBytes] = char(r.numbers[i].type);
    }
    bytes::putText(buf, kEmail, 49, r.email);
    bytes::putText(buf, kNotes, 73, r.notes);
    bytes::putText(buf, kAddress, 91, r.address);
    bytes::putText(buf, kPostal, 11, r.postalCode);
    buf[kGroup] = char(r.group);
    buf[kDefaultItem] = char(r.defaultItem);
    buf[kDefaultType] = char(r.defaultType);
    return buf;
}

std::optional<HandsetPbRecord> parseHandsetPbRecord(std::string_view buf) {
    // The fixed offsets below rely on this exact size.
    if (buf.size() != kHandsetPbRecordBytes) return std::nullopt;
    HandsetPbRecord r;
    r.name = bytes::getText(buf, 0, 61);
    for (std::size_t i = 0; i < 5; ++i) {
        r.numbers[i].number = unpackNumber(buf.substr(kNumberSlots[i], kPackedNumberBytes));
        r.numbers[i].type = std::uint8_t(buf[kNumberSlots[i] + kPackedNumberBytes]);
    }
    r.email = bytes::getText(buf, kEmail, 49);
    r.notes = bytes::getText(buf, kNotes, 73);
    r.address = bytes::getText(buf, kAddress, 91);
    r.postalCode = bytes::getText(buf, kPostal, 11);
    r.group = std::uint8_t(buf[kGroup]);
    r.defaultItem = std::uint8_t(buf[kDefaultItem]);
    r.defaultType = std::uint8_t(buf[kDefaultType]);
    return r;
}

std::string buildSimPbRecord(const SimPbRecord& r) {
    std::string buf(kSimPbRecordBytes, '\0');
    bytes::putText(buf, 0, 61, r.name);
    bytes::putText(buf, 61, 42, r.number);
    return buf;
}

std::optional<SimPbRecord> parseSimPbRecord(std::string_view buf) {
    if (buf.size() != kSimPbRecordBytes) return std::nullopt;
    return SimPbRecord{bytes::getText(buf, 0, 61), bytes::getText(buf, 61, 42)};
}

}  // namespace handset
