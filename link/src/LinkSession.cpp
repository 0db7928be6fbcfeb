// LinkSession.cpp - waits, writes and request state of CLinkSession.
#include "LinkSession.h"

#include <poll.h>

#include <algorithm>
#include <thread>

#include "HandsetDiscovery.h"
#include "ResponseCode.h"
#include "UnsolicitedFilter.h"

namespace ravhelm {

CLinkSession::CLinkSession(const LinkNotifier& notifier, int abortFd)
    : m_notifier(notifier), m_abortFd(abortFd) {}

CLinkSession::~CLinkSession() { closePort(); }

// Whatever the previous port left behind is cleared before the new one opens. Otherwise an old
// line could pass for an answer from this device, or an old owed answer could make the first
// command wait for nothing.
bool CLinkSession::openPort(const std::string& path) {
    m_owedAnswers = 0;
    m_buffer.reset();
    m_heldLines.clear();
    return m_port.Open(path);
}

void CLinkSession::closePort() {
    m_port.Close();
    m_owedAnswers = 0;
    m_heldLines.clear();
}

bool CLinkSession::aborted() const {
    if (m_abortFd < 0) return false;
    // A zero time-out only looks. The byte or hang-up on the descriptor is not consumed, so later
    // waits see the abort too.
    pollfd p{m_abortFd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// ---------------------------------------------------------------- receive side

std::optional<std::string> CLinkSession::NextLine() {
    // Held lines are older than anything in the buffer, so they go first. They passed the filter
    // and the owed count when AwaitProbeInsideWait took them, and must not be counted again.
    if (!m_heldLines.empty()) {
        std::string held = std::move(m_heldLines.front());
        m_heldLines.pop_front();
        return held;
    }
    std::optional<std::string> line = m_buffer.nextLine([this](const std::string& l) {
        bool taken = FilterUnsolicited(*this, l);
        if (taken && unsolicitedLineDue()) m_buffer.takeNextLineAsItComes();
        return taken;
    });
    // Each final result settles one written command. The check for zero keeps the count from going
    // negative when a final line comes that no command is owed.
    if (line && m_owedAnswers > 0 && isFinalResult(classifyLine(*line))) --m_owedAnswers;
    return line;
}

// Returns 1 when bytes can be read, 0 on time-out or abort, and -1 when the port is closed or hung
// up.
int CLinkSession::waitReadable(int ms) {
    ms = std::max(0, ms);
    if (!m_port.isOpen()) {
        // Nothing to wait on; sleep a little of the wait (or until abort) and report failure.
        pollfd p{m_abortFd, POLLIN, 0};
        ::poll(&p, m_abortFd >= 0 ? 1 : 0, std::min(ms, 100));
        return -1;
    }
    pollfd fds[2] = {{m_port.Handle(), POLLIN, 0}, {m_abortFd, POLLIN, 0}};
    int n = ::poll(fds, m_abortFd >= 0 ? 2 : 1, ms);
    if (n <= 0) return 0;
    // Tested before the hang-up flags, so bytes that a vanished device left behind are still read.
    if (fds[0].revents & POLLIN) return 1;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // A device that hung up stays "ready" forever: pace the caller instead of spinning.
        pollfd p{m_abortFd, POLLIN, 0};
        ::poll(&p, m_abortFd >= 0 ? 1 : 0, std::min(ms, 100));
        return -1;
    }
    return 0;  // abort
}

int CLinkSession::ReadIntoBuffer(int ms) {
    int ready = waitReadable(ms);
    if (ready <= 0) return ready;
    int room = m_buffer.readRoom();
    if (room <= 0) return 0;
    long got = m_port.Read(m_buffer.writePosition(), static_cast<size_t>(room));
    if (got > 0) m_buffer.commit(static_cast<int>(got));
    return static_cast<int>(got);
}

std::optional<std::string> CLinkSession::PollLine() {
    if (auto line = NextLine()) return line;
    if (ReadIntoBuffer(0) > 0) return NextLine();
    return std::nullopt;
}

// Waits up to ms for a line, sleeping until the deadline or the next link check, whichever is
// nearer. With checks 10,000 ms apart and ms at 25,000, a silent handset is probed after about 10
// and 20 seconds, and the wait ends at 25.
std::optional<std::string> CLinkSession::WaitLine(int ms) {
    if (auto line = NextLine()) return line;
    const auto start = Clock::now();
    long long nextCheck = m_linkCheckEveryMs;
    for (;;) {
        if (aborted()) return std::nullopt;
        long long elapsed = msSince(start);
        if (elapsed >= ms) return std::nullopt;
        int wait = static_cast<int>(std::min<long long>(ms - elapsed, nextCheck - elapsed));
        if (ReadIntoBuffer(std::max(wait, 0)) > 0) {
            if (auto line = NextLine()) return line;
            continue;
        }
        if (msSince(start) >= nextCheck) {
            // A long silence: make sure the handset is still there.
            nextCheck += m_linkCheckEveryMs;
            CheckLink(*this, LinkCheckPlace::InsideWait);
            // CheckLink closes a link that is lost. It also does nothing for a session that is not
            // connected yet, so a wait during the port scan ends here at the first check.
            if (!connected()) return std::nullopt;
            // Lines of the answer that came in the check's window wait for us.
            if (auto line = NextLine()) return line;
        }
    }
}

bool CLinkSession::rawAnswerEndsWithOk() const {
    if (m_buffer.fill() >= 4 || m_rawSpill.empty()) return m_buffer.endsWithOk();
    // The closing "OK" may be split by a spill. If the spill ends in "O" and the buffer holds "K",
    // CR and LF, the last four spilled bytes are joined with the buffer so that the ending is
    // still found.
    std::string tail = m_rawSpill.substr(m_rawSpill.size() - std::min<size_t>(4, m_rawSpill.size())) +
                       m_buffer.unreadText();
    return tail.size() >= 4 && tail.compare(tail.size() - 4, 4, "OK\r\n") == 0;
}

// Gathers an answer as plain bytes for TakeRawAnswer. It ends at a closing "OK" line, on abort, or
// once ms has passed and the line is quiet, and all of these answer true, even with nothing
// received. False means that the time or size bound was passed and the bytes were thrown away.
bool CLinkSession::ReadRawAnswer(int ms) {
    m_rawSpill.clear();
    if (m_buffer.hasCompleteLine() || !m_heldLines.empty()) return true;
    const auto start = Clock::now();
    while (!rawAnswerEndsWithOk() && !aborted()) {
        if (m_buffer.readRoom() <= 0) {
            // A listing longer than the receive buffer: keep what came and read on.
            m_rawSpill += m_buffer.unreadText();
            m_buffer.reset();
        }
        long long elapsed = msSince(start);
        if (elapsed >= m_wholeAnswerMs ||
            m_rawSpill.size() + static_cast<size_t>(m_buffer.unreadCount()) > kMaxRawAnswerBytes) {
            // A device that never stops talking: what it still sends belongs to no one.
            PurgeAll();
            m_rawSpill.clear();
            return false;
        }
        // Before ms: wait for bytes. After it: go on only while they keep coming; a quiet
        // line (kRawQuietMs without a byte) ends the answer.
        int wait = elapsed < ms ? static_cast<int>(ms - elapsed) : kRawQuietMs;
        // Ends only after a read that was given the whole quiet window.
        if (ReadIntoBuffer(wait) <= 0 && elapsed >= ms) break;
    }
    // The last read comes after the size test inside the loop, so the total is tested once more.
    if (m_rawSpill.size() + static_cast<size_t>(m_buffer.unreadCount()) > kMaxRawAnswerBytes) {
        PurgeAll();
        m_rawSpill.clear();
        return false;
    }
    return true;
}

std::string CLinkSession::TakeRawAnswer() {
    std::string held;
    for (const std::string& line : m_heldLines) held += line + "\r\n";
    m_heldLines.clear();
    // Held lines, spill, then buffer is the order of arrival. The held lines lost their line ends
    // when they were split, so those were put back above.
    std::string text = held + std::move(m_rawSpill) + m_buffer.unreadText();
    m_rawSpill.clear();
    // The raw answer holds the command's final line (or nothing more will be taken from it).
    if (!text.empty()) m_owedAnswers = 0;
    m_buffer.reset();
    return text;
}

// All lines share the one window of ms. Lines that differ are dropped, and an error line does not
// end the wait early.
bool CLinkSession::WaitExactLine(const std::string& text, int ms) {
    const auto start = Clock::now();
    for (;;) {
        long long left = ms - msSince(start);
        if (left <= 0) return false;
        std::optional<std::string> line = WaitLine(static_cast<int>(left));
        if (!line) return false;
        if (*line == text) return true;
    }
}

Response CLinkSession::ReadResponse(int ms) {
    Response response;
    response.line = WaitLine(ms);
    if (!response.line) {
        m_port.ClearErrors();
        return response;
    }
    response.code = classifyLine(*response.line);
    return response;
}

// Two limits apply: kAnswerWaitMs for this line and m_wholeAnswerMs since the command was written.
// A handset that keeps sending lines thus cannot hold a caller's loop open for good; once the time
// is used up, an empty response comes back.
Response CLinkSession::ReadAnswerLine() {
    long long left = m_wholeAnswerMs - msSince(m_commandWritten);
    if (left <= 0) return {};
    return ReadResponse(static_cast<int>(std::min<long long>(kAnswerWaitMs, left)));
}

Response CLinkSession::ReadProbeResponse() {
    Response response;
    response.line = WaitLine(kProbeWaitMs);
    if (response.line) response.code = classifyLine(*response.line);
    return response;
}

ProbeSign CLinkSession::AwaitProbeInsideWait(int ms) {
    const auto start = Clock::now();
    for (;;) {
        if (std::optional<std::string> line = NextLine()) {
            if (startsWithNoCase(*line, "AT*CONNECT")) continue;  // echo still on
            if (classifyLine(*line) == kAnswerOk) return ProbeSign::Answered;
            // The line belongs to the reader whose wait was interrupted, so it is kept for
            // NextLine to hand out again.
            m_heldLines.push_back(std::move(*line));
            return ProbeSign::Talking;
        }
        long long left = ms - msSince(start);
        // An unfinished line in the buffer also counts as a sign of life.
        if (left <= 0 || aborted()) return m_buffer.unreadCount() > 0 ? ProbeSign::Talking : ProbeSign::Silent;
        if (ReadIntoBuffer(static_cast<int>(left)) < 0) return ProbeSign::HungUp;
    }
}

// Lines that are neither "OK" nor an error are read and dropped. The loop ends because
// ReadAnswerLine runs out of time.
bool CLinkSession::WaitOk() {
    for (;;) {
        Response r = ReadAnswerLine();
        if (!r.line) return false;
        if (r.code == kAnswerOk) return true;
        if (r.code == kAnswerError || r.code == kAnswerCmeError) return false;
    }
}

// ---------------------------------------------------------------- send side

bool CLinkSession::WriteWithDeadline(const char* bytes, size_t count, int ms) {
    if (bytes == nullptr || count == 0) return false;
    const auto start = Clock::now();
    size_t done = 0;
    while (done < count) {
        long put = m_port.Write(bytes + done, count - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        // The deadline is looked at when a write took nothing, so a port that keeps accepting
        // bytes may run past ms. After a false answer, part of the bytes may already have gone
        // out.
        long long left = ms - msSince(start);
        if (left <= 0 || aborted()) return false;
        if (put < 0 || !m_port.isOpen()) {
            // A closed or failing port keeps failing until the deadline.
            pollfd p{m_abortFd, POLLIN, 0};
            ::poll(&p, m_abortFd >= 0 ? 1 : 0, static_cast<int>(std::min<long long>(left, 100)));
            continue;
        }
        // The output is full. Waiting in slices of at most 100 ms lets the loop notice an abort
        // soon, as this poll does not watch the abort descriptor.
        pollfd p{m_port.Handle(), POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
    return true;
}

// Reads away the answers of earlier commands, so that a late "OK" is not taken for the reply to
// the next one. NextLine lowers the count as the final lines pass.
void CLinkSession::dropOwedAnswers(int ms) {
    const auto start = Clock::now();
    while (m_owedAnswers > 0) {
        long long left = ms - msSince(start);
        if (left <= 0 || !m_port.isOpen()) break;
        if (!WaitLine(static_cast<int>(left))) break;
    }
    // Answers that did not come in time are given up, so the next command does not wait for them
    // again. The loop below then drops complete lines already received.
    m_owedAnswers = 0;
    while (NextLine()) {
    }
}

bool CLinkSession::WriteCommand(const std::string& line, int ms, Settle settle) {
    if (settle == Settle::OwedAnswers) dropOwedAnswers(kLateReplyWaitMs);
    if (!WriteWithDeadline(line.data(), line.size(), ms)) return false;
    // Counted after the whole line went out, since a command that was not fully written is owed no
    // answer. The time taken next starts the window that ReadAnswerLine measures.
    ++m_owedAnswers;
    m_commandWritten = Clock::now();
    m_lastCommand = line;
    return true;
}

bool CLinkSession::SendAtWord(int code, Settle settle) {
    return WriteCommand("AT" + CommandWord(code) + "\r", kWriteDeadlineMs, settle);
}

// Port, buffer, held lines and count are cleared together. A count left standing would make the
// next settling write wait for answers that were just discarded.
void CLinkSession::PurgeAll() {
    m_port.Purge();
    m_buffer.reset();
    m_heldLines.clear();
    m_owedAnswers = 0;
}

// ---------------------------------------------------------------- request in progress

void CLinkSession::BeginRequest(uint16_t id) {
    m_commandId = id;
    m_busy = true;
    // Stays fixed for the whole request, while ArmTimeout and TouchActivity move only the time of
    // last activity. IsTimedOut needs both.
    m_requestStarted = Clock::now();
    m_answerBytes = 0;
    ArmTimeout(kAnswerWaitMs);
}

void CLinkSession::SetIdle() {
    m_commandId = kIdleCommand;
    m_busy = false;
}

void CLinkSession::ArmTimeout(int ms) {
    m_timeoutMs = ms;
    m_lastActivity = Clock::now();
}

void CLinkSession::TouchActivity() { m_lastActivity = Clock::now(); }

// Each line of the answer restarts the wait for the next one, but never beyond the bound of
// the whole answer since the request began.
bool CLinkSession::IsTimedOut() const {
    return msSince(m_lastActivity) > m_timeoutMs || msSince(m_requestStarted) > m_requestBoundMs;
}

int CLinkSession::msUntilTimeout() const {
    // The nearer limit wins: with 4,000 ms left for the next line and 2,500 ms for the whole
    // request, the answer is 2,500. A limit already passed gives 0, not a negative wait.
    long long left = std::min<long long>(m_timeoutMs - msSince(m_lastActivity),
                                         m_requestBoundMs - msSince(m_requestStarted));
    return static_cast<int>(std::max<long long>(0, left));
}

bool CLinkSession::CountAnswerLine(size_t bytes) {
    // The line that crosses the limit is added too, so later calls stay false until BeginRequest
    // resets the sum.
    m_answerBytes += bytes;
    return m_answerBytes <= kMaxPlainAnswerBytes;
}

// ---------------------------------------------------------------- reports

void CLinkSession::PostResult(int status, int error, const std::string& text) const {
    // The id is read at the moment of posting, so reports on a request must go out before SetIdle.
    m_notifier.postResult(m_commandId, status, error, text);
}

void CLinkSession::PostProgress(int status, int error, long long done, long long total) const {
    m_notifier.postProgress(m_commandId, status, error, done, total);
}

void CLinkSession::PostLinkLost() const { m_notifier.postLinkLost(m_commandId); }

void CLinkSession::SetText(const char* text) const { m_notifier.setText(text); }

}  // namespace ravhelm
