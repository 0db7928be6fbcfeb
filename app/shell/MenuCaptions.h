// MenuCaptions.h - the captions of the label menus and their items in both languages.
#pragma once

#include <array>

namespace corvane {

struct MenuCaption {
    const char* control;  // object name of the label or the menu item
    const char* chinese;
    const char* english;
};

// The nineteen captions in the order start-up sets the English ones.
const std::array<MenuCaption, 19>& menuCaptions();

// The caption of control in language (0 Chinese, 1 English); empty for an unknown control.
const char* menuCaption(const char* control, int language);

}  // namespace corvane
