#include "files/FileCommands.h"

#include "files/DeleteCommand.h"
#include "files/ExportCommand.h"
#include "files/FetchCommand.h"
#include "files/FilePages.h"
#include "files/PageSeams.h"
#include "phonebook/BatchWrite.h"
#include "shell/AppState.h"
#include "shell/SharedRoutines.h"
#include "shell/ShellServices.h"

namespace corvane {

namespace {
void runSeam(const std::function<void()>& fn) {
    if (fn) fn();
}
}  // namespace

void procWallPaper() { enterMediaPage(PagePictures); }
void procMiDi() { enterMediaPage(PageRingtones); }
void procPhoto() { enterMediaPage(PagePhotos); }
void procGame() { openPageFrame(PageJava); }

void procDelItem() {
    switch (appState().curPage) {
    case PagePictures:
    case PagePhotos:
    case PageRingtones: deleteSelectedFile(); break;
    case PagePhonebook: runSeam(pageSeams().deletePhonebookEntry); break;
    case PageSms: runSeam(pageSeams().deleteSmsEntry); break;
    case PageJava: runSeam(pageSeams().deleteJavaGame); break;
    case 0: CheckSelected(); break;
    default: break;
    }
}

void procUpPic() {
    switch (appState().curPage) {
    case PagePictures:
    case PagePhotos:
    case PageRingtones: fetchSelectedFiles(); break;
    case PagePhonebook: exportPhonebook(); break;
    case PageSms: exportMessages(); break;
    default: break;
    }
}

void procDownPic() {
    switch (appState().curPage) {
    case PagePhonebook: startBatchWrite(); break;
    default: break;
    }
}

}  // namespace corvane
