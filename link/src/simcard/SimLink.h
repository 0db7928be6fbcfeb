// SimLink.h - what the SIM, SMS and model-check handlers need of the communication thread.
//
// The handlers run on the communication thread inside the dispatcher and talk to the handset
// only through this seam: the thread's session implements it over the serial port, tests
// implement it with a scripted handset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

// Deadlines, in milliseconds.
inline constexpr int kWriteDeadlineMs = 2000;
inline constexpr int kAnswerWaitMs = 6000;
inline constexpr int kListLineWaitMs = 60000;   // a SIM message list line

// Classes of answer lines the handlers tell apart (the rest do not matter to them).
enum class AnswerClass { Ok, Error, Other };

struct AnswerLine {
    std::string text;
    AnswerClass kind = AnswerClass::Other;
};

class SimLink {
public:
    virtual ~SimLink() = default;
    // Writes a command line (with its CR) within deadlineMs; false when it could not all be
    // written. The command is owed a final answer ("OK" or an error line).
    virtual bool write(std::string_view command, int deadlineMs) = 0;
    // Writes the text of an SMS after the prompt (owes no answer of its own).
    virtual bool writeBody(std::string_view bytes, int deadlineMs) = 0;
    // The next answer line, waiting at most waitMs (a heartbeat may run inside long waits);
    // nullopt when none came, the link was found lost meanwhile, or the command's whole answer
    // ran past its bound. New-message reports never come out here.
    virtual std::optional<AnswerLine> readAnswer(int waitMs) = 0;
    // Sets a notification text on the program's sink (returns once it is handled).
    virtual void notify(const std::string& text) = 0;
    // The result of the request in progress (status 0 failed, 1 done; error 0).
    virtual void postResult(int status) = 0;
    // A failed result for an SMS text handed over to the handset that got no answer (error 55):
    // the handset may or may not have sent it.
    virtual void postTextUnanswered() { postResult(0); }
    // Progress of a SIM read: done of total entries.
    virtual void postProgress(int done, int total) = 0;
    // True while the link is up (a failed heartbeat closes it).
    virtual bool linkUp() const = 0;
    // The handset is not one this library serves: close the port, mark the link closed and
    // tell the program that the link is lost (no "W_DISCONNECT").
    virtual void dropHandset() = 0;
};

// Classifies an answer line as the handlers read it: "OK..." is Ok; "ERROR...",
// "+CMS ERROR..." and "+CME..." are Error (any letter case).
AnswerClass classifyAnswer(std::string_view line);

}  // namespace ravhelm::simcard
