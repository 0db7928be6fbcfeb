// ResponseCode.h - the class of a handset answer line, by its prefix.
#pragma once

#include <string>
#include <string_view>

namespace ravhelm {

// Classes of ResponsePrefixTable; a line that matches no row is kUnknownAnswer.
enum ResponseCode : int {
    kAnswerOk = 0,
    kAnswerError = 1,       // "ERROR", "+CMS ERROR"
    kAnswerCmeError = 2,    // "+CME..."
    kAnswerStartUl = 3,
    kAnswerGet = 4,
    kAnswerEnd = 5,
    kAnswerStartDl = 6,
    kAnswerPut = 7,
    kAnswerRemove = 8,
    kAnswerList = 9,
    kAnswerVolume = 10,
    kAnswerConnect = 11,
    kAnswerDisconnect = 12,
    kAnswerFileInfo = 13,
    kAnswerMkdir = 14,
    kAnswerRmdir = 15,
    kAnswerTableEnd = 16,
    kUnknownAnswer = 50,    // also "no line at all" where a wait gives up
};

// Class of one answer line: the first row of the table whose prefix starts the line,
// compared without regard to letter case.
int classifyLine(std::string_view line);

// True for the lines that end a command: "OK" and the error lines (classes 0, 1, 2).
inline bool isFinalResult(int code) {
    return code == kAnswerOk || code == kAnswerError || code == kAnswerCmeError;
}

// The handset's own command word of a class ("*CONNECT" for 11); empty when no row has it.
std::string CommandWord(int code);

// Case-insensitive "line starts with prefix".
bool startsWithNoCase(std::string_view line, std::string_view prefix);

}  // namespace ravhelm
