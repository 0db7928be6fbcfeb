// FileCommands.h - the handset-file pages' procedures that the main window runs.
#pragma once

namespace corvane {

void procWallPaper();  // pictures page
void procMiDi();       // ringtones page
void procPhoto();      // photos page
void procGame();       // Java games page
void procDelItem();    // deletes the selected item
void procUpPic();      // fetches files to the PC, exports the phonebook or the messages
void procDownPic();    // puts a file into the handset

}  // namespace corvane
