// JavaIndexCheck.h - the game index checked against what the handset holds.
//
// At every connect and whenever the Java page opens, the handset's java_dl folder is listed
// and its index and the index's copy are fetched. An index that is missing, cut or names a
// package the folder lacks is rebuilt (JavaIndex: planIndexRepair) and put back, copy first,
// and the user is told. Nothing of an earlier run is needed: a handset that writes a put as
// it arrives can cut the index at any chunk, and the copy, written after every confirmed
// change, still names every game. The Java page lists the result.
#pragma once

#include <QString>

namespace corvane {

class StepRegistry;

// Starts the check; false when it already runs or cannot run now (no link, a transfer).
bool startJavaIndexCheck();
bool javaIndexCheckRunning();
// The check of the current connect has run to its end (or could not start).
bool javaIndexCheckDone();
// The handset path of the index's copy.
QString handsetIndexCopyPath();

void registerJavaIndexCheckSteps(StepRegistry& steps);

}  // namespace corvane
