// PhonebookRecord.h - the handset's phonebook records.
//
// HandsetPbRecord, 403 bytes (files /app/dir/smpb<n>, 20 records a file):
//   0 name[61] UTF-8 | 61, 84, 107, 130, 153 number slots: PackedNumber[22] + type byte |
//   176 e-mail[49] | 225 notes[73] | 298 address[91] (UTF-8) | 389 postal code[11] |
//   400 group | 401 default item code | 402 default number type (1-5, 13 for none)
// SimPbRecord, 103 bytes (one SIM entry sent as /app/dir/tmp.dat): name[61] UTF-8, number[42].
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace handset {

constexpr std::size_t kHandsetPbRecordBytes = 403;
constexpr std::size_t kSimPbRecordBytes = 103;

struct PbNumber {
    std::string number;  // empty: the slot is empty
    std::uint8_t type = 0;
};

struct HandsetPbRecord {
    std::string name;
    std::array<PbNumber, 5> numbers{};
    std::string email;
    std::string notes;
    std::string address;
    std::string postalCode;
    std::uint8_t group = 0;
    std::uint8_t defaultItem = 0;
    std::uint8_t defaultType = 13;
};

struct SimPbRecord {
    std::string name;
    std::string number;
};

std::string buildHandsetPbRecord(const HandsetPbRecord& record);
std::optional<HandsetPbRecord> parseHandsetPbRecord(std::string_view bytes);  // exactly 403 bytes

std::string buildSimPbRecord(const SimPbRecord& record);
std::optional<SimPbRecord> parseSimPbRecord(std::string_view bytes);  // exactly 103 bytes

}  // namespace handset
