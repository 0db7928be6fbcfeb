// PhonebookRecord.cpp - see PhonebookRecord.h.
#include "stores/PhonebookRecord.h"

#include <algorithm>
#include <cstring>

#include "ravhelm.h"
#include "stores/StoreText.h"

namespace ravhelm::stores {
namespace {

// Converts phonebook fields between the program's texts and the fixed-width records of handset and
// SIM. Both builders start from a zeroed array and write each field at its layout offset, so
// unused bytes stay 0. Texts are converted before the final cut because UTF-8 can be longer than
// GBK. Numbers reach the handset builder already packed by packNumber, while the SIM builder takes
// them as plain text.
void putUtf8Field(uint8_t* record, size_t at, size_t width, std::string_view gbk) {
    putField(record + at, width, cutUtf8(ansiToUtf8(gbk), width - 1));
}

}  // namespace

std::array<uint8_t, pbrec::kPackedWidth> packNumber(std::string_view number) {
    // dir6_1ascii2bcd rewrites its input, so it works on a private copy cut to 40 characters.
    char text[pbrec::kMaxNumberChars + 1] = {};
    // A 45-character number keeps its first 40; byte 41 stays 0 and ends the text.
    const size_t length = std::min(number.size(), pbrec::kMaxNumberChars);
    if (length > 0) std::memcpy(text, number.data(), length);
    uint8_t out[pbrec::kPackedWidth + 2] = {};
    dir6_1ascii2bcd(text, out);
    std::array<uint8_t, pbrec::kPackedWidth> packed{};
    std::memcpy(packed.data(), out, packed.size());
    return packed;
}

std::string unpackNumber(const uint8_t* packed) {
    uint8_t slot[pbrec::kPackedWidth];
    std::memcpy(slot, packed, sizeof slot);
    // Byte 0 is the character count. It is capped in the local copy, so a count of 255 cannot
    // carry the conversion past the text buffer, and the caller's bytes stay as they were.
    if (slot[0] > pbrec::kMaxNumberChars) slot[0] = pbrec::kMaxNumberChars;
    char text[pbrec::kMaxNumberChars + 2] = {};
    dir6_2bcd2ascii(slot, text);
    return fieldText(reinterpret_cast<const uint8_t*>(text), pbrec::kMaxNumberChars + 1);
}

HandsetRecordBytes buildHandsetRecord(const PbRecordDraft& draft, int defaultCode) {
    HandsetRecordBytes record{};
    using namespace pbrec;
    putUtf8Field(record.data(), kNameAt, kNameWidth, draft.name);
    for (size_t k = 0; k < kSlots; ++k) {
        // Slot k starts at 61 + k * 23: slot 1 at 84, and slot 4 ends at 176, where the email
        // begins.
        uint8_t* slot = record.data() + kSlotAt + k * kSlotWidth;
        std::memcpy(slot, draft.numbers[k].data(), kPackedWidth);
        slot[kPackedWidth] = draft.types[k];
    }
    putUtf8Field(record.data(), kEmailAt, kEmailWidth, draft.email);
    putUtf8Field(record.data(), kNotesAt, kNotesWidth, draft.notes);
    putUtf8Field(record.data(), kAddressAt, kAddressWidth, draft.address);
    putField(record.data() + kPostalAt, kPostalWidth, cutGbk(draft.postalCode, kPostalWidth - 1));
    record[kGroupAt] = draft.group;
    record[kDefaultItemAt] = static_cast<uint8_t>(defaultCode & 0xFF);
    // Code 3 stores 3 in both bytes; code 7 stores 7 as the item but 13 as the type.
    record[kDefaultTypeAt] = (defaultCode >= 1 && defaultCode <= 5) ? static_cast<uint8_t>(defaultCode) : 13;
    return record;
}

SimRecordBytes buildSimRecord(std::string_view name, std::string_view number) {
    SimRecordBytes record{};
    using namespace simrec;
    // Two limits apply: 30 Chinese characters fill the 60 GBK bytes, grow to 90 bytes in UTF-8,
    // and the second cut leaves 20 of them.
    const std::string utf8 = ansiToUtf8(cutGbk(name, kMaxAnsiName));
    putField(record.data(), kNameWidth, cutUtf8(utf8, kNameWidth - 1));
    putField(record.data() + kNameWidth, kNumberWidth, number.substr(0, kNumberWidth - 1));
    return record;
}

}  // namespace ravhelm::stores
