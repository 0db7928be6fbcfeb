// HandsetDiscovery.cpp - FindHandset, CheckLink, ProbeAnswer.
#include "HandsetDiscovery.h"

#include <poll.h>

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
constexpr int kMaxEchoLines = 4;     // a device that only ever echoes is not a handset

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
    for (int echoes = 0; echoes <= kMaxEchoLines; ++echoes) {
        Response r = session.ReadProbeResponse();
        if (!r.line) return false;
        if (r.code == kAnswerOk) return true;
        if (r.code == kAnswerError || r.code == kAnswerCmeError) return false;
        if (startsWithNoCase(*r.line, "AT*CONNECT")) continue;  // echo still on
        RouteLine(session, &*r.line);
        return false;
    }
    return false;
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

void CheckLink(CLinkSession& session, LinkCheckPlace place) {
    if (!session.connected()) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        session.port().ClearErrors();
        bool settle = attempt == 0 && place == LinkCheckPlace::Idle;
        session.SendAtWord(kAnswerConnect, settle ? CLinkSession::Settle::OwedAnswers
                                                  : CLinkSession::Settle::None);
        if (ProbeAnswer(session)) {
            session.SetText("W_CONNECTOK");
            return;
        }
        if (session.aborted()) break;
    }
    session.PostLinkLost();
    session.SetText("W_DISCONNECT");
    session.closePort();
    session.setLinkState(LinkState::Closed);
}

}  // namespace ravhelm
