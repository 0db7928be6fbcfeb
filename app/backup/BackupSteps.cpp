#include "backup/BackupSteps.h"

#include "backup/BackupEngine.h"
#include "connection/Notifications.h"
#include "shell/AppState.h"

namespace corvane {

namespace {

constexpr int kBeforePageSteps = -100;

bool prePass(const StepContext& c) { return c.state.checkSmsAndPbMode; }
bool backupFetch(const StepContext& c) { return !c.state.checkSmsAndPbMode && c.state.bakupFileMode; }
bool walking(const StepContext& c) { return c.state.bakupFileMode || c.state.restoreFileMode; }
bool restoring(const StepContext& c) { return c.state.restoreFileMode; }
bool transferTick(const StepContext& c) {
    return !c.state.checkSmsAndPbMode && (c.state.bakupFileMode || c.state.restoreFileMode);
}

}  // namespace

void registerBackupSteps(StepRegistry& steps, std::function<BackupEngine*()> engine) {
    // A step applies only while there is an engine to move on, so a registration without one
    // never swallows the text, and only to the engine's own request: the late answer of a
    // request another command queued before the backup began is that command's.
    using Own = bool (BackupEngine::*)() const;
    auto when = [engine](bool (*mode)(const StepContext&), Own own = &BackupEngine::ownsCompletion) {
        return [engine, mode, own](const StepContext& c) {
            BackupEngine* e = engine();
            return e != nullptr && mode(c) && (e->*own)();
        };
    };
    auto run = [engine](void (BackupEngine::*member)(), StepEnd end) {
        return [engine, member, end](StepContext&) {
            if (BackupEngine* e = engine()) (e->*member)();
            return end;
        };
    };
    steps.add(notify::UploadFile,
              Step{"backup pre-pass", when(prePass), run(&BackupEngine::prePassFetched, StepEnd::NoTail), kBeforePageSteps});
    steps.add(notify::UploadFile,
              Step{"backup fetch", when(backupFetch), run(&BackupEngine::fileFetched, StepEnd::NoTail), kBeforePageSteps});
    steps.add(notify::GetDirList,
              Step{"backup folder walk", when(walking), run(&BackupEngine::listingReceived, StepEnd::NoTail), kBeforePageSteps});
    steps.add(notify::DownloadFile,
              Step{"restore put", when(restoring), run(&BackupEngine::recordPut, StepEnd::NoTail), kBeforePageSteps});
    steps.add(notify::Count,
              Step{"backup transfer tick", when(transferTick, &BackupEngine::requestInService),
                   run(&BackupEngine::countTick, StepEnd::Tail), kBeforePageSteps});
    // "W_CountOK" shows nothing during backup and restore; a restore counts it as the put's
    // success.
    steps.add(notify::CountOk,
              Step{"backup put stored", when(walking, &BackupEngine::requestInService),
                   run(&BackupEngine::countOk, StepEnd::Tail), kBeforePageSteps});
}

}  // namespace corvane
