// OutlookSync.h - the two sync directions between the phonebook list and the contact store,
// as plain rules over rows: reading the contacts into the working list, matching by name,
// the capacity passes and the writes into the store.
#pragma once

#include "outlook/ContactStore.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace corvane {

// A row of the phonebook list as a read from the handset left it.
struct PbRow {
    QString name, info, group, storage, index;
    QString defaultWord = {};  // the record's default-number word (handset entries)
};

// OutlookSyncMark.
enum SyncMark : int { MarkUnchanged = 0, MarkModify = 1, MarkAdd = 2 };

// A row of the working list: column 4 (index) is the contact's number in the store, or the
// matched phonebook entry's index on a row marked for a rewrite.
struct SyncRow {
    QString name, info, group, storage, index;
    int mark = MarkUnchanged;
    // A handset entry rewritten from its contact: its default number's code (1..5, 0 none),
    // so the rewrite keeps the entry's default choice.
    int defaultCode = 0;
    // A contact's row: its info string with every number of each kind (NumbersOfAKind::Every).
    QString everyNumberInfo = {};
    // A contact's row of the sync to the contacts: its phonebook name as the store it names
    // keeps it, which also finds its entry, when it differs from the contact's own name.
    QString handsetName = {};
    // A contact's row of the sync to the handset: its numbers the entry will not hold after
    // the run (a second number of a kind), "label:number" each.
    QStringList numbersLeftOff = {};
    // A contact's row of the sync to the handset: why a value of it would not come back whole
    // from the handset (contactValueFault), empty when every value would.
    QString notWhole = {};
};

// Sorted by name, descending, as the working list sorts itself.
void sortWorkingList(std::vector<SyncRow>& rows);

// How a long run of the sync to the contacts goes on: advance() once a row (the progress bar),
// yield() between any two contacts (it may throw to stop the run), and written, the contact
// files written so far (read by another thread while the run goes on).
struct SyncSteps {
    std::function<void()> advance = {};
    std::function<void()> yield = {};
    std::atomic<int> written = 0;
};

// Phonebook to contacts.
class SyncToOutlook {
public:
    // Step 5: every contact as a working row, sorted. A handset contact's info string is left
    // null for match() to read when an entry finds the contact, so the working list of a large
    // folder holds names rather than every contact's text.
    static std::vector<SyncRow> readContacts(ContactItems& items, const std::function<void()>& yield = {});
    // Step 7 for every named phonebook row; returns true when anything was matched. A contact
    // is found by its own name or by its name as the handset keeps it (its handsetName), and a
    // value the handset holds cut to its field counts as the contact's whole value. A row
    // whose info is null gets infoOfContact(its contact number) when an entry finds it.
    static bool match(std::vector<SyncRow>& working, const std::vector<PbRow>& phonebook,
                      const std::function<void()>& advance = {},
                      const std::function<QString(int)>& infoOfContact = {});
    // The write pass over marked rows (or, for an empty store, every phonebook row straight
    // into a new contact). Returns the number of contact files written. Throws
    // ContactStoreError when a file cards moved out of cannot be rewritten (ContactItems::flush).
    static int run(const std::vector<PbRow>& phonebook, ContactItems& items,
                   const std::function<void()>& advance = {});
    static int run(const std::vector<PbRow>& phonebook, ContactItems& items, SyncSteps& steps);
    // Step 10: storage and detail fields from a row.
    static void writeFields(const QString& storage, const QString& info, const QString& group, ContactItem& contact);
};

// Contacts to phonebook.
class SyncFromOutlook {
public:
    // Step 5: the contacts that have something to send, sorted; numbers lose their blanks.
    static std::vector<SyncRow> readContacts(ContactItems& items);
    // Step 9: marks each row against the phonebook; true when any row is marked. Only what the
    // contact holds is compared, in the form the handset keeps it (an entry is found by the
    // contact's name as the handset keeps it, and a value it holds cut to its field is no
    // difference): a handset row marked for a rewrite carries the entry's info with the
    // contact's items put in (mergeContactIntoEntry) and the entry's default. Each row notes
    // the numbers its entry will not hold (numbersLeftOff).
    static bool match(std::vector<SyncRow>& working, const std::vector<PbRow>& phonebook);
    // Step 10: true when the SIM card was found full (the surplus became handset rows).
    static bool simCapacityPass(std::vector<SyncRow>& working, int simUsedAtRead, int simTotalAtRead);
    // Step 11: true when the handset memory was found full (the rows are written all the same).
    static bool handsetCapacityPass(const std::vector<SyncRow>& working, int handsetUsedAtRead,
                                    int handsetTotalAtRead);
};

}  // namespace corvane
