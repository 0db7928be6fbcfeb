// ModelCheck.cpp - "AT*GETVER": keep the link only to a handset model this library serves.
#include "simcard/SimAnswers.h"
#include "simcard/SimCommands.h"
#include "simcard/SimSteps.h"

namespace ravhelm::simcard {
namespace {

// A handset that never ends its version answer is not waited for beyond this many lines.
constexpr int kMaxVersionLines = 32;

}  // namespace

bool checkModel(SimLink& link, std::string_view prefixes) {
    if (!sendCommand(link, "AT*GETVER\r")) {
        link.postResult(0);
        return false;
    }
    std::optional<std::string> version;
    for (int lines = 0; lines < kMaxVersionLines; ++lines) {
        auto answer = link.readAnswer(kAnswerWaitMs);
        if (!answer || answer->kind != AnswerClass::Other) break;
        if (auto text = parseGetverLine(answer->text)) version = std::move(text);
    }
    if (version && modelAccepted(*version, prefixes)) {
        link.postResult(1);
        return true;
    }
    link.postResult(0);
    link.dropHandset();
    return false;
}

}  // namespace ravhelm::simcard
