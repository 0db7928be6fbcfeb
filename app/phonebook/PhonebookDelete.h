// PhonebookDelete.h - Delete (toolbar button 1, the Delete key) on the phonebook page: the
// selected contact removed from the SIM card or the handset memory, and its row from the list
// once the handset has answered the delete with "OK". A refused or unanswered delete keeps
// the row and says so.
#pragma once

#include "phonebook/PbListRow.h"
#include "phonebook/PhonebookState.h"

#include <optional>
#include <vector>

namespace corvane {

enum class PbDeleteCheck {
    NotLoaded,        // "Please upload phonebook first."
    NotSelected,      // CheckSelected's message
    ImportedList,     // an imported list waits to be written: nothing happens
    NoEffectiveItem,  // a filler row, or an index that is no number
    NotConnected,     // the entry is on the handset, which is not connected
    Ask,              // ask the question, then delete
};

struct PbDeleteInput {
    bool pbLoaded = false;
    bool itemSelected = false;
    bool batchMode = false;
    bool linkConnected = false;
    const PbListRow* row = nullptr;  // the selected row, null for none
};

struct PbDeletePlan {
    PbDeleteCheck check = PbDeleteCheck::NotSelected;
    // After the question: the handset call, when the row has an index (storage 0 SIM card,
    // 1 handset); none for a row without one, which only leaves the list.
    std::optional<int> storage;
    int index = 0;
};

PbDeletePlan planPhonebookDelete(const PbDeleteInput& input);

// The handset deleted an entry of storage: its counter goes down (never below 0) and the page
// reads the phonebook again when next shown.
void notePhonebookEntryDeleted(PhonebookState& pb, int storage);

// Removes the first row equal to row; answers whether there was one. The list may have been
// read again while the delete waited for its answer, so the row is found by value.
bool removePhonebookRow(std::vector<PbListRow>& list, const PbListRow& row);

// procDelItem on the phonebook page.
void deletePhonebookEntry();

}  // namespace corvane
