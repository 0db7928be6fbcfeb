// ModelCheck.cpp - "AT*GETVER": keep the link only to a handset model this library serves.
#include "simcard/SimAnswers.h"
#include "simcard/SimCommands.h"
#include "simcard/SimSteps.h"

namespace ravhelm::simcard {

void checkModel(SimLink& link, std::string_view prefixes) {
    if (!sendCommand(link, "AT*GETVER\r")) {
        link.postResult(0);
        return;
    }
    std::optional<std::string> version;
    for (;;) {
        auto answer = link.readAnswer(kAnswerWaitMs);
        if (!answer || answer->kind != AnswerClass::Other) break;
        if (auto text = parseGetverLine(answer->text)) version = std::move(text);
    }
    if (version && modelAccepted(*version, prefixes)) {
        link.postResult(1);
        return;
    }
    link.postResult(0);
    link.dropHandset();
}

}  // namespace ravhelm::simcard
