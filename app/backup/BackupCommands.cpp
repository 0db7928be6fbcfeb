// Placeholder bodies until backup and restore land.
#include "backup/BackupCommands.h"

#include "shell/ShellServices.h"

namespace corvane {

void mnuBakup_Click() { HideBorder(); }
void mnuRestore_Click() { HideBorder(); }

}  // namespace corvane
