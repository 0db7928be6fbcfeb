// SimAnswers.cpp - readers of the SIM, SMS and version answer lines.
#include "simcard/SimAnswers.h"

#include "ResponseCode.h"
#include "simcard/AnswerFields.h"

#include <array>
#include <algorithm>
#include <cctype>

namespace ravhelm::simcard {
namespace {

// A decimal count at the start of text (leading blanks skipped); nullopt without digits.
std::optional<int> leadingCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) return std::nullopt;  // no store is that large
    }
    return int(value);
}

// The used and total counts: the second and third fields of a store-status line.
std::optional<StoreCount> storeCounts(std::string_view line) {
    auto fields = answerFields(line);
    if (fields.size() < 3 || !fields[1].complete || !fields[2].complete) return std::nullopt;
    auto used = leadingCount(fields[1].text);
    auto total = leadingCount(fields[2].text);
    if (!used || !total) return std::nullopt;
    return StoreCount{*used, *total};
}

// The field at position i, when it is there and whole.
std::optional<AnswerField> fieldAt(const std::vector<AnswerField>& fields, std::size_t i) {
    if (i >= fields.size() || !fields[i].complete) return std::nullopt;
    return fields[i];
}

// The text between the colon and the first comma after it, unchanged (a blank the handset
// puts after the colon stays: the program shows the index as written).
std::optional<std::string> indexField(std::string_view line) {
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto comma = line.find(',', colon + 1);
    if (comma == std::string_view::npos) return std::nullopt;
    return std::string(line.substr(colon + 1, comma - colon - 1));
}

bool isListStatus(std::string_view word) {
    static constexpr std::array<std::string_view, 5> kWords = {
        "REC UNREAD", "REC READ", "ALL", "STO UNSENT", "STO SENT"};
    for (auto known : kWords)
        if (word == known) return true;
    return false;
}

// "hh:mm:ss+zz" -> "hh:mm": up to the second colon, else up to the first character that is
// neither digit nor colon.
std::string hoursAndMinutes(std::string_view time) {
    auto firstColon = time.find(':');
    if (firstColon != std::string_view::npos) {
        auto secondColon = time.find(':', firstColon + 1);
        if (secondColon != std::string_view::npos) return std::string(time.substr(0, secondColon));
    }
    std::size_t end = 0;
    while (end < time.size() && (std::isdigit(static_cast<unsigned char>(time[end])) || time[end] == ':'))
        ++end;
    return std::string(time.substr(0, end));
}

// Drops the zone: cut at the first non-digit after the last colon.
std::string_view withoutZone(std::string_view stamp) {
    auto lastColon = stamp.rfind(':');
    if (lastColon == std::string_view::npos) return stamp;
    std::size_t end = lastColon + 1;
    while (end < stamp.size() && std::isdigit(static_cast<unsigned char>(stamp[end]))) ++end;
    return stamp.substr(0, end);
}

constexpr std::size_t kMaxStampPart = 19;
// TP-UDHI: the user data begin with a header (TS 23.040, first octet of the message).
constexpr int kUserDataHeaderFlag = 0x40;

}  // namespace

std::optional<StoreCount> parseCpbsLine(std::string_view line) {
    if (!startsWithNoCase(line, "+CPBS:")) return std::nullopt;
    return storeCounts(line);
}

std::optional<StoreCount> parseCpmsLine(std::string_view line) {
    if (!startsWithNoCase(line, "+CPMS:")) return std::nullopt;
    return storeCounts(line);
}

std::optional<CpbrEntry> parseCpbrLine(std::string_view line) {
    if (!startsWithNoCase(line, "+CPBR:")) return std::nullopt;
    auto index = indexField(line);
    if (!index) return std::nullopt;
    auto fields = answerFields(line);  // index, number, type, name
    auto number = fieldAt(fields, 1);
    auto name = fieldAt(fields, 3);
    if (!number || !name) return std::nullopt;
    return CpbrEntry{*index, std::string(number->text), std::string(name->text)};
}

bool isCmglLine(std::string_view line) { return line.starts_with("+CMGL:"); }

std::optional<CmglHeader> parseCmglLine(std::string_view line) {
    if (!isCmglLine(line)) return std::nullopt;
    auto index = indexField(line);
    if (!index) return std::nullopt;
    CmglHeader header;
    header.index = *index;
    auto fields = answerFields(line);  // index, status, number, name, stamp, type, length
    auto status = fieldAt(fields, 1);
    if (!status || !isListStatus(status->text)) return header;
    header.knownStatus = true;
    header.status = std::string(status->text);
    auto number = fieldAt(fields, 2);
    if (!number) return header;
    header.hasNumber = true;
    header.number = std::string(number->text);
    // A stored message leaves the stamp field empty and unquoted (or leaves it out).
    auto stamp = fieldAt(fields, 4);
    if (!stamp || !stamp->quoted || !fieldAt(fields, 3)) return header;
    header.hasStamp = true;
    auto comma = stamp->text.find(',');
    if (comma == std::string_view::npos) {
        header.date = hoursAndMinutes(stamp->text);  // no date part to split off: keep it whole
    } else {
        header.date = std::string(stamp->text.substr(0, comma));
        header.time = hoursAndMinutes(stamp->text.substr(comma + 1));
    }
    return header;
}

bool isCmtLine(std::string_view line) { return line.starts_with("+CMT:"); }

CmtHeader parseCmtLine(std::string_view line) {
    CmtHeader header;
    if (!isCmtLine(line)) return header;
    auto fields = answerFields(line);  // number, name, stamp, type, first octet, ...
    auto number = fieldAt(fields, 0);
    if (!number) return header;
    header.number = std::string(number->text);
    auto stamp = fieldAt(fields, 2);
    if (!fieldAt(fields, 1) || !stamp) return header;
    std::string_view cut = withoutZone(stamp->text);
    auto comma = cut.find(',');
    if (comma == std::string_view::npos) {
        header.stamp = std::string(cut.substr(0, 2 * kMaxStampPart + 1));
    } else {
        header.stamp = std::string(cut.substr(0, std::min(comma, kMaxStampPart))) + " " +
                       std::string(cut.substr(comma + 1, kMaxStampPart));
    }
    if (auto firstOctet = fieldAt(fields, 4)) {
        auto value = leadingCount(firstOctet->text);
        if (value) header.userDataHeader = (*value & kUserDataHeaderFlag) != 0;
    }
    return header;
}

std::optional<std::string> parseGetverLine(std::string_view line) {
    if (!startsWithNoCase(line, "*GETVER:")) return std::nullopt;
    std::string_view version = line.substr(8);
    while (!version.empty() && version.front() == ' ') version.remove_prefix(1);
    return std::string(version);
}

bool modelAccepted(std::string_view version, std::string_view prefixList) {
    while (!prefixList.empty()) {
        auto end = prefixList.find_first_of("\r\n");
        std::string_view prefix = prefixList.substr(0, end);
        if (!prefix.empty() && version.starts_with(prefix)) return true;
        if (end == std::string_view::npos) break;
        prefixList.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace ravhelm::simcard
