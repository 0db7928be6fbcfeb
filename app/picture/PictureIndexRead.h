// PictureIndexRead.h - reading the handset's picture index into slot rows, and freeing a slot.
//
// procReadPictureIndex fetches the index (the library's VBIMGUploadFile) and, once the fetch
// has succeeded, has the library read it out (VBReadImgInx). The slot texts are taken only while
// that read-out runs: the same texts at any other time belong to no request and change
// nothing. done runs once, on the user-interface thread, with whether the index was read and
// the rows; a read cut short (lost link, Disconnect, exit) ends with false.
//
// procDeletePictureSlot removes the picture of one slot (VBDeleteImgFile) and, once the library
// has written that command ("W_DEFAULT_PROCESS" while OpPhase is 4), releases the slot on the
// handset (VBSyFile, OpPhase 5) and turns the slot's row into a free slot's row.
#pragma once

#include "picture/PictureSlots.h"

#include <functional>

namespace corvane {

class StepRegistry;

using PictureIndexDone = std::function<void(bool read, const PictureSlotTable& slots)>;

// False when refused: no handset connected, or another operation runs.
bool procReadPictureIndex(PictureIndexDone done);
// False when refused: slot outside 1 to 40, no handset connected, another operation runs, or
// no whole index has been fetched.
bool procDeletePictureSlot(int slot);

// The rows of the last index read, with the slots freed since.
const PictureSlotTable& pictureSlotTable();

void registerPictureSlotSteps(StepRegistry& steps);

}  // namespace corvane
