/*
 * Deletes the selected contact in two stages: the page state is first turned into a plan without
 * side effects, then the command shows a message, drops the row from the list alone, or sends a
 * delete to the handset. The handset path finishes in a callback, and the row leaves the list
 * there once the answer is Deleted. The used counters, the reload flag and the row list in
 * PhonebookState are shared with the page's reads.
 */
#include "phonebook/PhonebookDelete.h"

#include "files/DeleteCommand.h"
#include "files/DeleteTexts.h"
#include "phonebook/PhonebookListView.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellServices.h"
#include "shell/SharedRoutines.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr int kSimStorage = 0;
constexpr int kHandsetStorage = 1;

// A plan with no storage; combined with Ask it means the row leaves the list without a handset
// call.
PbDeletePlan only(PbDeleteCheck check) {
    PbDeletePlan plan;
    plan.check = check;
    return plan;
}

// The pointer goes into pb.list1 and holds only until that vector changes, so a caller that waits
// for anything must copy the row first.
const PbListRow* selectedPhonebookRow() {
    PhonebookState& pb = phonebook();
    const int row = mainWindowControl(QStringLiteral("ListView1")) ? selectedListRow(QStringLiteral("ListView1"))
                                                                    : pb.selected1;
    // The entry deleted is the one the list shows (the page's row there, or the first that shows
    // the same), never another one at the same place.
    if (row < 0) return nullptr;
    // A count of -1 means there is no list widget to compare with, so the row number is used
    // directly after a bounds check.
    if (listRowCount(QStringLiteral("ListView1")) < 0)
        return row < static_cast<int>(pb.list1.size()) ? &pb.list1[static_cast<size_t>(row)] : nullptr;
    const auto shows = [row](const PbListRow& e) { return listRowShows(QStringLiteral("ListView1"), row, {e.name, e.info}); };
    if (row < static_cast<int>(pb.list1.size()) && shows(pb.list1[static_cast<size_t>(row)]))
        return &pb.list1[static_cast<size_t>(row)];
    const auto it = std::find_if(pb.list1.begin(), pb.list1.end(), shows);
    return it == pb.list1.end() ? nullptr : &*it;
}

// Both marks go together, so the next Delete is answered with NotSelected on a loaded page until a
// row is selected again.
void forgetSelection() {
    appState().itemSelected = false;
    phonebook().selected1 = -1;
}

// ListView1 is every page's list: the rows show, and the selection goes, only while the
// phonebook page is on show; otherwise the page shows its rows when it comes back.
void removeAndShow(const PbListRow& row) {
    PhonebookState& pb = phonebook();
    const bool removed = removePhonebookRow(pb.list1, row);
    if (appState().curPage != PagePhonebook) return;
    if (removed) showPhonebookRows(pb.list1);
    forgetSelection();
}

// The lambdas capture row, storage and index by value, because the answer can come after this
// function has returned and the list has been read again.
void deleteOnHandset(const PbListRow& row, int storage, int index) {
    runHandsetDelete([storage, index] { return linkApi().del(storage, index); },
                     [row, storage](DeleteAnswer answer) {
                         PhonebookState& pb = phonebook();
                         if (answer == DeleteAnswer::Deleted) {
                             // The counter and the reload flag change even when the row is already
                             // gone from the list or another page is on show.
                             notePhonebookEntryDeleted(pb, storage);
                             removeAndShow(row);
                             return;
                         }
                         // Whether an unanswered delete took place is unknown: the next visit
                         // of the page reads the phonebook again.
                         if (answer == DeleteAnswer::Unanswered) pb.pbReloadNeeded = true;
                         reportDeleteAnswer(answer);
                     });
}

}  // namespace

// The order of the checks decides which message wins: with nothing loaded and nothing selected,
// the answer is NotLoaded. The link is tested last, so a row without an index can be removed while
// disconnected.
PbDeletePlan planPhonebookDelete(const PbDeleteInput& in) {
    if (!in.pbLoaded) return only(PbDeleteCheck::NotLoaded);
    if (!in.itemSelected) return only(PbDeleteCheck::NotSelected);
    if (in.batchMode) return only(PbDeleteCheck::ImportedList);
    if (!in.row || in.row->name.isEmpty()) return only(PbDeleteCheck::NoEffectiveItem);
    if (in.row->index.isEmpty()) return only(PbDeleteCheck::Ask);
    bool number = false;
    // For example " 12 " gives 12, while "abc", "-1" and "65536" all end as NoEffectiveItem, since
    // the highest index accepted is 65535.
    const int index = in.row->index.trimmed().toInt(&number);
    if (!number || index < 0 || index > 0xFFFF) return only(PbDeleteCheck::NoEffectiveItem);
    if (!in.linkConnected) return only(PbDeleteCheck::NotConnected);
    return {PbDeleteCheck::Ask, in.row->isSim() ? kSimStorage : kHandsetStorage, index};
}

void notePhonebookEntryDeleted(PhonebookState& pb, int storage) {
    int& used = storage == kSimStorage ? pb.simPbUsed : pb.handsetPbUsed;
    // A count of 5 becomes 4, and 0 stays 0.
    used = std::max(used - 1, 0);
    pb.pbReloadNeeded = true;
}

bool removePhonebookRow(std::vector<PbListRow>& list, const PbListRow& row) {
    const auto it = std::find(list.begin(), list.end(), row);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void deletePhonebookEntry() {
    AppState& s = appState();
    PbDeleteInput input{s.pbLoaded, s.itemSelected, s.batchMode, s.linkConnected, selectedPhonebookRow()};
    const PbDeletePlan plan = planPhonebookDelete(input);
    switch (plan.check) {
    case PbDeleteCheck::NotLoaded:
        showMessage(QStringLiteral("请先上传电话簿"), QStringLiteral("Please upload phonebook first."));
        return;
    case PbDeleteCheck::NotSelected: CheckSelected(); return;
    case PbDeleteCheck::ImportedList: return;
    case PbDeleteCheck::NoEffectiveItem:
        filetext::show(filetext::noEffectiveItem());
        forgetSelection();
        return;
    case PbDeleteCheck::NotConnected: filetext::show(filetext::notConnected()); return;
    case PbDeleteCheck::Ask: break;
    }
    // Only a plan that needs the handset is held back by a waiting delete; a row without an index
    // may still leave the list meanwhile.
    if (handsetDeleteWaiting() && plan.storage) {
        filetext::show(filetext::deleteStillWaiting());
        return;
    }
    // input.row points into the page's list, so the entry is copied before the question and the
    // handset's answer, both of which take time.
    const PbListRow row = *input.row;
    s.modalOpen = true;
    const MessageAnswer answer = filetext::show(filetext::deleteQuestion(), MessageButtons::OkCancel);
    s.modalOpen = false;
    if (answer != MessageAnswer::Ok) {
        forgetSelection();
        return;
    }
    if (!plan.storage) {
        removeAndShow(row);
        return;
    }
    deleteOnHandset(row, *plan.storage, plan.index);
    forgetSelection();
}

}  // namespace corvane
