// PhonebookState.h - the phonebook's counters, flags and list rows that the page, the
// dispatcher's read steps, the editors and the SMS page share. User-interface thread only.
//
// ListView1 and ListView3 of the phonebook page are these rows; the widget list only shows
// list1. Other pages reach the lookups through SeekName(number) and SeekPCode(name) below.
#pragma once

#include "phonebook/PbListRow.h"
#include "shell/LinkResultRouter.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace corvane {

struct PhonebookState {
    std::vector<PbListRow> list1;  // ListView1 on the phonebook page (display rows, fillers)
    std::vector<PbListRow> list3;  // ListView3, the hidden lookup list

    int simPbUsed = 0;
    std::array<bool, 501> simSlotUsed{};  // SIM position p holds an entry
    int handsetPbUsed = 0;
    int simPbTotalAtRead = 0, simPbUsedAtRead = 0;
    int handsetPbTotalAtRead = 0, handsetPbUsedAtRead = 0;
    bool pbReloadNeeded = false;  // the handset phonebook changed since the last read
    bool readInFlight = false;    // a read from the handset has not yet filled the lists
    bool pbWriting = false;       // the save-to-handset command writes an imported list
    int batchLastRow = 0;         // BatchLastRow: rows of the import write
    QString tempPath;             // the import file remembered since the page was shown
    int selected1 = -1;           // selected row of ListView1 when no list widget exists

    // Read steps of the dispatcher.
    int pbFilesFetched = 0;  // 0: the next upload answers the index fetch
    int pbFileTotal = 0;
    bool fetchFailed = false;  // a fetch of the read in progress was reported failed
    QueuedRequest fetch;       // the fetch of the read (or of the import write's index) in flight
};

PhonebookState& phonebook();

// The hand-off files in AppFolder.
QString simPbPath();    // pb.sim
QString fpbTextPath();  // FPB.txt

// Lookups over ListView3 (see PhonebookLookups.h).
QString SeekName(const QString& number);
QString SeekPCode(const QString& name);

// Seams that later pages fill. Each is empty until its page installs it.
struct PhonebookHooks {
    // The record editor's entry: opens FrmEdit for a new record (procNewRec) ...
    std::function<void()> openNewRecordEditor;
    // ... or for row (0-based in list1) of ListView1; sim tells the SIM layout.
    std::function<void(int row, bool sim)> openRecordEditor;
    // The SMS page's commands that the shared phonebook commands branch to.
    std::function<void()> smsUpload;         // procUpload on the SMS page
    std::function<void()> smsNewMessage;     // procNewRec on the SMS page
    std::function<void()> smsEditMessage;    // procPBEditRec on the SMS page
    std::function<void()> smsClearFlags;     // procPBdelall's SMS flags
    std::function<void()> smsInboxDblClick;  // ListView1_DblClick on the SMS page
    std::function<void()> smsOutboxDblClick; // ListView2_DblClick on the SMS page
    // Recipient pick: adds (name, number) to the SMS window and shows it modally.
    std::function<void(const QString& name, const QString& number)> pickRecipient;
    std::function<void()> sendSmsToSelected; // pop-up item pmnusendSMS
    // Shows the capacity window modally; empty: the program's own window.
    std::function<void()> showCapability;
};

PhonebookHooks& phonebookHooks();

}  // namespace corvane
