/*
 * Turns the index texts, fed one at a time, into list rows. PicCount advances with each slot's
 * first text, so a later size text finds its row by that count.
 */
#include "picture/PictureSlots.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"

namespace corvane {

QString userImageName(int number) {
    return tr2(QStringLiteral("用户图像"), QStringLiteral("User image")) + u' ' + QString::number(number);
}

void PictureSlotTable::takeText(const QString& text) {
    if (text.startsWith(QLatin1String("WT_1_"))) {
        rows.push_back(FileListRow{text.mid(5), captions().CapUsed, {}});
        ++PicCount;
    }
    // The size goes to the row the last name or free-slot text opened; one arriving before any row
    // is dropped, since PicCount - 1 would be -1.
    if (text.startsWith(QLatin1String("WT_2_")) && PicCount >= 1 && PicCount <= static_cast<int>(rows.size())) {
        rows[static_cast<size_t>(PicCount - 1)].size = text.mid(5);
    }
    if (text.startsWith(QLatin1String("WT_3_"))) {
        ++PicCount;
        rows.push_back(FileListRow{userImageName(PicCount), captions().CapUnused, QStringLiteral("0")});
    }
}

void PictureSlotTable::freeSlot(int slot) {
    if (slot < 1 || slot > static_cast<int>(rows.size())) return;
    rows[static_cast<size_t>(slot - 1)] = FileListRow{userImageName(slot), captions().CapUnused, QStringLiteral("0")};
}

}  // namespace corvane
