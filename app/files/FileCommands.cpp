// Placeholder bodies until the handset-file pages land.
#include "files/FileCommands.h"

#include "picture/editor/frmZoom.h"
#include "shell/AppState.h"
#include "shell/ShellServices.h"

namespace corvane {

void procWallPaper() { openPageFrame(PagePictures); }
void procMiDi() { openPageFrame(PageRingtones); }
void procPhoto() { openPageFrame(PagePhotos); }
void procGame() { openPageFrame(PageJava); }
void procDelItem() {}
void procUpPic() {}
void procDownPic() {
    if (appState().curPage == PagePictures) sendPictureFromPicturesPage();
}

}  // namespace corvane
