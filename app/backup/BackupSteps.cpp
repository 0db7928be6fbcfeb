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
    // never swallows the text.
    auto when = [engine](bool (*mode)(const StepContext&)) {
        return [engine, mode](const StepContext& c) { return engine() != nullptr && mode(c); };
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
              Step{"backup transfer tick", when(transferTick), run(&BackupEngine::countTick, StepEnd::Tail), kBeforePageSteps});
    // "W_CountOK" shows nothing during backup and restore; a restore counts it as the put's
    // success.
    steps.add(notify::CountOk,
              Step{"backup put stored", when(walking), run(&BackupEngine::countOk, StepEnd::Tail), kBeforePageSteps});
}

void noteBackupLinkResult(BackupEngine& engine, const AppState& s, int status, int error) {
    if (!s.bakupFileMode && !s.restoreFileMode && !s.checkSmsAndPbMode) return;
    if (status == 0 || status == 1) engine.noteResult(status == 1, error);
}

}  // namespace corvane
