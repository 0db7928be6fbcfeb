// UnsolicitedFilter.cpp - the new-SMS report: a "+CMT:" header and the body line after it are
// taken out of the answer stream and told to the program as "W_IS_A_NEW_SMS", the sender's
// number, the time stamp and the body.
#include "UnsolicitedFilter.h"

#include "LinkSession.h"
#include "simcard/NewSmsFilter.h"

namespace ravhelm {

bool filterUnsolicited(CLinkSession& session, const std::string& line) {
    // Whether a body is due belongs to the communication thread, the one reader of the line.
    thread_local simcard::NewSmsFilter filter;
    std::vector<std::string> texts;
    bool taken = filter.take(line, texts);
    for (const std::string& text : texts) session.SetText(text);
    return taken;
}

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string withoutUnsolicited(CLinkSession& session, const std::string& raw) {
    std::string kept;
    kept.reserve(raw.size());
    size_t at = 0;
    while (at < raw.size()) {
        size_t start = at;
        while (start < raw.size() && isLineEnd(raw[start])) ++start;
        kept.append(raw, at, start - at);
        size_t end = start;
        while (end < raw.size() && !isLineEnd(raw[end])) ++end;
        if (end == raw.size()) {  // an unfinished line stays as it came
            kept.append(raw, start, end - start);
            break;
        }
        // The terminator and one LF after it belong to the line, as in the line splitter.
        size_t next = end + 1;
        if (next < raw.size() && raw[next] == '\n' && raw[end] == '\r') ++next;
        size_t first = start;
        while (first < end && raw[first] == ' ') ++first;
        if (!filterUnsolicited(session, raw.substr(first, end - first))) kept.append(raw, start, next - start);
        at = next;
    }
    return kept;
}

}  // namespace ravhelm
