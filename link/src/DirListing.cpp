// DirListing.cpp - ListDir and QueryFreeSize: commands whose whole raw answer is handed on.
#include <unistd.h>

#include <string_view>

#include "CommandText.h"
#include "ResponseCode.h"
#include "FileTransfer.h"
#include "HandOffFile.h"
#include "LinkRequest.h"
#include "LinkSession.h"
#include "TextConversion.h"
#include "UnsolicitedFilter.h"

namespace ravhelm {
namespace {

// The answer is taken whole when it ends with "OK" CR LF, or once the handset has been quiet
// for this long after the command.
constexpr int kRawAnswerWaitMs = 2000;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The last line of a raw answer that is not a call-progress line ("RING", "NO CARRIER").
std::string_view finalLine(std::string_view text) {
    for (;;) {
        size_t end = text.size();
        while (end > 0 && (isLineEnd(text[end - 1]) || text[end - 1] == ' ')) --end;
        text = text.substr(0, end);
        size_t start = end;
        while (start > 0 && !isLineEnd(text[start - 1])) --start;
        std::string_view line = text.substr(start);
        if (line != "RING" && line != "NO CARRIER") return line;
        text = text.substr(0, start);
    }
}

// A listing is whole when its answer ends with "OK"; an error line, nothing, or an answer that
// stopped short of its "OK" is a failed listing, never a folder's contents.
bool isWholeAnswer(std::string_view text) {
    std::string_view line = finalLine(text);
    return !line.empty() && classifyLine(std::string(line)) == kAnswerOk;
}

}  // namespace

bool ListDir(CLinkSession& session, const std::string& folder) {
    const std::string listFile = appFolder().empty() ? std::string() : appFolder() + "List.temp";
    // An older listing must not pass for this folder's when this one fails.
    if (!listFile.empty()) ::unlink(listFile.c_str());
    // The folder goes on the line as it was handed over, in the ANSI code page.
    if (folder.size() > kMaxListFolder || !isSendableAnsiPath(folder) ||
        !session.WriteCommand("AT*LIST=" + folder + "\r")) {
        session.PostResult(0, 52);
        return false;
    }
    bool bounded = session.ReadRawAnswer(kRawAnswerWaitMs);
    // A new SMS reported meanwhile is told to the program, not taken for a file.
    std::string raw = withoutUnsolicited(session, session.TakeRawAnswer());
    if (!bounded || !isWholeAnswer(raw) || listFile.empty() ||
        !writeWholeFile(listFile, utf8ToGbk(raw))) {
        if (!listFile.empty()) ::unlink(listFile.c_str());
        session.PostResult(0, 52);
        return false;
    }
    return true;
}

bool QueryFreeSize(CLinkSession& session) {
    if (!session.WriteCommand("at*freesize\r")) {
        session.PostResult(0, 52);  // no text: the program keeps its last figure
        return false;
    }
    if (!session.ReadRawAnswer(kRawAnswerWaitMs)) {
        session.PostResult(0, 52);  // no text: the program keeps its last figure
        return false;
    }
    std::string answer = utf8ToGbk(withoutUnsolicited(session, session.TakeRawAnswer()));
    session.SetText("WT_FREE_SIZE" + answer);
    session.SetText("");
    return true;
}

}  // namespace ravhelm
