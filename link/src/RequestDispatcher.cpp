// RequestDispatcher.cpp - DispatchRequest and RouteLine.
#include "RequestDispatcher.h"

#include "FileTransfer.h"
#include "HandsetDiscovery.h"
#include "IndicationList.h"
#include "LinkSession.h"
#include "SimSmsHandlers.h"

namespace ravhelm {
namespace {

constexpr int kSyphTimeoutMs = 20000;

using SendHandler = bool (*)(CLinkSession&, const LinkRequest&);
using AnswerHandler = void (*)(CLinkSession&, const std::string*);

struct RequestHandlers {
    uint16_t id;
    SendHandler send;
    AnswerHandler answer;
};

// Plain requests with their own handlers; every other plain id uses the defaults.
constexpr RequestHandlers RequestHandlerTable[] = {
    {CMD_REMOVE, RemoveSend, RemoveAnswer},
    {CMD_FILE_INFO, FileInfoSend, FileInfoAnswer},
};

const RequestHandlers* handlersOf(uint16_t id) {
    for (const RequestHandlers& row : RequestHandlerTable)
        if (row.id == id) return &row;
    return nullptr;
}

// A put or get runs only on a live link; a dead one drops it without a text. A get answered
// from the block this read already fetched sends nothing to the handset, not even the link
// check: the state the last check left decides.
void runTransfer(CLinkSession& session, const LinkRequest& request) {
    if (!request.servedFromCopy) CheckLink(session, LinkCheckPlace::Idle);
    if (!session.connected()) {
        session.SetIdle();
        return;
    }
    if (request.servedFromCopy) {
        session.PostResult(1, 0);
        session.SetText("W_Count");
    } else if (request.id == CMD_DWLOAD_FILE) {
        PutFile(session, request.firstPath, request.secondPath);
    } else {
        GetFile(session, request.firstPath, request.secondPath);
    }
    session.SetIdle();
    session.SetText(request.id == CMD_DWLOAD_FILE ? "W_CMD_DWLOAD_FILE" : "W_CMD_UPLOAD_FILE");
    session.SetText("");
}

// Sent now; the answer comes later through RouteLine.
void runPlain(CLinkSession& session, const LinkRequest& request) {
    const RequestHandlers* handlers = handlersOf(request.id);
    SendHandler send = handlers && handlers->send ? handlers->send : DefaultSend;
    bool sent = send(session, request);
    session.SetText("W_DEFAULT_PROCESS");
    session.SetText("");
    if (!sent) session.SetIdle();
}

// 208 and 209: while the flag is on, the loop takes further requests while one is in progress.
void switchMultiRequest(CLinkSession& session, bool on) {
    session.setMultiRequest(on);
    session.PostResult(1, 0);
    session.SetIdle();
    session.SetText(on ? "W_MSG_MULTI_CMD" : "W_MSG_SINGLE_CMD");
}

}  // namespace

void DispatchRequest(CLinkSession& session, const LinkRequest& request) {
    if (consumeCmdChainStep()) session.SetText("W_MORE_CMDS");
    if (session.busy()) session.SetIdle();  // abandoned without a result
    session.BeginRequest(request.id);

    switch (request.id) {
    case CMD_CONNECT:
        FindHandset(session);
        session.SetIdle();
        break;
    case CMD_GETVER:
        CheckModel(session, request.text);
        session.SetIdle();
        session.SetText("W_CMD_GETVER");
        break;
    case CMD_GET_DIR_LIST:
        ListDir(session, request.secondPath.empty() ? request.firstPath : request.secondPath);
        session.SetIdle();
        session.SetText("W_CMD_GET_DIR_LIST");
        session.SetText("");
        break;
    case CMD_FREE_SIZE:
        QueryFreeSize(session);
        session.SetIdle();
        break;
    case CMD_DWLOAD_FILE:
    case CMD_UPLOAD_FILE:
        runTransfer(session, request);
        break;
    case CMD_GET_SIM_PHONEBOOK:
        ReadSimPhonebook(session, request.text);
        session.SetIdle();
        session.SetText("W_CMD_GET_SIM_PHONEBOOK");
        break;
    case CMD_GET_SIM_SMS:
        ReadSimSms(session, request.text);
        session.SetIdle();
        session.SetText("W_CMD_GET_SIM_SMS");
        break;
    case CMD_SEND_SMS: {
        bool sent = SendSms(session, request);
        if (sent) session.SetText("W_CMD_SEND_SMS");
        session.SetIdle();
        break;
    }
    case CMD_SYPH:
        session.SetText("W_CMD_SYPH");
        session.ArmTimeout(kSyphTimeoutMs);
        session.SetText("");
        runPlain(session, request);
        break;
    case CMD_MULTI_CMD:
    case CMD_SINGLE_CMD:
        switchMultiRequest(session, request.id == CMD_MULTI_CMD);
        break;
    case CMD_REG_INDICATION:
        RegisterIndication(session, request);
        break;
    case CMD_DEL_INDICATION:
        DeleteIndication(session, request);
        break;
    default:
        runPlain(session, request);
        break;
    }
}

void RouteLine(CLinkSession& session, const std::string* line) {
    // Every line came through CLinkSession::NextLine, whose splitter has already given the
    // unsolicited ones to FilterUnsolicited; running the filter twice would report them twice.
    if (!session.busy()) return;
    const RequestHandlers* handlers = handlersOf(session.commandId());
    AnswerHandler answer = handlers && handlers->answer ? handlers->answer : DefaultAnswer;
    // A handset that keeps talking without ever ending its answer gets the time-out's end.
    if (line && !session.CountAnswerLine(line->size())) line = nullptr;
    answer(session, line);
}

}  // namespace ravhelm
