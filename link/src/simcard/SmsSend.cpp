// SmsSend.cpp - one SMS through "AT+CMGS" and the "> " prompt.
#include "simcard/SimCommands.h"
#include "simcard/SimSteps.h"
#include "simcard/SmsSendText.h"

namespace ravhelm::simcard {
namespace {

constexpr const char* kSendFailed = "W_SENDSMS_FAIL";
constexpr const char* kNoAnswer = "W_SMSFAILED";
// Lines the send passes over before it gives up on a handset that never ends its answer.
constexpr int kMaxPassedLines = 64;

bool refuse(SimLink& link) {
    link.postResult(0);
    link.notify(kSendFailed);
    link.notify("");
    return false;
}

}  // namespace

bool sendSms(SimLink& link, std::string_view number, std::string_view text) {
    if (!initSmsMode(link)) {
        link.postResult(0);
        return false;
    }
    // The whole text or nothing: one the handset cannot take whole is refused before anything
    // is sent, and the program is told it failed.
    auto body = smsBodyPayload(text);
    if (!body) return refuse(link);
    if (!sendCommand(link, cmgsCommand(number))) {
        link.postResult(0);
        return false;
    }
    bool bodySent = false;
    for (int lines = 0;; ++lines) {
        auto answer = lines < kMaxPassedLines ? link.readAnswer(kAnswerWaitMs) : std::nullopt;
        if (!answer) {
            // The result goes out before the text, so whoever reacts to the text sees it. Once
            // the text went out, the handset may have sent it: the result says so.
            if (bodySent) link.postTextUnanswered();
            else link.postResult(0);
            link.notify(kNoAnswer);
            return false;
        }
        if (answer->kind == AnswerClass::Ok) {
            link.postResult(1);
            return true;
        }
        if (answer->kind == AnswerClass::Error) return refuse(link);
        if (!bodySent && answer->text.starts_with('>')) {
            if (!link.writeBody(*body, kWriteDeadlineMs)) {
                link.postResult(0);
                return false;
            }
            bodySent = true;
        }
        // Anything else ("+CMGS: <reference>") is passed over; "OK" ends the send.
    }
}

}  // namespace ravhelm::simcard
