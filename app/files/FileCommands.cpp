/*
 * Routes the main window's page and item commands to the code that carries them out. The delete
 * and fetch commands choose by curPage at the moment of the call, so the same button acts
 * differently from page to page.
 */
#include "files/FileCommands.h"

#include "files/DeleteCommand.h"
#include "files/ExportCommand.h"
#include "files/FetchCommand.h"
#include "files/FilePages.h"
#include "files/JavaPage.h"
#include "files/PageSeams.h"
#include "shell/AppState.h"
#include "shell/SharedRoutines.h"
#include "shell/ShellServices.h"

namespace corvane {

void procWallPaper() { enterMediaPage(PagePictures); }
void procMiDi() { enterMediaPage(PageRingtones); }
void procPhoto() { enterMediaPage(PagePhotos); }
void procGame() { enterJavaPage(); }

void procDelItem() {
    switch (appState().curPage) {
    case PagePictures:
    case PagePhotos:
    case PageRingtones: deleteSelectedFile(); break;
    case PagePhonebook: runPageSeam(pageSeams().deletePhonebookEntry, "deletePhonebookEntry"); break;
    case PageSms: runPageSeam(pageSeams().deleteSmsEntry, "deleteSmsEntry"); break;
    case PageJava: runPageSeam(pageSeams().deleteJavaGame, "deleteJavaGame"); break;
    // With page 0 on show only the selection check runs; its result is not used and nothing is
    // deleted.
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
    // The Java page and page 0 end up here, so the command does nothing there.
    default: break;
    }
}

}  // namespace corvane
