/*
 * Parses the line-based description into sections, which keep their values as text until a caller
 * asks for a number. Lines are trimmed first; a heading opens a section and later pairs go into
 * the last one opened. The first bad line ends the parse.
 */
#include "SampleDescription.h"

#include "TextCodec.h"

#include <sstream>

namespace handset {

namespace {
std::string trim(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}
}  // namespace

std::string SampleSection::get(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

std::optional<int> SampleSection::number(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    try {
        std::size_t used = 0;
        int value = std::stoi(it->second, &used);
        // The whole value must be numeric: "12x" stops after 2 of 3 characters and gives nullopt,
        // like text or an overflow, which throw.
        if (used == it->second.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<std::vector<SampleSection>> parseSampleDescription(const std::string& text, std::string& why) {
    std::vector<SampleSection> sections;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), lineNumber, {}});
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string::npos || sections.empty()) {
            why = "line " + std::to_string(lineNumber) + ": expected [kind] or key = value";
            return std::nullopt;
        }
        // The first "=" splits the line, so a value may contain more. Unescaping follows trimming,
        // which keeps an escaped \t at either end. A repeated key takes the last value.
        sections.back().values[trim(line.substr(0, equals))] = unescapeLine(trim(line.substr(equals + 1)));
    }
    return sections;
}

}  // namespace handset
