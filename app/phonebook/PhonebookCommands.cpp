// Placeholder bodies until the phonebook page lands.
#include "phonebook/PhonebookCommands.h"

#include "shell/AppState.h"
#include "shell/ShellServices.h"

namespace corvane {

void ProcPhoneBook() { openPageFrame(PagePhonebook); }
void procPBdelall() {}
void procNewRec() {}
void procPBEditRec() {}
void procImport() {}
void procCapacity() {}
void procUpload() {}

}  // namespace corvane
