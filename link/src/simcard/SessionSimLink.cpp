// SessionSimLink.cpp - SimLink over CLinkSession.
#include "simcard/SessionSimLink.h"

#include <algorithm>

#include "LinkSession.h"

namespace ravhelm::simcard {

SessionSimLink::SessionSimLink(CLinkSession& session)
    : m_session(session), m_answerStarted(Clock::now()) {}

bool SessionSimLink::write(std::string_view command, int deadlineMs) {
    if (m_pastBound) return false;
    if (!m_session.WriteCommand(std::string(command), deadlineMs)) return false;
    m_answerStarted = Clock::now();
    m_answerBytes = 0;
    return true;
}

// The SMS text belongs to the answer of "AT+CMGS" that prompted for it.
bool SessionSimLink::writeBody(std::string_view bytes, int deadlineMs) {
    if (m_pastBound) return false;
    return m_session.WriteWithDeadline(bytes.data(), bytes.size(), deadlineMs);
}

long long SessionSimLink::answerMsLeft() const {
    return m_session.wholeAnswerBoundMs() - msSince(m_answerStarted);
}

std::optional<AnswerLine> SessionSimLink::readAnswer(int waitMs) {
    if (m_pastBound) return std::nullopt;
    long long left = answerMsLeft();
    Response response;
    if (left > 0) response = m_session.ReadResponse(static_cast<int>(std::min<long long>(waitMs, left)));
    if (!response.line) {
        // The command's owed answer stays counted: should it still come, the next command's
        // write drops it.
        if (answerMsLeft() <= 0) m_pastBound = true;
        return std::nullopt;
    }
    m_answerBytes += response.line->size();
    if (m_answerBytes > kMaxPlainAnswerBytes) {
        // A handset streaming without end: what it still sends belongs to no request.
        m_pastBound = true;
        m_session.PurgeAll();
        return std::nullopt;
    }
    AnswerClass kind = classifyAnswer(*response.line);
    return AnswerLine{std::move(*response.line), kind};
}

void SessionSimLink::notify(const std::string& text) { m_session.SetText(text); }

void SessionSimLink::postResult(int status) { m_session.PostResult(status, 0); }

void SessionSimLink::postTextUnanswered() {
    constexpr int kTextUnanswered = 55;
    m_session.PostResult(0, kTextUnanswered);
}

void SessionSimLink::postProgress(int done, int total) {
    m_session.PostProgress(2, 0, done, total);
}

bool SessionSimLink::linkUp() const { return m_session.connected(); }

void SessionSimLink::dropHandset() {
    m_session.PostLinkLost();
    m_session.closePort();
    m_session.setLinkState(LinkState::Closed);
}

}  // namespace ravhelm::simcard
