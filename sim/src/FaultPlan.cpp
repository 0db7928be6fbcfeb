/*
 * Keeps two rule lists, failures and delays, and spends them as commands arrive. Rules are added
 * with a normalized upper-case word; take() upper-cases the received line and asks match() for one
 * rule from each list, merging the results into a Decision. Rules are tried in the order they were
 * added.
 */
#include "FaultPlan.h"

#include "Answers.h"
#include "TextCodec.h"

#include <algorithm>
#include <cctype>

namespace handset {

namespace {
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}
}  // namespace

std::string FaultPlan::normalizeWord(const std::string& word) {
    std::string w = upper(word);
    if (w == "SMS-BODY") return w;  // the text entered after the "> " prompt
    return w.rfind("AT", 0) == 0 ? w : "AT" + w;
}

void FaultPlan::failNext(const std::string& word, int count, const std::string& answerText) {
    failAfter(word, 0, count, answerText);
}

void FaultPlan::failAfter(const std::string& word, int skip, int count, const std::string& answerText) {
    const bool runFirst = answerText == "<done-hangup>";
    const bool hangUp = answerText == "<hangup>" || runFirst;
    // Silence and hang-up store an empty answer, which take() still hands on as a present
    // replacement, unlike no replacement at all.
    std::string wire = answerText == "<silence>" || hangUp ? std::string() : answer::line(unescapeLine(answerText));
    m_failures.push_back({normalizeWord(word), skip, count, wire, 0, hangUp, runFirst});
}

void FaultPlan::delayNext(const std::string& word, int count, int milliseconds) {
    m_delays.push_back({normalizeWord(word), 0, count, {}, milliseconds});
}

void FaultPlan::clear() {
    m_failures.clear();
    m_delays.clear();
}

// Words match as prefixes, so "AT+CMG" also takes "AT+CMGS=5". With skip 2 and count 1, two
// matching commands pass and the third takes the rule.
std::optional<FaultPlan::Rule> FaultPlan::match(std::vector<Rule>& rules, const std::string& upperLine) {
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if (upperLine.rfind(it->word, 0) != 0) continue;
        if (it->skip > 0) {
            --it->skip;
            // A rule still skipping ends the search, so later rules for that word neither fire nor
            // count down.
            return std::nullopt;
        }
        // Copied first, because erase() destroys the rule.
        Rule taken = *it;
        if (--it->remaining <= 0) rules.erase(it);
        return taken;
    }
    return std::nullopt;
}

FaultPlan::Decision FaultPlan::take(const std::string& commandLine) {
    std::string line = upper(commandLine);
    Decision decision;
    if (auto rule = match(m_failures, line)) {
        decision.replacement = rule->answer;
        decision.hangUp = rule->hangUp;
        decision.runFirst = rule->runFirst;
    }
    if (auto rule = match(m_delays, line)) decision.delayMs = rule->delayMs;
    return decision;
}

}  // namespace handset
