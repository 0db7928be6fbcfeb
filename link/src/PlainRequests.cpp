// PlainRequests.cpp - send and answer handlers of plain AT requests.
#include "AnswerNumbers.h"
#include "CommandText.h"
#include "LinkSession.h"
#include "RequestDispatcher.h"
#include "ResponseCode.h"

namespace ravhelm {
namespace {

// The command line as it goes out; a line that would carry a control byte inside (and so
// another command) is never written.
bool writePlainText(CLinkSession& session, const std::string& text) {
    if (!isSafeCommandLine(text)) return false;
    return session.WriteCommand(text);
}

bool writeRequestText(CLinkSession& session, const LinkRequest& request) {
    return request.text.size() <= kMaxCommandText && writePlainText(session, request.text);
}

// A command whose one argument is a handset path: the word, a sendable path, the final CR.
bool isPathCommand(const std::string& text, std::string_view word) {
    if (text.size() < word.size() + 2 || !startsWithNoCase(text, word) || text.back() != '\r')
        return false;
    return isSendablePath(std::string_view(text).substr(word.size(), text.size() - word.size() - 1));
}

// The end of an answer read by its own handler: the time-out, "OK", "+CME ERROR:" with its
// number, or "ERROR". False for any other line, which leaves the request as it was.
bool endOnFinalLine(CLinkSession& session, const std::string* line) {
    if (line == nullptr) {
        session.PostResult(0, 53);
    } else if (startsWithNoCase(*line, "OK")) {
        session.PostResult(1, 0, *line);
    } else if (startsWithNoCase(*line, "+CME ERROR:")) {
        session.PostResult(0, AnswerNumber(*line), *line);
    } else if (startsWithNoCase(*line, "ERROR")) {
        session.PostResult(0, 0, *line);
    } else {
        return false;
    }
    session.SetIdle();
    return true;
}

}  // namespace

bool DefaultSend(CLinkSession& session, const LinkRequest& request) {
    if (request.text.empty() || request.text.size() > kMaxCommandText) {
        session.PostResult(0, 51);
        return false;
    }
    if (!writePlainText(session, request.text)) {
        session.PostResult(0, 52);
        return false;
    }
    return true;
}

void DefaultAnswer(CLinkSession& session, const std::string* line) {
    if (line == nullptr) {
        session.PostResult(0, 53);
        session.SetIdle();
        session.setMultiRequest(false);
        return;
    }
    if (startsWithNoCase(*line, "OK")) {
        session.PostResult(1, 0, *line);
        session.SetIdle();
        return;
    }
    bool cms = startsWithNoCase(*line, "+CMS ERROR:");
    if (cms || startsWithNoCase(*line, "+CME ERROR:") || startsWithNoCase(*line, "ERROR")) {
        if (cms) {
            session.SetText("W_SENDSMS_FAIL");
            session.SetText("");
        }
        session.PostResult(0, 0, *line);
        session.SetIdle();
        return;
    }
    session.PostResult(2, 0, *line);
    session.TouchActivity();
}

bool RemoveSend(CLinkSession& session, const LinkRequest& request) {
    if (!isPathCommand(request.text, "AT*REMOVE=") || !writeRequestText(session, request)) {
        session.PostResult(0, 50, request.text);
        return false;
    }
    return true;
}

// Other lines, "+CMS ERROR:" among them, neither end nor restart the wait.
void RemoveAnswer(CLinkSession& session, const std::string* line) { endOnFinalLine(session, line); }

// The file-information request (no export posts it).
bool FileInfoSend(CLinkSession& session, const LinkRequest& request) {
    if (!isPathCommand(request.text, "AT*FILEINFO=") || !writeRequestText(session, request)) {
        session.PostResult(0, 52);
        return false;
    }
    return true;
}

// Each "*FILEINFO:" line is passed on as it comes; the final line ends the request.
void FileInfoAnswer(CLinkSession& session, const std::string* line) {
    if (line && startsWithNoCase(*line, "*FIL")) {
        const size_t colon = line->find(':');
        session.PostResult(2, 0, colon == std::string::npos ? std::string() : line->substr(colon + 1));
        return;
    }
    endOnFinalLine(session, line);
}

}  // namespace ravhelm
