// SkinSlicer.h - cuts the button images out of the four skin sheets (CutToolButtons).
//
// Each sheet in the resource folder is a row of equally tall cells; every cell is written as a
// bitmap of its own into the work folder (the 46 SkinImageFiles), which the navigation bar, the
// toolbar and the picture editor load by name. Cells are cut in memory: the user's clipboard is
// never touched.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvane {

struct SkinCell {
    const char* sheet;  // file name in the resource folder
    int x;              // left edge of the cell on the sheet (pixels); every cell starts at y 0
    int width;
    int height;
    QString file;       // file name written into the work folder
};

// The 46 cells in cutting order.
const std::vector<SkinCell>& skinCells();
// Their file names, in the same order.
QStringList skinImageFiles();

// Width of the work picture the sheets are drawn on; temp.bmp has this width.
inline constexpr int kWorkPictureWidth = 1200;

struct SlicerResult {
    QStringList written;        // files written, in order (a repeated pass writes again)
    QStringList missingSheets;  // sheets that could not be read (their cells are placeholders)
    int passes = 0;             // 1, or 2 when the first pass failed to write a file
    bool ok = false;            // every file of the last pass was written
};

// A plain cell of the documented size, for a sheet that cannot be read.
QImage placeholderCell(int width, int height);

// Cuts every cell of the sheets in resourceFolder into workFolder, rewriting files that exist,
// and leaves the last sheet's work image as temp.bmp. A write failure restarts the cut once.
SlicerResult CutToolButtons(const QString& resourceFolder, const QString& workFolder);

}  // namespace corvane
