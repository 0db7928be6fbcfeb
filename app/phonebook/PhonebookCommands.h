// PhonebookCommands.h - the phonebook page's procedures that the main window runs.
#pragma once

#include <functional>

namespace corvane {

class StepRegistry;

void ProcPhoneBook();  // opens the phonebook page
int Check2List();      // 1 when a row of ListView2 is selected, else tells the user and gives 0
void procPBdelall();   // empties the list
void procNewRec();     // new record
void procPBEditRec();  // edits the selected record
void procImport();     // imports a phonebook CSV or message file
void procCapacity();   // shows the capacity window
void procUpload();     // reads the phonebook or the messages from the handset

// The page's whole toolbar again, as the page was built (Save to handset while an imported
// list waits to be saved); with no handset, the import button alone. Nothing when another page
// shows.
void restorePhonebookToolbar();

// Fill ListView1 (display rows, padded and sorted, counters updated) and ListView3 (lookup
// rows) from pb.sim and FPB.txt in AppFolder. Each empties its list first, so no read ever
// shows a row twice. Both answer whether both files were read whole.
bool ReadPBFromFile();
bool ReadPBFromFile3();

// The New or Edit that waited for the read checking a write whose answer was lost, taken (and
// forgotten): the read's end runs it once the read is whole, and drops it otherwise.
std::function<void()> takeCommandAfterCheck();

// The dispatcher's steps of the phonebook read ("W_CMD_GET_SIM_PHONEBOOK" and the
// "W_CMD_UPLOAD_FILE" steps on the phonebook page).
void registerPhonebookSteps(StepRegistry& steps);

}  // namespace corvane
