// BackupCommands.h - the backup and restore commands of the File menu.
#pragma once

#include <QStringList>

namespace corvane {

struct BakupContent;
enum class BakupCheck;

void mnuBakup_Click();
void mnuRestore_Click();

// The restore's test of the chosen file, from the outcome of its check (BackupEngine::
// checkRestoreFile: the name, then the digest and the structure): shows the
// invalid-name or corrupt-file message itself; true for a file that may be restored.
bool IsValidBakupFile(BakupCheck check);

// The stored paths of a checked file, in table order (those whose bytes read back as a path).
QStringList procReadBakHeader(const BakupContent& content);

}  // namespace corvane
