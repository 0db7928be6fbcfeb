// SimAnswers.cpp - readers of the SIM, SMS and version answer lines.
#include "simcard/SimAnswers.h"

#include <array>
#include <cctype>

namespace ravhelm::simcard {
namespace {

bool startsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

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

// The counts after the first and the second comma of a store-status line.
std::optional<StoreCount> storeCounts(std::string_view line) {
    auto first = line.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    auto second = line.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    auto used = leadingCount(line.substr(first + 1));
    auto total = leadingCount(line.substr(second + 1));
    if (!used || !total) return std::nullopt;
    return StoreCount{*used, *total};
}

// Walks the quoted fields of a line from left to right.
class QuotedFields {
public:
    QuotedFields(std::string_view line, std::size_t from) : m_line(line), m_pos(from) {}
    std::optional<std::string_view> next() {
        auto open = m_line.find('"', m_pos);
        if (open == std::string_view::npos) return std::nullopt;
        auto close = m_line.find('"', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        m_pos = close + 1;
        return m_line.substr(open + 1, close - open - 1);
    }

private:
    std::string_view m_line;
    std::size_t m_pos;
};

// The text between the colon and the first comma after it, unchanged.
struct IndexField {
    std::string index;
    std::size_t rest = 0;  // position after the comma
};
std::optional<IndexField> indexField(std::string_view line) {
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto comma = line.find(',', colon + 1);
    if (comma == std::string_view::npos) return std::nullopt;
    return IndexField{std::string(line.substr(colon + 1, comma - colon - 1)), comma + 1};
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
    QuotedFields fields(line, index->rest);
    auto number = fields.next();
    if (!number) return std::nullopt;
    auto name = fields.next();  // the type field between them carries no quotes
    if (!name) return std::nullopt;
    return CpbrEntry{index->index, std::string(*number), std::string(*name)};
}

bool isCmglLine(std::string_view line) { return line.starts_with("+CMGL:"); }

std::optional<CmglHeader> parseCmglLine(std::string_view line) {
    if (!isCmglLine(line)) return std::nullopt;
    auto index = indexField(line);
    if (!index) return std::nullopt;
    CmglHeader header;
    header.index = index->index;
    QuotedFields fields(line, index->rest);
    auto status = fields.next();
    if (!status || !isListStatus(*status)) return header;
    header.knownStatus = true;
    header.status = std::string(*status);
    auto number = fields.next();
    if (!number) return header;
    header.hasNumber = true;
    header.numberHex = std::string(*number);
    if (!fields.next()) return header;  // the name field; a stored message ends here
    auto stamp = fields.next();
    if (!stamp) return header;
    header.hasStamp = true;
    auto comma = stamp->find(',');
    if (comma == std::string_view::npos) {
        header.date = hoursAndMinutes(*stamp);  // no date part to split off: keep it whole
    } else {
        header.date = std::string(stamp->substr(0, comma));
        header.time = hoursAndMinutes(stamp->substr(comma + 1));
    }
    return header;
}

bool isCmtLine(std::string_view line) { return line.starts_with("+CMT:"); }

CmtHeader parseCmtLine(std::string_view line) {
    CmtHeader header;
    if (!isCmtLine(line)) return header;
    QuotedFields fields(line, 5);
    auto number = fields.next();
    if (!number) return header;
    header.numberHex = std::string(*number);
    if (!fields.next()) return header;  // the name field
    auto stamp = fields.next();
    if (!stamp) return header;
    std::string_view cut = withoutZone(*stamp);
    auto comma = cut.find(',');
    if (comma == std::string_view::npos) {
        header.stamp = std::string(cut.substr(0, 2 * kMaxStampPart + 1));
    } else {
        header.stamp = std::string(cut.substr(0, std::min(comma, kMaxStampPart))) + " " +
                       std::string(cut.substr(comma + 1, kMaxStampPart));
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
