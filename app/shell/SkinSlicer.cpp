/*
 * Cuts the skin sheets into one bitmap per cell, driven by a fixed table of cells. CutToolButtons
 * runs a pass over that table; the pass draws each sheet on a work image and copies the cells out
 * of it. An unreadable sheet yields placeholders and the pass goes on, while a failed write ends
 * the pass and allows one more.
 */
#include "shell/SkinSlicer.h"

#include <QDir>
#include <QPainter>

namespace corvane {

namespace {

constexpr const char* kNavSheet = "toolbar-buttons.bmp";
constexpr const char* kButtonSheet = "buttons.bmp";
constexpr const char* kPhotoSheet1 = "photo-buttons01.bmp";
constexpr const char* kPhotoSheet2 = "photo-buttons02.bmp";

// Cells of one sheet must stay next to each other, because cutOnePass loads a sheet whenever the
// name differs from the previous cell's.
std::vector<SkinCell> buildCells() {
    std::vector<SkinCell> cells;
    const char* stems[] = {"wallpaper", "midi", "phonebook", "sms", "photo", "game"};
    for (int k = 0; k < 6; ++k)
        cells.push_back({kNavSheet, 78 * k, 78, 66, QString::fromLatin1(stems[k]) + "0.bmp"});
    // The second set starts after six cells of 78 pixels, at 468: "sms0.bmp" is cut at 234 and
    // "sms.bmp" at 702.
    for (int k = 0; k < 6; ++k)
        cells.push_back({kNavSheet, 468 + 78 * k, 78, 66, QString::fromLatin1(stems[k]) + ".bmp"});
    for (int i = 0; i <= 10; ++i) cells.push_back({kButtonSheet, 50 * i, 50, 40, QStringLiteral("obut%1.bmp").arg(i)});
    for (int i = 0; i <= 10; ++i)
        cells.push_back({kButtonSheet, 550 + 50 * i, 50, 40, QStringLiteral("but%1.bmp").arg(i)});
    for (int i = 0; i <= 2; ++i)
        cells.push_back({kPhotoSheet1, 131 * i, 97, 28, QStringLiteral("z1but%1.bmp").arg(i)});
    // This wider cell ends at 393 + 122 = 515, where the next group begins.
    cells.push_back({kPhotoSheet1, 393, 122, 28, QStringLiteral("z2but2.bmp")});
    for (int i = 0; i <= 2; ++i)
        cells.push_back({kPhotoSheet1, 515 + 131 * i, 97, 28, QStringLiteral("z10but%1.bmp").arg(i)});
    cells.push_back({kPhotoSheet1, 907, 122, 28, QStringLiteral("z20but2.bmp")});
    for (int i = 0; i <= 1; ++i)
        cells.push_back({kPhotoSheet2, 131 * i, 97, 28, QStringLiteral("z2but%1.bmp").arg(i)});
    for (int i = 0; i <= 1; ++i)
        cells.push_back({kPhotoSheet2, 228 + 131 * i, 97, 28, QStringLiteral("z20but%1.bmp").arg(i)});
    return cells;
}

// The sheet drawn on the work picture: 1200 pixels wide, as tall as the sheet's cells.
QImage workImage(const QImage& sheet, int cellHeight) {
    // The cells must fit this width. The farthest right edge in the table is that of "but10.bmp",
    // 1050 + 50 = 1100.
    QImage work(kWorkPictureWidth, cellHeight, QImage::Format_RGB32);
    work.fill(Qt::white);
    QPainter painter(&work);
    painter.drawImage(0, 0, sheet);
    return work;
}

bool cutOnePass(const QString& resourceFolder, const QDir& work, SlicerResult& result) {
    QString loadedSheet;
    QImage image;
    bool sheetMissing = false;
    for (const SkinCell& cell : skinCells()) {
        if (loadedSheet != QLatin1String(cell.sheet)) {
            loadedSheet = QLatin1String(cell.sheet);
            const QImage sheet(QDir(resourceFolder).filePath(loadedSheet));
            sheetMissing = sheet.isNull();
            if (sheetMissing && !result.missingSheets.contains(loadedSheet)) result.missingSheets << loadedSheet;
            // The height comes from the first cell of the sheet, so all cells of a sheet must
            // share it. A missing sheet gives a white work image, which is still saved as
            // temp.bmp.
            image = workImage(sheetMissing ? QImage() : sheet, cell.height);
            if (!image.save(work.filePath("temp.bmp"), "BMP")) return false;
        }
        const QImage cut = sheetMissing ? placeholderCell(cell.width, cell.height)
                                        : image.copy(cell.x, 0, cell.width, cell.height);
        if (!cut.save(work.filePath(cell.file), "BMP")) return false;
        result.written << cell.file;
    }
    return true;
}

}  // namespace

const std::vector<SkinCell>& skinCells() {
    static const std::vector<SkinCell> cells = buildCells();
    return cells;
}

QStringList skinImageFiles() {
    QStringList files;
    for (const SkinCell& cell : skinCells()) files << cell.file;
    return files;
}

QImage placeholderCell(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xe4, 0xe9, 0xf0));
    QPainter painter(&image);
    painter.setPen(QColor(0xa8, 0xb4, 0xc4));
    // A one-pixel outline covers one pixel more than the size given, so the subtraction keeps the
    // right and bottom edges inside the image.
    painter.drawRect(0, 0, width - 1, height - 1);
    return image;
}

SlicerResult CutToolButtons(const QString& resourceFolder, const QString& workFolder) {
    SlicerResult result;
    const QDir work(workFolder);
    for (int pass = 1; pass <= 2; ++pass) {
        result.passes = pass;
        // Only this list starts afresh; the written list keeps the names of a broken-off pass. If
        // the first pass fails on the fifth file and the second succeeds, it holds 4 + 46 = 50
        // entries.
        result.missingSheets.clear();
        if (cutOnePass(resourceFolder, work, result)) {
            result.ok = true;
            break;
        }
    }
    return result;
}

}  // namespace corvane
