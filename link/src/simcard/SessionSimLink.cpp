// SessionSimLink.cpp - SimLink over CLinkSession.
#include "simcard/SessionSimLink.h"

#include "LinkSession.h"
#include "ResponseCode.h"

namespace ravhelm::simcard {

bool SessionSimLink::write(std::string_view command, int deadlineMs) {
    return m_session.WriteCommand(std::string(command), deadlineMs);
}

bool SessionSimLink::writeBody(std::string_view bytes, int deadlineMs) {
    return m_session.WriteWithDeadline(bytes.data(), bytes.size(), deadlineMs);
}

std::optional<AnswerLine> SessionSimLink::readAnswer(int waitMs) {
    Response response = m_session.ReadResponse(waitMs);
    if (!response.line) return std::nullopt;
    AnswerClass kind = AnswerClass::Other;
    if (response.code == kAnswerOk) kind = AnswerClass::Ok;
    if (response.code == kAnswerError || response.code == kAnswerCmeError) kind = AnswerClass::Error;
    return AnswerLine{std::move(*response.line), kind};
}

void SessionSimLink::notify(const std::string& text) { m_session.SetText(text); }

void SessionSimLink::postResult(int status) { m_session.PostResult(status, 0); }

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
