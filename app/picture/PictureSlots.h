// PictureSlots.h - the handset's 40 user picture slots as list rows.
//
// The library reads its copy of the handset's picture index out as texts, one pair a slot:
// "WT_1_" and the name then "WT_2_" and the size for a used slot, "WT_3_" then the empty text
// for a free one. PictureSlotTable turns those texts into rows; the read and the slot delete
// that use it are in PictureIndexRead.h.
#pragma once

#include "files/FileListRow.h"

#include <QString>
#include <vector>

namespace corvane {

// "User image" / "用户图像", a blank and the slot number: the row of a free slot.
QString userImageName(int number);

struct PictureSlotTable {
    // One row a slot, in slot order: name, CapUsed or CapUnused, size in bytes or "0".
    std::vector<FileListRow> rows;
    // Rows taken so far: the number of the slot the last text was about.
    int PicCount = 0;

    // One index text. All three tests are made in turn on the same text; a text that is none of
    // the three changes nothing.
    void takeText(const QString& text);
    // The row of slot (1 to 40) becomes a free slot's row.
    void freeSlot(int slot);
};

}  // namespace corvane
