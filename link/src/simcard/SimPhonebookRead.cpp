// SimPhonebookRead.cpp - the SIM phonebook into pb.sim.
#include "simcard/SimCommands.h"
#include "simcard/SimHandoffFiles.h"
#include "simcard/SimSteps.h"

namespace ravhelm::simcard {
namespace {

// "AT+CPBS?" gives the counts; "AT+CPBW=?" must be answered (its limits are not used).
// No answer, or an answer without the counts (they are optional in the standard), leaves the
// card's content unknown: a failed read, never an empty card.
std::optional<StoreCount> SimPbStatus(SimLink& link) {
    if (!sendCommand(link, "AT+CPBS?\r")) return std::nullopt;
    std::optional<StoreCount> count;
    for (;;) {
        auto answer = link.readAnswer(kAnswerWaitMs);
        if (!answer || answer->kind == AnswerClass::Error) return std::nullopt;
        if (answer->kind == AnswerClass::Ok) break;
        if (auto counts = parseCpbsLine(answer->text)) count = *counts;
    }
    if (!count) return std::nullopt;
    if (!commandAnsweredOk(link, "AT+CPBW=?\r")) return std::nullopt;
    return count;
}

bool ReadSimPbEntries(SimLink& link, const StoreCount& count, const std::string& path) {
    HandoffFile file(path);
    if (!file.isOpen()) return false;
    file.write(pbSimHeader(count));
    if (count.used == 0) return file.close();
    if (!sendCommand(link, "AT+CPBR=1," + std::to_string(count.total) + "\r")) return false;
    int read = 0;
    for (;;) {
        auto answer = link.readAnswer(kAnswerWaitMs);
        if (!answer || answer->kind == AnswerClass::Ok) break;
        if (answer->kind == AnswerClass::Error) return false;
        // A broken-off entry is left out whole, so that the next entry keeps a line of its
        // own; it is not counted, so the read reports the loss.
        auto entry = parseCpbrLine(answer->text);
        if (!entry) continue;
        file.write(pbSimEntryLine(*entry));
        link.postProgress(++read, count.used);
    }
    return file.close() && read == count.used;
}

// A SIM that could not be read at all (no card, card not ready, link gone) leaves pb.sim
// saying so: an empty store. The program reads pb.sim after every read, and an older list
// (perhaps of another card) must not pass for this card's.
bool unreadable(SimLink& link, const std::string& path) {
    HandoffFile file(path);
    file.write(pbSimHeader(StoreCount{}));
    file.close();
    link.postResult(0);
    return false;
}

}  // namespace

bool readSimPhonebook(SimLink& link, const std::string& path) {
    if (!commandAnsweredOk(link, "AT+CPBS=\"SM\"\r") ||
        !commandAnsweredOk(link, "AT+CSCS=\"UCS2\"\r"))
        return unreadable(link, path);
    auto count = SimPbStatus(link);
    if (!count) return unreadable(link, path);
    bool done = ReadSimPbEntries(link, *count, path);
    link.postResult(done ? 1 : 0);
    return done;
}

}  // namespace ravhelm::simcard
