// OutlookCommands.h - the two contact-sync commands of the File menu.
#pragma once

namespace corvane {

void procSyncToOutlook();    // phonebook to the contact store
void procSyncFromOutlook();  // contact store to the phonebook

}  // namespace corvane
