// SimHandoffFiles.cpp - pb.sim and sms.sim pieces.
#include "simcard/SimHandoffFiles.h"

#include "simcard/SimText.h"

namespace ravhelm::simcard {
namespace {

std::string countsText(const StoreCount& count) {
    return std::to_string(count.total) + "," + std::to_string(count.used);
}

// GBK text with the given bytes turned into blanks. Only ASCII bytes are looked at, so a
// GBK trail byte is never touched (trail bytes start at 0x40).
std::string blanked(std::string text, std::string_view bytes) {
    for (char& c : text)
        if (bytes.find(c) != std::string_view::npos) c = ' ';
    return text;
}

}  // namespace

std::string pbSimHeader(const StoreCount& count) { return countsText(count) + "\r\n"; }

std::string pbSimEntryLine(const CpbrEntry& entry) {
    return entry.index + "," + blanked(entry.number, "\r\n") + "," +
           blanked(gbkFromUcs2Hex(entry.nameHex), "\r\n") + "\r\n";
}

std::string smsSimHeader(const StoreCount& count) { return countsText(count); }

std::string smsSimMessageStart(const CmglHeader& header) {
    std::string out = "\r\n" + header.index + ",";
    if (!header.knownStatus) return out;
    out += header.status + ",";
    if (!header.hasNumber) return out;
    out += blanked(gbkFromUcs2Hex(header.numberHex), "\r\n\f") + ",";
    if (header.hasStamp) out += header.date + "," + header.time + ",";
    return out;
}

std::string smsSimBodyPart(std::string_view hexLine) {
    return blanked(gbkFromUcs2Hex(hexLine), "\r\n\f");
}

}  // namespace ravhelm::simcard
