// HandsetDiscovery.cpp - FindHandset, CheckLink, ProbeAnswer.
#include "HandsetDiscovery.h"

#include <poll.h>

#include <optional>
#include <string>

#include "LinkSession.h"
#include "PortRecord.h"
#include "PortTable.h"
#include "RequestDispatcher.h"
#include "ResponseCode.h"

namespace ravhelm {
namespace {

constexpr int kScanSteps = 288;      // 3 x 96: the progress total of a scan
constexpr int kSettleAfterFoundMs = 1000;
constexpr int kEchoOffWriteMs = 1000;

// Sleeps ms, or less when the library gives up on the thread.
void pause(CLinkSession& session, int ms) {
    if (session.aborted()) return;
    ::poll(nullptr, 0, ms);
}

// Two probes of one opened port; true when the handset answered.
bool probePort(CLinkSession& session, int number) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        session.SetText("W_RESERCH_MOBILE");
        // The second probe goes out at once: an "OK" to either proves the handset.
        session.SendAtWord(kAnswerConnect, attempt == 0 ? CLinkSession::Settle::OwedAnswers
                                                        : CLinkSession::Settle::None);
        session.SetText("W_0");
        if (ProbeAnswer(session)) return true;
        session.PostProgress(2, 0, 3LL * number + attempt, kScanSteps);
        session.port().ClearErrors();
        if (session.aborted()) return false;
    }
    return false;
}

// Echo off and the SMS set-up on the port where the handset answered.
bool setUpFoundHandset(CLinkSession& session) {
    session.PostProgress(2, 0, kScanSteps, kScanSteps);
    pause(session, kSettleAfterFoundMs);
    session.PurgeAll();
    (void)session.WriteCommand("ATE0\r", kEchoOffWriteMs, CLinkSession::Settle::None);
    return session.WaitExactLine("OK", kAnswerWaitMs) && InitSmsMode(session);
}

}  // namespace

bool ProbeAnswer(CLinkSession& session) {
    // The whole probe has one window: lines the handset sends of its own accord ("+CREG: 1",
    // a late answer) are passed on and skipped, and can neither fail the probe nor stretch it.
    const auto start = CLinkSession::Clock::now();
    for (;;) {
        long long left = kProbeWaitMs - msSince(start);
        if (left <= 0) return false;
        std::optional<std::string> line = session.WaitLine(static_cast<int>(left));
        if (!line) return false;
        int code = classifyLine(*line);
        if (code == kAnswerOk) return true;
        if (code == kAnswerError || code == kAnswerCmeError) return false;
        if (startsWithNoCase(*line, "AT*CONNECT")) continue;  // echo still on
        RouteLine(session, &*line);
    }
}

bool FindHandset(CLinkSession& session) {
    if (session.port().isOpen() || session.connected()) {
        session.closePort();
        session.setLinkState(LinkState::Closed);
    }
    session.SetErrorSeen(false);

    int found = 0;
    for (const PortEntry& entry : portTable()) {
        if (session.aborted()) break;
        if (!session.openPort(entry.path)) continue;
        if (probePort(session, entry.number)) {
            found = entry.number;
            break;
        }
        session.closePort();
    }

    if (found == 0) {
        writePortRecord(1);
        session.SetText(session.ErrorSeen() ? "W_ERROR" : "W_NO_FOUND_MOBILE");
        session.PostProgress(0, 0, kScanSteps, kScanSteps);
        return false;
    }
    writePortRecord(found);
    if (!setUpFoundHandset(session)) {
        // The watchdog of the program ends its wait; no text here.
        session.closePort();
        session.setLinkState(LinkState::Closed);
        session.PostResult(0, 0);
        return false;
    }
    session.PostResult(1, 0);
    session.ResetReceiveBuffer();
    session.setLinkState(LinkState::Connected);
    session.SetText("W_FOUND_MOBILE");
    return true;
}

namespace {

// Inside a long wait the handset may be busy with the answer being waited for: lines of that
// answer are left to their reader, and any sign of life keeps the link. Only silence through
// both probes, or a device that hung up, loses it.
bool aliveInsideWait(CLinkSession& session) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        session.port().ClearErrors();
        if (!session.SendAtWord(kAnswerConnect, CLinkSession::Settle::None) && !session.port().isOpen())
            return false;
        switch (session.AwaitProbeInsideWait(kProbeWaitMs)) {
        case ProbeSign::Answered:
        case ProbeSign::Talking:
            return true;
        case ProbeSign::HungUp:
            return false;
        case ProbeSign::Silent:
            break;
        }
        if (session.aborted()) break;
    }
    return false;
}

bool aliveWhileIdle(CLinkSession& session) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        session.port().ClearErrors();
        session.SendAtWord(kAnswerConnect, attempt == 0 ? CLinkSession::Settle::OwedAnswers
                                                        : CLinkSession::Settle::None);
        if (ProbeAnswer(session)) return true;
        if (session.aborted()) break;
    }
    return false;
}

}  // namespace

void CheckLink(CLinkSession& session, LinkCheckPlace place) {
    if (!session.connected()) return;
    if (place == LinkCheckPlace::InsideWait ? aliveInsideWait(session) : aliveWhileIdle(session)) {
        session.SetText("W_CONNECTOK");
        return;
    }
    session.PostLinkLost();
    session.SetText("W_DISCONNECT");
    session.closePort();
    session.setLinkState(LinkState::Closed);
}

}  // namespace ravhelm
