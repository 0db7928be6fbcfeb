// StepRegistry.h - the steps of multi-step operations, keyed by the notification that moves
// them on.
//
// Every step says which notification it answers, when it applies (page, phase, modes) and what
// it does. The dispatcher's frame recognises the notification and runs the first step that
// applies; each operation adds its steps here, one place per step. Prefix steps ("WT_1_", ...)
// all run in turn when their prefix matches.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace corvane {

struct AppState;
class LinkWindow;
class ProgressModel;
class NotificationDispatcher;

// What a step sees: the text being handled and the program's state and window.
struct StepContext {
    const QString& text;
    AppState& state;
    LinkWindow& window;
    ProgressModel& progress;
    NotificationDispatcher& dispatcher;
};

// How a step ends: on to the common tail, or out of the handler without it.
enum class StepEnd { Tail, NoTail };

struct Step {
    QString name;                                        // for tests and traces
    std::function<bool(const StepContext&)> applies;     // empty: always
    std::function<StepEnd(StepContext&)> run;
    int order = 0;                                       // routing order among one text's steps
};

class StepRegistry {
public:
    // A step for a text recognised by whole-text equality.
    void add(const QString& notification, Step step);
    // A step for texts that begin with prefix.
    void addPrefix(const QString& prefix, Step step);

    // The first step for notification (by order, then by registration) that applies; or null.
    const Step* route(const QString& notification, const StepContext& context) const;
    // Every prefix step whose prefix begins text and that applies, in order.
    std::vector<const Step*> prefixSteps(const QString& text, const StepContext& context) const;

    std::vector<QString> stepNames(const QString& notification) const;

    // Sees every notification before it is routed (not the lines of a new message, which are
    // data): for operations that must know when the library starts their request.
    void addTextObserver(std::function<void(const QString&)> observer);
    void observeText(const QString& text) const;
    // Who keeps a new message the handset delivered to the PC (its number, time stamp and
    // text as captured): the handset keeps no copy of it.
    using NewSmsKeeper = std::function<void(const QString& number, const QString& time, const QString& text)>;
    void setNewSmsKeeper(NewSmsKeeper keeper) { m_newSmsKeeper = std::move(keeper); }
    void keepNewSms(const QString& number, const QString& time, const QString& text) const {
        if (m_newSmsKeeper) m_newSmsKeeper(number, time, text);
    }

private:
    static void insertSorted(std::vector<Step>& steps, Step step);
    std::map<QString, std::vector<Step>> m_steps;
    std::vector<std::pair<QString, Step>> m_prefixSteps;
    std::vector<std::function<void(const QString&)>> m_textObservers;
    NewSmsKeeper m_newSmsKeeper;
};

}  // namespace corvane
