// PhonebookRecord.h - the handset phonebook record (403 bytes) and the SIM entry record
// (103 bytes) as the handset stores and takes them, and their builders.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ravhelm::stores {

// HandsetPbRecord layout.
namespace pbrec {
inline constexpr size_t kSize = 403;
inline constexpr size_t kNameAt = 0, kNameWidth = 61;
inline constexpr size_t kSlotAt = 61, kSlotWidth = 23, kSlots = 5;
inline constexpr size_t kPackedWidth = 22;  // PackedNumber part of a slot; byte 22 is the type
inline constexpr size_t kEmailAt = 176, kEmailWidth = 49;
inline constexpr size_t kNotesAt = 225, kNotesWidth = 73;
inline constexpr size_t kAddressAt = 298, kAddressWidth = 91;
inline constexpr size_t kPostalAt = 389, kPostalWidth = 11;
inline constexpr size_t kGroupAt = 400;
inline constexpr size_t kDefaultItemAt = 401;
inline constexpr size_t kDefaultTypeAt = 402;
inline constexpr size_t kMaxNumberChars = 40;  // what a 22-byte PackedNumber holds
}  // namespace pbrec

// SimPbRecord layout.
namespace simrec {
inline constexpr size_t kSize = 103;
inline constexpr size_t kNameWidth = 61;
inline constexpr size_t kNumberWidth = 42;
inline constexpr size_t kMaxAnsiName = 60;
}  // namespace simrec

using HandsetRecordBytes = std::array<uint8_t, pbrec::kSize>;
using SimRecordBytes = std::array<uint8_t, simrec::kSize>;

// A handset record as the record editor builds it: texts in GBK as the program gives them,
// numbers already packed. Nothing here can overrun a field; widths apply when it is built.
struct PbRecordDraft {
    std::string name, email, notes, address, postalCode;  // GBK
    std::array<std::array<uint8_t, pbrec::kPackedWidth>, pbrec::kSlots> numbers{};
    std::array<uint8_t, pbrec::kSlots> types{};
    uint8_t group = 0;
};

// The PackedNumber of a number text (cut to 40 characters first; the text is not changed).
std::array<uint8_t, pbrec::kPackedWidth> packNumber(std::string_view number);
// The number text of a PackedNumber slot (a count above 40 is read as 40).
std::string unpackNumber(const uint8_t* packed);

// The 403 bytes of a record: texts converted to UTF-8 and cut at a character boundary to
// their field, the postal code kept as given (cut to 10 bytes), the default item and type.
HandsetRecordBytes buildHandsetRecord(const PbRecordDraft& draft, int defaultCode);

// The 103 bytes of a SIM entry: at most 60 bytes of the GBK name, converted to UTF-8 and cut
// to 60 bytes; at most 41 bytes of the number.
SimRecordBytes buildSimRecord(std::string_view name, std::string_view number);

}  // namespace ravhelm::stores
