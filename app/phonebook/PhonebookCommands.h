// PhonebookCommands.h - the phonebook page's procedures that the main window runs.
#pragma once

namespace corvane {

void ProcPhoneBook();  // opens the phonebook page
void procPBdelall();   // empties the list
void procNewRec();     // new record
void procPBEditRec();  // edits the selected record
void procImport();     // imports a phonebook CSV or message file
void procCapacity();   // shows the capacity window
void procUpload();     // reads the phonebook or the messages from the handset

}  // namespace corvane
