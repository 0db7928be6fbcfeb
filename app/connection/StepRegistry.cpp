/*
 * Keeps steps sorted as they are added, so that a lookup is a walk from the front. Whole-text
 * steps sit in one list per notification and route() picks a single one; prefix steps share one
 * list and prefixSteps() returns all that match. Running a step is left to the caller.
 */
#include "connection/StepRegistry.h"

#include <algorithm>

namespace corvane {

void StepRegistry::insertSorted(std::vector<Step>& steps, Step step) {
    // upper_bound puts a step behind those of equal order: adding 20 to 10, 20, 30 gives 10, 20,
    // new 20, 30, so registration order breaks ties.
    auto at = std::upper_bound(steps.begin(), steps.end(), step.order,
                               [](int order, const Step& s) { return order < s.order; });
    steps.insert(at, std::move(step));
}

void StepRegistry::add(const QString& notification, Step step) { insertSorted(m_steps[notification], std::move(step)); }

void StepRegistry::addPrefix(const QString& prefix, Step step) {
    auto at = std::upper_bound(m_prefixSteps.begin(), m_prefixSteps.end(), step.order,
                               [](int order, const auto& entry) { return order < entry.second.order; });
    m_prefixSteps.insert(at, {prefix, std::move(step)});
}

// The pointer refers into the stored list, so adding a step for the same notification can make it
// invalid.
const Step* StepRegistry::route(const QString& notification, const StepContext& context) const {
    auto found = m_steps.find(notification);
    if (found == m_steps.end()) return nullptr;
    for (const Step& step : found->second) {
        if (!step.applies || step.applies(context)) return &step;
    }
    return nullptr;
}

// These pointers likewise hold only until the next addPrefix().
std::vector<const Step*> StepRegistry::prefixSteps(const QString& text, const StepContext& context) const {
    std::vector<const Step*> steps;
    for (const auto& [prefix, step] : m_prefixSteps) {
        if (text.startsWith(prefix) && (!step.applies || step.applies(context))) steps.push_back(&step);
    }
    return steps;
}

std::vector<QString> StepRegistry::stepNames(const QString& notification) const {
    std::vector<QString> names;
    auto found = m_steps.find(notification);
    if (found != m_steps.end()) {
        for (const Step& step : found->second) names.push_back(step.name);
    }
    return names;
}

void StepRegistry::addTextObserver(std::function<void(const QString&)> observer) {
    m_textObservers.push_back(std::move(observer));
}

// Observers run in the order they were added; one must not add another from inside its call, as
// that could invalidate this loop.
void StepRegistry::observeText(const QString& text) const {
    for (const auto& observer : m_textObservers) observer(text);
}

}  // namespace corvane
