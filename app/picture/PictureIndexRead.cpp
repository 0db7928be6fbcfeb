#include "picture/PictureIndexRead.h"

#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "connection/Notifications.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

namespace corvane {

namespace {

constexpr int kSlots = 40;
constexpr int kSlotDeleteWritten = 4;   // OpPhase: the slot's picture removal was asked for
constexpr int kSlotReleased = 5;        // OpPhase: the slot's release was asked for

struct PictureIndexState {
    bool fetchPending = false;  // the index fetch was queued; its "W_CMD_UPLOAD_FILE" is ours
    QueuedRequest fetch;        // that fetch
    bool readingOut = false;    // VBReadImgInx is setting its texts
    bool read = false;          // the read-out ran to its end
    int deleteSlot = 0;         // the slot a delete named
    PictureSlotTable table;
    PictureIndexDone done;
};

PictureIndexState g;

bool refused() {
    const AppState& s = appState();
    return !s.linkConnected || s.operationBusy || runningOperations().anyRunning();
}

void readEnded(EndReason) {
    g.fetchPending = false;
    g.readingOut = false;
    PictureIndexDone done = std::move(g.done);
    g.done = nullptr;
    if (done) done(g.read, g.table);
}

// After the handler of the fetch's text has returned: the read-out sets texts of its own.
void readOut() {
    if (!runningOperations().running(OperationKind::PictureIndexRead)) return;
    g.table = PictureSlotTable{};
    g.readingOut = true;
    linkApi().readImgInx();
    g.readingOut = false;
    g.read = g.table.PicCount == kSlots;
    runningOperations().finish(OperationKind::PictureIndexRead);
}

bool indexFetchDue(const StepContext& ctx) {
    return g.fetchPending && g.fetch.ownsCompletion() && !ctx.state.bakupFileMode && !ctx.state.checkSmsAndPbMode;
}

StepEnd indexFetched(StepContext& ctx) {
    g.fetchPending = false;
    if (!g.fetch.succeeded()) {
        runningOperations().finish(OperationKind::PictureIndexRead);
        return StepEnd::Tail;
    }
    ctx.window.post(readOut);
    return StepEnd::Tail;
}

bool slotText(const StepContext&) { return g.readingOut; }

StepEnd takeSlotText(StepContext& ctx) {
    g.table.takeText(ctx.text);
    return StepEnd::Tail;
}

bool slotDeleteWritten(const StepContext& ctx) { return ctx.state.opPhase == kSlotDeleteWritten; }

// The removal of the slot's picture has been written: the slot is released on the handset and
// its row shows a free slot. The slot is the one the delete named, whatever row is selected now.
StepEnd W_DEFAULT_PROCESS(StepContext& ctx) {
    linkApi().syFile(g.deleteSlot);
    ctx.state.opPhase = kSlotReleased;
    g.table.freeSlot(g.deleteSlot);
    return StepEnd::Tail;
}

}  // namespace

bool procReadPictureIndex(PictureIndexDone done) {
    if (refused()) return false;
    g.done = std::move(done);
    g.read = false;
    runningOperations().begin(OperationKind::PictureIndexRead, readEnded, OperationOptions{.closesProgress = false});
    g.fetchPending = true;
    linkApi().imgUploadFile();
    g.fetch = lastQueuedRequest(RAVHELM_CMD_UPLOAD_FILE);
    return true;
}

bool procDeletePictureSlot(int slot) {
    if (slot < 1 || slot > kSlots || refused()) return false;
    g.deleteSlot = slot;
    if (!linkApi().deleteImgFile(slot)) return false;
    appState().opPhase = kSlotDeleteWritten;
    return true;
}

const PictureSlotTable& pictureSlotTable() { return g.table; }

void registerPictureSlotSteps(StepRegistry& steps) {
    steps.add(notify::UploadFile, Step{"picture index fetched", indexFetchDue, indexFetched, -1});
    for (const char* prefix : {"WT_1_", "WT_2_", "WT_3_"})
        steps.addPrefix(QLatin1String(prefix), Step{"picture slot row", slotText, takeSlotText});
    steps.add(notify::DefaultProcess, Step{"picture slot released", slotDeleteWritten, W_DEFAULT_PROCESS});
}

}  // namespace corvane
