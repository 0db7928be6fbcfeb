// ImportCommand.h - procImport, the import of a phonebook CSV file or a pair of message files
// into the page's lists, and the file seams the export command writes through.
#pragma once

#include "files/PageSeams.h"
#include "phonebook/ExchangeFiles.h"

#include <QString>
#include <functional>
#include <vector>

namespace corvane {

// The open dialog of the imports is files/PageSeams.h's openFileDialog().

// What the SMS page gives the message files and takes from them. Empty entries: the page has
// not registered, and its lists count as empty.
struct MessageFileSeams {
    std::function<std::vector<MessageFileRow>()> inboxRows;   // ListView1 of the SMS page
    std::function<std::vector<MessageFileRow>()> outboxRows;  // ListView2 of the SMS page
    // Imported rows: the inbox's columns and rows built, the inbox view shown and its tool
    // marked; then the outbox's, with the inbox view left in front.
    std::function<void(const std::vector<MessageFileRow>&)> showImportedInbox;
    std::function<void(const std::vector<MessageFileRow>&)> showImportedOutbox;
};
MessageFileSeams& messageFileSeams();

// The import command (toolbar button 4).
void procImport();

}  // namespace corvane
