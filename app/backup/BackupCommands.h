// BackupCommands.h - the backup and restore commands of the File menu.
#pragma once

namespace corvane {

void mnuBakup_Click();
void mnuRestore_Click();

}  // namespace corvane
