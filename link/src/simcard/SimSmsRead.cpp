// SimSmsRead.cpp - the SIM messages into sms.sim.
#include "simcard/SimCommands.h"
#include "simcard/SimHandoffFiles.h"
#include "simcard/SimSteps.h"
#include "simcard/SimText.h"

namespace ravhelm::simcard {
namespace {

// "AT+CPMS?": counts of the first message store; nullopt on a failed write, an error, no
// answer, or an answer without the counts (the card's content is then unknown, not empty).
std::optional<StoreCount> simSmsStatus(SimLink& link) {
    if (!sendCommand(link, "AT+CPMS?\r")) return std::nullopt;
    std::optional<StoreCount> count;
    for (;;) {
        auto answer = link.readAnswer(kAnswerWaitMs);
        if (!answer || answer->kind == AnswerClass::Error) return std::nullopt;
        if (answer->kind == AnswerClass::Ok) return count;
        if (auto counts = parseCpmsLine(answer->text)) count = *counts;
    }
}

// The messages of one list; false on a failed write or an error answer.
struct ListReader {
    SimLink& link;
    HandoffFile& file;
    int used;
    int read = 0;
    bool inMessage = false;  // a body line belongs to the message whose header came last
    bool firstBodyLine = false;

    bool list(std::string_view status) {
        if (!sendCommand(link, "AT+CMGL=\"" + std::string(status) + "\"\r")) return false;
        for (;;) {
            auto answer = link.readAnswer(kListLineWaitMs);
            if (!answer || answer->kind == AnswerClass::Ok) return true;
            if (answer->kind == AnswerClass::Error) return false;
            take(answer->text);
        }
    }

    void take(const std::string& line) {
        if (isCmglLine(line)) {
            // Every header is counted and leaves a line; one that is not whole (without even
            // its index, at worst) leaves a line the program counts as unreadable, and its
            // body is dropped.
            link.postProgress(++read, used);
            const CmglHeader header = parseCmglLine(line).value_or(CmglHeader{});
            file.write(smsSimMessageStart(header));
            inMessage = wholeCmglHeader(header);
            firstBodyLine = true;
        } else if (inMessage) {
            // A message part sent as one of several starts with its user-data header.
            std::string_view hex = line;
            if (firstBodyLine) hex = withoutUserDataHeader(hex, false);
            firstBodyLine = false;
            file.write(smsSimBodyPart(hex));
        }
    }
};

// Messages that could not be listed at all leave sms.sim saying so: an empty store, not an
// older list that the program would show as this card's.
void markUnread(const std::string& path) {
    HandoffFile file(path);
    file.write(smsSimHeader(StoreCount{}));
}

bool ReadSimSmsList(SimLink& link, const std::string& path) {
    auto count = simSmsStatus(link);
    if (!count) {
        markUnread(path);
        return false;
    }
    HandoffFile file(path);
    if (!file.isOpen()) return false;
    file.write(smsSimHeader(*count));
    if (count->used == 0) return file.close();
    ListReader reader{link, file, count->used};
    for (auto status : kSmsListOrder) {
        if (!link.linkUp()) break;  // a heartbeat inside a long wait found the link lost
        if (!reader.list(status)) return false;
        reader.inMessage = false;
    }
    file.write(kSmsSimEnd);
    return file.close() && reader.read == count->used;
}

}  // namespace

bool readSimSms(SimLink& link, const std::string& path) {
    if (!initSmsMode(link)) {
        markUnread(path);
        link.postResult(0);
        return false;
    }
    bool done = ReadSimSmsList(link, path);
    link.postResult(done ? 1 : 0);
    return done;
}

}  // namespace ravhelm::simcard
