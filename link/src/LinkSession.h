// LinkSession.h - CLinkSession: the one object of the communication thread. Holds the port,
// the receive buffer, the link state and the request in progress, and gives the waits with
// which every operation awaits the handset's answers.
//
// A reply that comes after its command has timed out must never be taken as the answer of
// the next command. The session counts the commands written whose final result line ("OK" or
// an error line) has not come yet; before it writes the next command it first waits (at most
// kLateReplyWaitMs) for those owed results and throws them away, then drops any complete
// lines still unread. A retry of the heartbeat probe and a heartbeat inside a long wait skip
// this, since any "OK" there proves the handset alive.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "IndicationList.h"
#include "LinkNotifier.h"
#include "ReceiveBuffer.h"
#include "SerialPort.h"

namespace ravhelm {

// An answer line and its class; code 50 and no line when none came.
struct Response {
    std::optional<std::string> line;
    int code = 50;
};

enum class LinkState { Connected = 1, Closed = 2 };

constexpr uint16_t kIdleCommand = 0xFFFF;
constexpr int kWriteDeadlineMs = 2000;
constexpr int kAnswerWaitMs = 6000;
constexpr int kProbeWaitMs = 1200;
constexpr int kLateReplyWaitMs = 3000;
constexpr int kLinkCheckEveryMs = 10000;
// The whole answer of one command (every line up to its final one) comes within this, however
// many other lines a chatty device sends meanwhile.
constexpr int kWholeAnswerMs = 60000;
// A raw answer still coming once its wait is over ends at the first silence this long. A
// handset sending its answer leaves no such gap (about 5,700 bytes of a 115,200-baud line);
// an answer that ends with "OK" never waits for it.
constexpr int kRawQuietMs = 500;
// No raw answer (a listing, the free size) is kept beyond this many bytes: a handset that
// streams without end fails the request instead of filling the disk and the memory.
constexpr size_t kMaxRawAnswerBytes = 4u << 20;
// The lines of one plain request's answer that are passed on before its final line: past
// this the request ends as unanswered, however fast the lines come.
constexpr size_t kMaxPlainAnswerBytes = 1u << 20;

// What a heartbeat inside a long wait saw in its window.
enum class ProbeSign { Answered, Talking, Silent, HungUp };

class CLinkSession {
public:
    using Clock = std::chrono::steady_clock;

    // abortFd: readable once the library gives up waiting for the thread (every wait ends).
    CLinkSession(const LinkNotifier& notifier, int abortFd);
    ~CLinkSession();
    CLinkSession(const CLinkSession&) = delete;
    CLinkSession& operator=(const CLinkSession&) = delete;

    // ---- port and link state
    CSerialPort& port() { return m_port; }
    bool openPort(const std::string& path);
    void closePort();  // also forgets owed answers
    LinkState linkState() const { return m_linkState; }
    void setLinkState(LinkState state) { m_linkState = state; }
    bool connected() const { return m_linkState == LinkState::Connected; }
    bool aborted() const;

    // ---- receive side
    std::optional<std::string> NextLine();
    std::optional<std::string> PollLine();
    std::optional<std::string> WaitLine(int ms);
    // Reads until the bytes end with "OK" CR LF, or until ms have passed and the line has then
    // been quiet for kRawQuietMs: an answer still coming after ms (a long listing on a
    // 115,200-baud line) is read on, and an answer longer than the buffer is kept whole. No
    // answer is read for longer than the whole-answer bound.
    // False when the answer was cut at its byte or time bound (it is then incomplete, and what
    // the handset still sends is purged).
    bool ReadRawAnswer(int ms);
    std::string TakeRawAnswer();  // everything ReadRawAnswer gathered; the buffer is emptied
    bool WaitExactLine(const std::string& text, int ms);
    Response ReadResponse(int ms);
    // The next line of the last command's answer: ReadResponse(6,000 ms), and no line at all
    // once the whole answer has taken longer than its bound since the command was written.
    Response ReadAnswerLine();
    Response ReadProbeResponse();
    // The heartbeat probe inside a long wait, its command already written: its own "OK" (the
    // first line, when nothing else came) is taken; lines of an answer still coming are kept
    // for the reader that waits for them, and count as a sign of life, as does any byte.
    ProbeSign AwaitProbeInsideWait(int ms);
    // True when "OK" ends the last command's answer; an error line, silence or an answer
    // past its bound gives false.
    bool WaitOk();
    void setWholeAnswerBoundMs(int ms) { m_wholeAnswerMs = ms; }  // tests shorten it
    int wholeAnswerBoundMs() const { return m_wholeAnswerMs; }
    // Tests shorten it; it must stay above the probe's own 1,200 ms wait.
    void setLinkCheckEveryMs(int ms) { m_linkCheckEveryMs = ms; }
    void ResetReceiveBuffer() { m_buffer.reset(); }
    bool ErrorSeen() const { return m_buffer.errorSeen(); }
    void SetErrorSeen(bool seen) { m_buffer.setErrorSeen(seen); }
    // Waits up to ms for bytes and appends them. Answers the bytes read, 0 for none, -1 for
    // a closed or failing port (after sleeping up to 100 ms of the wait, so nobody spins).
    int ReadIntoBuffer(int ms);

    // ---- send side
    enum class Settle { OwedAnswers, None };
    // Writes one command line. With Settle::OwedAnswers the answers owed to earlier commands
    // are awaited and dropped first (see the top of this file).
    bool WriteCommand(const std::string& line, int ms = kWriteDeadlineMs,
                      Settle settle = Settle::OwedAnswers);
    // Raw bytes, no answer counted (the SMS text after its prompt).
    bool WriteWithDeadline(const char* bytes, size_t count, int ms);
    // "AT" + CommandWord(code) + CR within 2,000 ms.
    bool SendAtWord(int code, Settle settle = Settle::OwedAnswers);
    // Purges the port both ways and the receive buffer; nothing is owed afterwards.
    void PurgeAll();
    int owedAnswers() const { return m_owedAnswers; }
    // The command line written last (unsolicited codes that answer it are kept).
    const std::string& lastCommand() const { return m_lastCommand; }

    // ---- the handset's transfer state
    // A transfer ("*STARTDL"/"*STARTUL") that was opened and not yet closed by an answered
    // "*END": the handset holds it across a reconnect, so the next transfer closes it first.
    bool transferOpen() const { return m_transferOpen; }
    void setTransferOpen(bool open) { m_transferOpen = open; }

    // ---- request in progress
    uint16_t commandId() const { return m_commandId; }
    bool busy() const { return m_busy; }
    bool multiRequest() const { return m_multiRequest; }
    void setMultiRequest(bool on) { m_multiRequest = on; }
    IndicationList& indications() { return m_indications; }
    void BeginRequest(uint16_t id);
    void SetIdle();
    void ArmTimeout(int ms);
    void TouchActivity();
    bool IsTimedOut() const;
    int msUntilTimeout() const;
    // Counts a line passed on to the request in progress; false once the request's answer has
    // gone past its byte bound.
    bool CountAnswerLine(size_t bytes);
    void setRequestBoundMs(int ms) { m_requestBoundMs = ms; }  // tests shorten it

    // ---- reports
    void PostResult(int status, int error, const std::string& text = {}) const;
    void PostProgress(int status, int error, long long done, long long total) const;
    void PostLinkLost() const;
    void SetText(const char* text) const;
    void SetText(const std::string& text) const { SetText(text.c_str()); }

private:
    void dropOwedAnswers(int ms);
    bool rawAnswerEndsWithOk() const;
    int waitReadable(int ms);

    const LinkNotifier& m_notifier;
    int m_abortFd;
    CSerialPort m_port;
    ReceiveBuffer m_buffer;
    std::string m_rawSpill;  // a raw answer's bytes that no longer fitted the buffer
    std::deque<std::string> m_heldLines;  // lines a heartbeat read ahead of their reader
    LinkState m_linkState = LinkState::Closed;
    int m_owedAnswers = 0;
    Clock::time_point m_commandWritten = Clock::now();
    std::string m_lastCommand;
    int m_wholeAnswerMs = kWholeAnswerMs;
    int m_linkCheckEveryMs = kLinkCheckEveryMs;
    bool m_transferOpen = false;

    uint16_t m_commandId = kIdleCommand;
    bool m_busy = false;
    bool m_multiRequest = false;
    IndicationList m_indications;
    int m_timeoutMs = kAnswerWaitMs;
    Clock::time_point m_lastActivity = Clock::now();
    Clock::time_point m_requestStarted = Clock::now();
    int m_requestBoundMs = kWholeAnswerMs;
    size_t m_answerBytes = 0;
};

// Milliseconds since t (never negative).
inline long long msSince(CLinkSession::Clock::time_point t) {
    auto elapsed = CLinkSession::Clock::now() - t;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

}  // namespace ravhelm
