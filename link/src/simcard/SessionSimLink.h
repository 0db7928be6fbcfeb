// SessionSimLink.h - the SIM and SMS handlers' view of the communication thread's session.
#pragma once

#include <chrono>
#include <cstddef>

#include "simcard/SimLink.h"

namespace ravhelm {
class CLinkSession;
}

namespace ravhelm::simcard {

// The handlers wait line by line, and every line restarts their wait. The whole answer of each
// command is bounded here, in time (the session's whole-answer bound since the command was
// written) and in bytes, however many lines that end nothing a chatty or runaway handset sends.
// An answer past its bound gives no more lines, and the request that ran into it writes no
// further command: it ends in its failure, as after a handset that went silent.
class SessionSimLink : public SimLink {
public:
    explicit SessionSimLink(CLinkSession& session);

    bool write(std::string_view command, int deadlineMs) override;
    bool writeBody(std::string_view bytes, int deadlineMs) override;
    std::optional<AnswerLine> readAnswer(int waitMs) override;
    void notify(const std::string& text) override;
    void postResult(int status) override;
    void postTextUnanswered() override;
    void postProgress(int done, int total) override;
    bool linkUp() const override;
    void dropHandset() override;

private:
    using Clock = std::chrono::steady_clock;

    long long answerMsLeft() const;

    CLinkSession& m_session;
    Clock::time_point m_answerStarted;
    size_t m_answerBytes = 0;
    bool m_pastBound = false;
};

}  // namespace ravhelm::simcard
