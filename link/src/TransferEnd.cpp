// TransferEnd.cpp - closing a transfer with "*END", and closing one left open.
#include "AnswerNumbers.h"
#include "FileTransfer.h"
#include "LinkSession.h"
#include "ResponseCode.h"

namespace ravhelm {

bool EndTransfer(CLinkSession& session) {
    if (!session.WriteCommand("AT*END\r")) return false;
    for (;;) {
        Response r = session.ReadAnswerLine();
        if (!r.line) return false;  // unanswered: the handset may still hold it open
        if (r.code == kAnswerOk) {
            session.setTransferOpen(false);
            return true;
        }
        if (r.code == kAnswerError || r.code == kAnswerCmeError) {
            // "Nothing open" closes it for us; any other refusal may leave it open.
            if (AnswerNumber(*r.line) == 1) session.setTransferOpen(false);
            return false;
        }
    }
}

void CloseBrokenTransfer(CLinkSession& session) {
    if (session.transferOpen()) EndTransfer(session);
}

}  // namespace ravhelm
