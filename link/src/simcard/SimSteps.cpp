// SimSteps.cpp - shared steps and the answer classes of the SIM and SMS handlers.
#include "simcard/SimSteps.h"

#include <cctype>
#include <fcntl.h>
#include <unistd.h>

namespace ravhelm::simcard {
namespace {

// Only the line's letters are raised to upper case, so prefix must be given in upper case or it
// never matches.
bool startsWithNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

AnswerClass classifyAnswer(std::string_view line) {
    if (startsWithNoCase(line, "OK")) return AnswerClass::Ok;
    if (startsWithNoCase(line, "ERROR") || startsWithNoCase(line, "+CMS ERROR") ||
        startsWithNoCase(line, "+CME"))
        return AnswerClass::Error;
    return AnswerClass::Other;
}

bool sendCommand(SimLink& link, std::string_view command) {
    return link.write(command, kWriteDeadlineMs);
}

// The wait applies to each line, not to the whole answer, so every skipped line starts a new one.
bool waitOk(SimLink& link) {
    for (;;) {
        auto answer = link.readAnswer(kAnswerWaitMs);
        if (!answer || answer->kind == AnswerClass::Error) return false;
        if (answer->kind == AnswerClass::Ok) return true;
    }
}

// A failed write returns false at once, without waiting for an answer.
bool commandAnsweredOk(SimLink& link, std::string_view command) {
    return sendCommand(link, command) && waitOk(link);
}

HandoffFile::HandoffFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    m_file = ::fdopen(fd, "wb");
    // Once fdopen succeeds the stream owns fd and fclose releases it; only after a failure must fd
    // be closed here.
    if (!m_file) ::close(fd);
}

HandoffFile::~HandoffFile() { close(); }

void HandoffFile::write(std::string_view text) {
    // A file that never opened drops its text without setting m_failed, so close() would still
    // return true; a caller that needs the outcome checks isOpen() first.
    if (!m_file || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) m_failed = true;
}

bool HandoffFile::close() {
    if (!m_file) return !m_failed;
    // Buffered text may reach the disk only here, so a full disk can first show now. Clearing
    // m_file lets the destructor call close() again harmlessly.
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

}  // namespace ravhelm::simcard
