// UnsolicitedFilter.cpp - the new-SMS report: a "+CMT:" header and the body line after it are
// taken out of the answer stream and told to the program as "W_IS_A_NEW_SMS", the sender's
// number, the time stamp and the body.
#include "UnsolicitedFilter.h"

#include "LinkSession.h"
#include "simcard/NewSmsFilter.h"

#include <cctype>

namespace ravhelm {

namespace {

// Whether a body is due belongs to the communication thread, the one reader of the line.
simcard::NewSmsFilter& newSmsFilter() {
    thread_local simcard::NewSmsFilter filter;
    return filter;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Result codes a handset sends on its own (TS 27.005, 27.007): registration, message and
// status-report indications, and the vendors' "^" lines ("^RSSI:15", "^BOOT:..."). "RING" and
// "NO CARRIER" the line splitter drops itself.
constexpr std::string_view kUnsolicitedPrefixes[] = {"+CREG:", "+CGREG:", "+CEREG:", "+CMTI:",
                                                     "+CDSI:", "+CDS:",   "+CBMI:",  "+CUSD:",
                                                     "+CIEV:", "+CRING:", "^"};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The command's name as its answer lines start: "AT+CREG?" -> "+CREG".
std::string_view commandName(std::string_view command) {
    if (startsWithNoCase(command, "AT")) command.remove_prefix(2);
    size_t end = command.find_first_of("=?\r\n");
    return command.substr(0, end);
}

}  // namespace

bool isUnsolicitedCode(std::string_view line, std::string_view lastCommand) {
    for (std::string_view prefix : kUnsolicitedPrefixes) {
        if (!startsWithNoCase(line, prefix)) continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return true;  // a "^" line that answers nothing
        std::string_view name = line.substr(0, colon);
        std::string_view asked = commandName(lastCommand);
        return asked.size() != name.size() || !startsWithNoCase(name, upperAscii(asked));
    }
    return false;
}

bool ReportNewSms(CLinkSession& session, const std::string& line) {
    std::vector<std::string> texts;
    bool taken = newSmsFilter().take(line, texts);
    for (const std::string& text : texts) session.SetText(text);
    return taken;
}

bool FilterUnsolicited(CLinkSession& session, const std::string& line) {
    if (ReportNewSms(session, line)) return true;
    return isUnsolicitedCode(line, session.lastCommand());
}

bool unsolicitedLineDue() { return newSmsFilter().lineDue(); }

std::string withoutUnsolicited(CLinkSession& session, const std::string& raw) {
    std::string kept;
    kept.reserve(raw.size());
    size_t at = 0;
    while (at < raw.size()) {
        size_t start = at;
        // A line due to a report (an empty SMS body) is taken as it comes.
        if (!unsolicitedLineDue())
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
        if (!FilterUnsolicited(session, raw.substr(first, end - first))) kept.append(raw, start, next - start);
        at = next;
    }
    return kept;
}

}  // namespace ravhelm
