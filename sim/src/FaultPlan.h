// FaultPlan.h - answers and delays the test asks for through the control channel.
//
// A rule names a command word ("AT*PUT", "*PUT" and "at*put" are the same word) and how many
// of the next commands starting with it it takes. A failing rule replaces the command's
// answer (the command then does nothing); a delaying rule holds the real answer back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace handset {

class FaultPlan {
public:
    // The answer is the text of one line; "\r" and "\n" escapes give several lines,
    // "<silence>" gives no answer at all, and "<hangup>" gives none and leaves the handset
    // silent from then on (a cable pulled: the link is lost); "<done-hangup>" is the same after
    // the command has run (the cable pulled once the handset took it: a text is sent).
    void failNext(const std::string& word, int count, const std::string& answerText);
    // As failNext, once `skip` commands with that word have been answered normally.
    void failAfter(const std::string& word, int skip, int count, const std::string& answerText);
    void delayNext(const std::string& word, int count, int milliseconds);
    void clear();

    struct Decision {
        std::optional<std::string> replacement;  // wire bytes that replace the answer
        bool hangUp = false;                     // no answer, and nothing answered after it
        bool runFirst = false;                   // the command runs before the hang-up
        int delayMs = 0;
    };
    // Consumes the matching rules for one received command line.
    Decision take(const std::string& commandLine);

    static std::string normalizeWord(const std::string& word);

private:
    struct Rule {
        std::string word;
        int skip = 0;  // commands still to pass untouched
        int remaining = 0;
        std::string answer;
        int delayMs = 0;
        bool hangUp = false;
        bool runFirst = false;
    };
    static std::optional<Rule> match(std::vector<Rule>& rules, const std::string& upperLine);

    std::vector<Rule> m_failures;
    std::vector<Rule> m_delays;
};

}  // namespace handset
