#include "files/FileTransfers.h"

#include "connection/RunningOperations.h"
#include "files/DeleteCommand.h"
#include "files/FileTexts.h"
#include "files/JavaIndexCheck.h"

namespace corvane {

bool fileTransferRunning() {
    const RunningOperations& operations = runningOperations();
    // A contact or message delete waiting for its answer counts too: the answer is the next
    // result block, which a transfer's steps could not tell from their own.
    return operations.running(OperationKind::FilePut) || operations.running(OperationKind::FileFetch) ||
           operations.running(OperationKind::FileDelete) || handsetDeleteWaiting() || javaIndexCheckRunning();
}

bool refuseWhileTransferRuns() {
    if (!fileTransferRunning()) return false;
    filetext::show(filetext::transferRunning());
    return true;
}

}  // namespace corvane
