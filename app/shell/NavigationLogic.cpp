/*
 * Decides which navigation picture shows its lit image and passes each change to the loader. hover
 * lights a picture and arms navHoverState; two later timer2Tick calls count that state down and
 * relight the current page's picture. navHighlight belongs to the caller, which has to pass the
 * same variable to both methods.
 */
#include "shell/NavigationLogic.h"

#include "shell/AppState.h"

namespace corvane {

const std::array<NavPicture, kNavPictureCount>& navPictures() {
    static const std::array<NavPicture, kNavPictureCount> table{{
        {1, "PictureWallPaper", "wallpaper", PagePictures, "mnuwallpaper"},
        {2, "PictureMiDi", "midi", PageRingtones, "mnumidi"},
        {3, "PicturePhoneBook", "phonebook", PagePhonebook, "mnuphonebook"},
        {4, "PictureSMS", "sms", PageSms, "mnusms"},
        {5, "PicturePhoto", "photo", PagePhotos, "mnuphoto"},
        {6, "PictureGame", "game", PageJava, "mnugame"},
    }};
    return table;
}

int navNumberForPage(int page) {
    for (const NavPicture& p : navPictures()) {
        if (p.page == page) return p.number;
    }
    return 0;
}

// Number 3 gives "phonebook.bmp" when highlighted and "phonebook0.bmp" when not; a number outside
// 1 to 6 gives an empty name.
QString navImageFile(int number, bool highlighted) {
    if (number < 1 || number > kNavPictureCount) return {};
    const NavPicture& p = navPictures()[number - 1];
    return QString::fromLatin1(p.stem) + (highlighted ? QString() : QStringLiteral("0")) + QStringLiteral(".bmp");
}

void NavigationLogic::hover(int number, int& navHighlight) {
    navHoverState = 1;
    // Further moves over the same picture load nothing, but the state is already back at 1, so the
    // two-tick wait starts again.
    if (navHighlight == number) return;
    if (navHighlight >= 1 && navHighlight <= kNavPictureCount) m_load(navHighlight, false);
    navHighlight = number;
    m_load(number, true);
}

void NavigationLogic::timer2Tick(int curPage, int& navHighlight) {
    if (navHoverState == 2) {
        navHoverState = 0;
        clearNavPicture();
        const int number = navNumberForPage(curPage);
        // A page without a picture leaves all six with their normal images.
        if (number != 0) {
            navHighlight = number;
            m_load(number, true);
        }
    } else if (navHoverState == 1) {
        navHoverState = 2;
    }
}

void NavigationLogic::clearNavPicture() {
    for (const NavPicture& p : navPictures()) m_load(p.number, false);
}

void NavigationLogic::showHighlighted(int number) { m_load(number, true); }

}  // namespace corvane
