#include "files/FilePages.h"

#include "connection/Dispatcher.h"
#include "connection/Notifications.h"
#include "connection/ProgressModel.h"
#include "connection/RunningOperations.h"
#include "connection/StepRegistry.h"
#include "connection/LinkResults.h"
#include "connection/LinkWindow.h"
#include "files/DirListing.h"
#include "files/FetchCommand.h"
#include "files/FileListView.h"
#include "files/FileNames.h"
#include "files/FilePagesState.h"
#include "files/FileTexts.h"
#include "files/SendCommand.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellServices.h"

#include <QFile>
#include <QWidget>

namespace corvane {

namespace {

struct ToolButtonTip {
    int button;
    const char16_t* chinese;
    const char16_t* english;
};

struct MediaPage {
    int page;
    int listRequest;
    filetext::TextPair (*progressText)();
    std::vector<ToolButtonTip> buttons; // from the Connect button leftwards
};

const MediaPage& mediaPage(int page) {
    static const MediaPage pictures{PagePictures, 1, &filetext::readingPictures,
                                    {{9, u"下载图片到手机", u"Download pictures to handset"},
                                     {1, u"删除选定的图片", u"Delete selected picture"},
                                     {7, u"上传选定的图片到PC机", u"Upload selected picture to PC"}}};
    static const MediaPage ringtones{PageRingtones, 2, &filetext::readingRingers,
                                     {{9, u"下载铃声到手机", u"Download ringtones to handset"},
                                      {1, u"删除选定铃声", u"Delete selected ringer"},
                                      {7, u"上传选定铃声到PC机", u"Upload selected ringer to PC"}}};
    static const MediaPage photos{PagePhotos, 3, &filetext::readingPhotos,
                                  {{1, u"删除选定照片", u"Delete selected photo"},
                                   {7, u"上传选定照片到PC机", u"Upload selected photo to PC"}}};
    return page == PageRingtones ? ringtones : page == PagePhotos ? photos : pictures;
}

int pageOfListRequest(int request) {
    switch (request) {
    case 1: return PagePictures;
    case 2: return PageRingtones;
    case 3: return PagePhotos;
    default: return 0;
    }
}

void hideControl(const char* name) {
    if (QWidget* control = mainWindowControl(QString::fromLatin1(name))) control->hide();
}

bool passesGuards(int page) {
    AppState& s = appState();
    if (!s.driveReady) {
        filetext::show(filetext::diskNotReady());
        return false;
    }
    if (!s.linkConnected) {
        filetext::show(filetext::notConnected());
        if (page == PagePictures) s.operationBusy = false;
        return false;
    }
    return !s.operationBusy;
}

void makeListThePages(int page) {
    FileListView& view = fileListView();
    hideControl("ListView2");
    hideControl("ActiveBar21");
    view.clearAll();
    const CaptionTable& words = captions();
    view.setColumns({words.CapName, words.CapStatus, words.CapSizeBytes}, {0.5, 0.25, 0.25});
    if (page == PagePhotos) view.setSingleSelection();
    view.showList();
}

QString listTempPath() { return appState().appFolder + QStringLiteral("List.temp"); }

// The listing's text; none when the library reports it failed (refused or cut), since List.temp
// then holds no trustworthy answer.
std::optional<QString> takeListingText(const QueuedRequest& listing) {
    std::optional<QString> text;
    QFile file(listTempPath());
    if (!listing.failed() && file.open(QIODevice::ReadOnly)) text = fromGbk(file.readAll());
    file.close();
    QFile::remove(listTempPath());
    return text;
}

// The one end of a page's listing. Finished (its window closed, by the listing or by itself):
// the page procedure's wait is over; a listing still to come (a ringtone listing's mp3 part, a
// late answer) adds to the list without a window. Cut short: no listing will come, so none
// waits, and the rows had so far go, since they are not the whole folder.
void endListing(int page, EndReason reason) {
    AppState& s = appState();
    FilePagesState& f = filePages();
    if (reason == EndReason::Finished) {
        for (PendingListing& listing : f.listings) listing.closesProgress = false;
    } else {
        f.listings.clear();
        f.listMp3Pending = false;
        s.pendingListRequest = 0;
        if (s.curPage == page) {
            fileListView().setRows({});
            f.listUnknown = true;
        }
    }
    placePageButtons(page);
    s.operationBusy = false;
}

void queueListing(const QString& folder, PendingListing listing) {
    QFile::remove(listTempPath()); // never read an older listing as this one's
    linkApi().getList(folder);
    listing.request = lastQueuedRequest(RAVHELM_CMD_GET_DIR_LIST);
    filePages().listings.push_back(listing);
}

}  // namespace

void placePageButtons(int page) {
    const MediaPage& p = mediaPage(page);
    int slot = 1;
    for (const ToolButtonTip& b : p.buttons) {
        showToolButton(b.button, slot++, tr2(QString::fromUtf16(b.chinese), QString::fromUtf16(b.english)));
    }
}

void enterMediaPage(int page) {
    AppState& s = appState();
    restorebutton();
    s.newSmsBreak = false;
    if (s.curPage == PageSms && s.smsImported) s.smsImported = false;
    if (!passesGuards(page)) return;
    s.operationBusy = true;

    const MediaPage& p = mediaPage(page);
    makeListThePages(page);
    openPageFrame(page);
    s.pendingListRequest = p.listRequest;
    filePages().listUnknown = true; // until its listing is read whole
    s.opPhase = 2;
    s.itemSelected = false;

    ProgressModel& progress = progressWindow();
    progress.setLabel(p.progressText().text());
    s.modalOpen = true;
    runningOperations().begin(OperationKind::Listing, [page](EndReason reason) { endListing(page, reason); });
    // The window closed by itself (nothing came for ten seconds): the page's wait is over; a
    // listing that still comes fills the list.
    progress.setAfterClose([] { runningOperations().finish(OperationKind::Listing); });
    showProgressWindow();
}

void proc_EXEC(int selectProc) {
    const int page = pageOfListRequest(selectProc);
    if (page == 0) return;
    const QString folder = listFolder(appState().handsetRoot, selectProc);
    queueListing(folder, PendingListing{page, true, selectProc == 2, false, {}});
    runningOperations().setRequestOut(OperationKind::Listing);
    if (selectProc == 2) filePages().listMp3Pending = true;
}

namespace {

// Listings that the file pages asked for, each on its own completion; the backup and restore
// engines and the game index check read their own.
bool pageListingDue(const StepContext& ctx) {
    const AppState& s = ctx.state;
    const std::deque<PendingListing>& listings = filePages().listings;
    return !listings.empty() && listings.front().request.ownsCompletion() && !s.bakupFileMode &&
           !s.restoreFileMode && !s.checkSmsAndPbMode;
}

StepEnd fillListing(StepContext& ctx) {
    FilePagesState& f = filePages();
    const PendingListing listing = f.listings.front();
    f.listings.pop_front();
    const std::optional<QString> text = takeListingText(listing.request);
    // The user has gone on to another page: its list is not this listing's.
    if (listing.page != ctx.state.curPage) return StepEnd::Tail;

    FileListView& view = fileListView();
    // The page's first listing is its list; only its second part (the ringtones' mp3 folder)
    // adds to what the first one showed.
    std::vector<FileListRow> rows = listing.secondPart ? view.rows() : std::vector<FileListRow>{};
    // Known once the page's first listing is read whole; a failed part makes it unknown (one
    // message for a ringtone page whose both parts fail).
    if (!text && !(listing.secondPart && f.listUnknown)) ctx.window.showMessage(filetext::listUnread().text());
    if (!text) f.listUnknown = true;
    else if (!listing.secondPart) f.listUnknown = false;
    appendListing(rows, parseDirListing(text.value_or(QString()), captions().CapUsed));
    if (listing.thenMp3 && f.listMp3Pending) {
        f.listMp3Pending = false;
        queueListing(mp3Folder(ctx.state.handsetRoot), PendingListing{listing.page, false, false, true, {}});
    }
    sortByNameDescending(rows);
    view.setRows(rows);
    view.showList();
    if (listing.closesProgress) {
        runningOperations().finish(OperationKind::Listing);
        ctx.progress.close();
        ctx.state.modalOpen = false;
    }
    return StepEnd::Tail;
}

}  // namespace

void registerFileSteps(StepRegistry& steps) {
    steps.add(notify::GetDirList, Step{"file page listing", pageListingDue, fillListing});
    steps.add(notify::UploadFile, Step{"file page fetch", fetchStepApplies, fetchFinished});
    registerSendSteps(steps);
}

}  // namespace corvane
