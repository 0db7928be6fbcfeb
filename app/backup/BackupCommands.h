// BackupCommands.h - the backup and restore commands of the File menu.
#pragma once

#include <QStringList>

namespace corvane {

struct BakupContent;

void mnuBakup_Click();
void mnuRestore_Click();

// The restore's test of the chosen file: its name, then the whole file read and checked
// (digest, structure, stored paths); shows the invalid-name or corrupt-file message itself.
// True fills content.
bool IsValidBakupFile(const QString& path, BakupContent* content);

// The stored paths of a checked file, in table order.
QStringList procReadBakHeader(const BakupContent& content);

}  // namespace corvane
