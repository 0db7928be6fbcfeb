// FpbText.cpp - see FpbText.h.
#include "stores/FpbText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "stores/PhonebookRecord.h"
#include "stores/StoreFiles.h"
#include "stores/StoreText.h"
#include "HandoffText.h"

namespace ravhelm::stores {
namespace {

// The words of FPB.txt, in GBK.
constexpr const char* kGroupWords[] = {
    "\xC4\xAC\xC8\xCF",  // 默认
    "\xBC\xD2\xCD\xA5",  // 家庭
    "\xC5\xF3\xD3\xD1",  // 朋友
    "\xCD\xAC\xCA\xC2",  // 同事
    "\xC9\xE7\xBB\xE1",  // 社会
    "\xCB\xBD\xC8\xCB",  // 私人
};
constexpr const char* kTypeWords[] = {
    "\xC4\xAC\xC8\xCF\xBA\xC5\xC2\xEB\xC0\xE0\xD0\xCD",  // 默认号码类型
    "\xD2\xC6\xB6\xAF\xB5\xE7\xBB\xB0",                  // 移动电话
    "\xB0\xEC\xB9\xAB\xB5\xE7\xBB\xB0",                  // 办公电话
    "\xBC\xD2\xCD\xA5\xBA\xC5\xC2\xEB",                  // 家庭号码
    "\xB4\xAB\xD5\xE6\xBA\xC5\xC2\xEB",                  // 传真号码
    "\xB4\xAB\xBA\xF4\xBB\xFA\xBA\xC5\xC2\xEB",          // 传呼机号码
};
constexpr const char* kEmailWord = "\xB5\xE7\xD7\xD3\xD3\xCA\xBC\xFE";  // 电子邮件
constexpr const char* kAddressWord = "\xB5\xD8\xD6\xB7";                // 地址
constexpr const char* kPostalWord = "\xD3\xCA\xB1\xE0";                 // 邮编
constexpr const char* kNotesWord = "\xBC\xC7\xCA\xC2";                  // 记事
constexpr const char* kHandsetWord = "\xCA\xD6\xBB\xFA";                // 手机

// A group byte outside the six words is kept as its decimal number, so a write can give it back.
std::string groupWord(uint8_t group) { return group <= 5 ? kGroupWords[group] : std::to_string(group); }
// Type bytes outside the tables read as their first word.
const char* typeWord(uint8_t type) { return kTypeWords[type <= 5 ? type : 0]; }
const char* defaultWord(uint8_t type) { return kTypeWords[(type >= 1 && type <= 5) ? type : 1]; }

// A text field as one line of FPB.txt (commas stay: the reader takes the name between the
// first and the last fields, and the info items end with ";").
std::string utf8Field(const uint8_t* record, size_t at, size_t width) {
    return oneLineText(utf8ToAnsi(fieldText(record + at, width)));
}

void appendItem(std::string& info, const char* word, const std::string& value) {
    if (value.empty()) return;
    info += word;
    info += ':';
    info += value;
    info += ';';
}

}  // namespace

std::string fpbLine(uint16_t id, const uint8_t* record) {
    using namespace pbrec;
    std::string info;
    for (size_t k = 0; k < kSlots; ++k) {
        const uint8_t* slot = record + kSlotAt + k * kSlotWidth;
        if (slot[0] == 0) continue;
        appendItem(info, typeWord(slot[kPackedWidth]), oneLineNumber(unpackNumber(slot)));
    }
    appendItem(info, kEmailWord, utf8Field(record, kEmailAt, kEmailWidth));
    appendItem(info, kAddressWord, utf8Field(record, kAddressAt, kAddressWidth));
    appendItem(info, kPostalWord, oneLineText(fieldText(record + kPostalAt, kPostalWidth)));
    appendItem(info, kNotesWord, utf8Field(record, kNotesAt, kNotesWidth));

    std::string line = std::to_string(id);
    line += ',';
    line += utf8Field(record, kNameAt, kNameWidth);
    line += ',';
    line += info;
    line += ',';
    line += groupWord(record[kGroupAt]);
    line += ',';
    line += defaultWord(record[kDefaultTypeAt]);
    line += ',';
    line += kHandsetWord;
    line += "\r\n";
    return line;
}

bool writeFpbFile(const std::string& folder, int files, const PhonebookIdTable& table) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen((folder + "FPB.txt").c_str(), "wb"),
                                                         &std::fclose);
    if (!out) return false;
    constexpr uint64_t kMaxFile = 1u << 20;
    for (int i = 0; i < files; ++i) {
        const std::string path = folder + "smpb" + std::to_string(i);
        const auto data = readFileLimited(path, kMaxFile);
        if (!data) return false;
        if (data->size % pbrec::kSize != 0) {
            std::remove(path.c_str());
            return false;
        }
        if (data->bytes.size() != data->size) return false;  // far too long to be a record file
        // A record file holds at most 20 records; further ones would carry IDs of the next file.
        const size_t records = std::min<size_t>(data->bytes.size() / pbrec::kSize, kRecordsPerFile);
        for (size_t j = 0; j < records; ++j) {
            const int id = i * kRecordsPerFile + static_cast<int>(j) + 1;
            if (!table.contains(static_cast<uint16_t>(id))) continue;
            const std::string line = fpbLine(static_cast<uint16_t>(id), data->bytes.data() + j * pbrec::kSize);
            if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) return false;
        }
    }
    return std::fclose(out.release()) == 0;
}

}  // namespace ravhelm::stores
