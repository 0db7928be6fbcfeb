// SharedRoutines.h - small routines that several windows share.
#pragma once

#include <cstdint>

namespace corvane {

// A new id for a side-bar tool: 20001 on the first call, one more on each further call.
int32_t NextToolId();
void resetToolIdsForTest();

// True for the keys a number box accepts: 0-9, *, #, +, p, P, w, W and backspace (8).
bool IsPhoneKey(int keyAscii);

// A side-bar band's 32-bit flag word.
struct ToolFlagWord {
    int32_t flags = 0;
};
void SetToolFlags(int32_t mask, ToolFlagWord& band);   // flags |= mask
void ClearToolFlags(int32_t mask, ToolFlagWord& band); // flags &= ~mask

// 1 when a row of the first list is selected (ItemSelected not 0); otherwise shows
// "没有选中任何一项" / "No one is selected." and answers 0.
int CheckSelected();

}  // namespace corvane
