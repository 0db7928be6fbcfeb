// RecordWriteSteps.h - the dispatcher's steps of a phonebook record write: after the record
// file's put ("W_CMD_DWLOAD_FILE" on the phonebook page) the handset takes the record in, the
// old entry of a move goes, and the write's one message is shown when all of that is done.
// The batch write and the contact sync run their own record loops (BatchWrite, OutlookSyncRun).
#pragma once

namespace corvane {

class StepRegistry;
enum class EndReason;

// The end of one record write of the editors (RunningOperations' routine for RecordWrite).
void endRecordWrite(EndReason reason);
// A record write of the editors (a handset record or a SIM entry) starts: it runs until the
// handset has taken it in, whatever page shows meanwhile, and ends through endRecordWrite.
void beginRecordWrite();

void registerRecordWriteSteps(StepRegistry& steps);

}  // namespace corvane
