/*
 * Answers whether a put, a fetch, a delete or the Java index check is under way, and turns a new
 * command away with a message if one is.
 */
#include "files/FileTransfers.h"

#include "connection/RunningOperations.h"
#include "files/FileTexts.h"
#include "files/JavaIndexCheck.h"

namespace corvane {

bool fileTransferRunning() {
    const RunningOperations& operations = runningOperations();
    return operations.running(OperationKind::FilePut) || operations.running(OperationKind::FileFetch) ||
           operations.running(OperationKind::FileDelete) || javaIndexCheckRunning();
}

bool refuseWhileTransferRuns() {
    if (!fileTransferRunning()) return false;
    filetext::show(filetext::transferRunning());
    return true;
}

}  // namespace corvane
