// ResponseCode.cpp - ResponsePrefixTable and its two readings.
#include "ResponseCode.h"

#include <array>
#include <cctype>

namespace ravhelm {
namespace {

// Sorts answer lines into classes with one table that is read both ways: classifyLine() goes from
// a line to the code of its row, CommandWord() from a code back to a prefix. Both stop at the
// first match, so row order decides where two rows share a code.
struct PrefixRow {
    std::string_view prefix;
    int code;
};

// Searched from the top: "+CMS ERROR" must sit before "+CME" and after "ERROR".
constexpr std::array<PrefixRow, 17> ResponsePrefixTable{{
    {"OK", kAnswerOk},
    {"ERROR", kAnswerError},
    {"+CMS ERROR", kAnswerError},
    {"+CME", kAnswerCmeError},
    {"*STARTUL", kAnswerStartUl},
    {"*GET", kAnswerGet},
    {"*END", kAnswerEnd},
    {"*STARTDL", kAnswerStartDl},
    {"*PUT", kAnswerPut},
    {"*REMOVE", kAnswerRemove},
    {"*LIST", kAnswerList},
    {"*VOLUME", kAnswerVolume},
    {"*CONNECT", kAnswerConnect},
    {"*DISCONNECT", kAnswerDisconnect},
    {"*FILEINFO", kAnswerFileInfo},
    {"*MKDIR", kAnswerMkdir},
    {"*RMDIR", kAnswerRmdir},
}};

}  // namespace

bool startsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The casts matter: toupper() is undefined for a negative char, which a byte from 0x80 up
        // can be.
        if (std::toupper(static_cast<unsigned char>(line[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

int classifyLine(std::string_view line) {
    for (const PrefixRow& row : ResponsePrefixTable) {
        if (startsWithNoCase(line, row.prefix)) return row.code;
    }
    // An empty line ends here too, since no row has an empty prefix.
    return kUnknownAnswer;
}

std::string CommandWord(int code) {
    for (const PrefixRow& row : ResponsePrefixTable) {
        // Code 1 stands in two rows; the upper one wins, giving "ERROR" and not "+CMS ERROR".
        if (row.code == code) return std::string(row.prefix);
    }
    return {};
}

}  // namespace ravhelm
