// NavigationLogic.h - the six navigation pictures and their hover look.
//
// A picture lights up while the mouse is over it; two moves over the background later the
// current page's picture is lit again. Every image change is a load of the picture's file,
// read anew each time, through the loader the window gives.
#pragma once

#include <QString>

#include <array>
#include <functional>

namespace corvane {

inline constexpr int kNavPictureCount = 6;

// Navigation pictures by number 1..6.
struct NavPicture {
    int number;
    const char* control;      // PictureWallPaper ...
    const char* stem;         // "wallpaper": normal "wallpaper0.bmp", highlighted "wallpaper.bmp"
    int page;                 // CurPage of its page
    const char* menuItem;     // mnuwallpaper ...
};
const std::array<NavPicture, kNavPictureCount>& navPictures();

// The number of the picture of a page (CurPage), 0 for none.
int navNumberForPage(int page);
QString navImageFile(int number, bool highlighted);

class NavigationLogic {
public:
    // Loads picture number's normal or highlighted image.
    using Loader = std::function<void(int number, bool highlighted)>;

    explicit NavigationLogic(Loader loader) : m_load(std::move(loader)) {}

    int navHoverState = 0;  // 0 idle, 1 over a picture, 2 moved on once since

    // Mouse over picture number (1..6); navHighlight is the program's NavHighlight.
    void hover(int number, int& navHighlight);
    // The hover-reset step, one call per move over the background (Timer2_Timer).
    void timer2Tick(int curPage, int& navHighlight);
    // Normal images into all six pictures; NavHighlight unchanged.
    void clearNavPicture();
    // A page procedure shows its picture lit.
    void showHighlighted(int number);

private:
    Loader m_load;
};

}  // namespace corvane
