// PhonebookDownload.h - the save-to-handset command on the phonebook page: checks the imported
// list against the room measured at the last read and starts its batch write.
#pragma once

namespace corvane {

// procDownPic's phonebook branch.
void procDownPicPhonebook();

}  // namespace corvane
