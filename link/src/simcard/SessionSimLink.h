// SessionSimLink.h - the SIM and SMS handlers' view of the communication thread's session.
#pragma once

#include "simcard/SimLink.h"

namespace ravhelm {
class CLinkSession;
}

namespace ravhelm::simcard {

class SessionSimLink : public SimLink {
public:
    explicit SessionSimLink(CLinkSession& session) : m_session(session) {}

    bool write(std::string_view command, int deadlineMs) override;
    bool writeBody(std::string_view bytes, int deadlineMs) override;
    std::optional<AnswerLine> readAnswer(int waitMs) override;
    void notify(const std::string& text) override;
    void postResult(int status) override;
    void postProgress(int done, int total) override;
    bool linkUp() const override;
    void dropHandset() override;

private:
    CLinkSession& m_session;
};

}  // namespace ravhelm::simcard
