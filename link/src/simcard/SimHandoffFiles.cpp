// SimHandoffFiles.cpp - pb.sim and sms.sim pieces.
#include "simcard/SimHandoffFiles.h"

#include "simcard/SimText.h"
#include "HandoffText.h"

namespace ravhelm::simcard {
namespace {

// The file wants the total first, the reverse of the order in StoreCount: 12 used of 250 gives
// "250,12".
std::string countsText(const StoreCount& count) {
    return std::to_string(count.total) + "," + std::to_string(count.used);
}

}  // namespace

std::string pbSimHeader(const StoreCount& count) { return countsText(count) + "\r\n"; }

std::string pbSimEntryLine(const CpbrEntry& entry) {
    // The number is converted before it is cleaned, because a comma or line end sent as UCS-2 hex
    // shows only after the conversion.
    return oneLineNumber(entry.index) + "," + oneLineNumber(numberText(entry.number), 'p') + "," +
           oneLineText(gbkFromUcs2Hex(entry.nameHex)) + "\r\n";
}

// No line end here, since smsSimMessageStart opens each message with its own CR LF.
std::string smsSimHeader(const StoreCount& count) { return countsText(count); }

bool wholeCmglHeader(const CmglHeader& header) {
    // An unknown status leaves the status text empty, so it never counts as stored.
    const bool stored = header.status.starts_with("STO");
    return header.knownStatus && header.hasNumber && (stored || header.hasStamp);
}

std::string smsSimMessageStart(const CmglHeader& header) {
    std::string out = "\r\n" + oneLineNumber(header.index) + ",";
    if (!wholeCmglHeader(header)) return out;
    out += header.status + ",";
    out += oneLineNumber(numberText(header.number)) + ",";
    // The stamp fields depend on hasStamp alone; for a received message wholeCmglHeader has
    // already made sure of it.
    if (header.hasStamp) out += header.date + "," + header.time + ",";
    return out;
}

std::string smsSimBodyPart(std::string_view hexLine) {
    return oneLineText(gbkFromUcs2Hex(hexLine));
}

}  // namespace ravhelm::simcard
