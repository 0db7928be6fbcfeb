// OutlookSyncRun.h - the contacts-to-handset write as it runs record by record: the working
// list of the run, UpdatedPBFromList2, the record loop that every completed record put moves
// on, and the end of the run.
#pragma once

#include "outlook/OutlookSync.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace corvane {

class LinkApi;
class LinkWindow;
class ProgressModel;
class StepRegistry;
struct AppState;

// The phonebook as the last read from the handset left it.
struct PhonebookView {
    std::vector<PbRow> rows;
    int simTotalAtRead = 0;
    int simUsedAtRead = 0;
    int handsetTotalAtRead = 0;
    int handsetUsedAtRead = 0;
    int simPbTotal = 100;
    std::vector<int> simSlotUsed = std::vector<int>(501, 0);  // positions 0..500, 1 in use
};

// The phonebook the sync compares with; by default the phonebook page's list and the counts of
// its last read. Tests put their own in its place.
void setPhonebookViewProvider(std::function<PhonebookView()> provider);
PhonebookView currentPhonebookView();

// The working list of the write in progress.
struct OutlookSyncSession {
    std::vector<SyncRow> rows;
    std::vector<int> simSlotUsed = std::vector<int>(501, 0);
    int simPbTotal = 100;
    int barMax = 2;
    bool pbReloadNeeded = false;
    bool writing = false;       // the first record went out: the end empties the phonebook list
    QStringList refused;        // contacts with a number longer than the handset takes, not written
    QStringList notCarried;     // contacts holding a character the handset cannot store, not written
    QStringList notWhole;       // contacts with a value the handset would not give back whole, not written
    QStringList cut;            // contacts written with a value cut to the handset's field
    QStringList numbersLeftOff; // contacts whose further numbers of a kind the handset does not hold
    QStringList keptAsTheyAre;  // entries with two numbers of a kind, not rewritten
    QStringList skippedFiles;   // contact files that could not be read
    QStringList skippedCards;   // malformed cards of files whose other cards were read
    int skippedCardsUnlisted = 0;  // further malformed cards, counted only
    QStringList finishedMoves;  // files that still held cards an earlier, cut-short sync had moved out
    int recordsWritten = 0;     // records the handset took whole
    QString inFlight;           // the contact whose record is on its way, empty between records
};
OutlookSyncSession& outlookSyncSession();

enum class RecordSent { Sent, Nothing };

// Writes row appState().outlookSyncRow of the session to the handset. A contact written with
// its name or a value cut to the store's field, or without its further numbers of a kind, is
// named in the session.
RecordSent UpdatedPBFromList2(OutlookSyncSession& session, AppState& state, LinkApi& link);
// Takes the marked rows holding a character the handset cannot store (it would reach the
// handset as "?"), or a value the handset would not give back whole, out of the working list,
// naming each contact with the character or the value.
void dropRowsNotCarried(OutlookSyncSession& session, std::vector<SyncRow>& rows);
// Notes the numbers a row leaves off the handset (once the row is written or found in sync).
void noteNumbersLeftOff(OutlookSyncSession& session, const SyncRow& row);


// Moves on to the next marked row from outlookSyncRow (0: from the first row), starting its
// write, or ends the run after the last one. A failing record ends the run with a message.
void continueOutlookSync(AppState& state, LinkWindow& window, ProgressModel& progress);
// Registers the run with the running operations: a lost link, the watchdog or Disconnect end
// it through the same clean-up as its own last record.
void beginOutlookRun(AppState& state, LinkWindow& window);
// A note of the end message names at most this many contacts, cards or files, then says how
// many more there are; the full lists go into a file of the work folder that it names.
inline constexpr int kNamesShown = 10;
// The end message's notes: contacts not written, values cut, numbers left off, entries kept as
// they are, contacts not saved, files and malformed cards passed over (items' own, or the
// session's when items is null) and multi-card files cards moved out of. Clears them.
QString syncEndNotes(const ContactItems* items);
// The one end of the contacts-to-handset command, before its first record or after its last:
// finishes the registered run (flags, views, mask-off) and answers the end message's notes.
QString finishOutlookRun(AppState& state, LinkWindow& window);
// The normal end of the run; failure names what stopped it (empty after the last record).
void endOutlookSync(AppState& state, LinkWindow& window, ProgressModel& progress, const QString& failure = {});

// The run's steps: the record put's "W_CMD_DWLOAD_FILE" and its "W_CountOK".
void registerOutlookSteps(StepRegistry& steps);

// Interval of Timer1 while a record is in flight.
inline constexpr int kOutlookTimer1Ms = 500;

}  // namespace corvane
