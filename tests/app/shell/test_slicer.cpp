// The skin-sheet slicer: 46 cells cut in memory, pixel for pixel, without the clipboard.
#include "ShellTestSupport.h"

#include "shell/SkinSlicer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace corvane;

namespace {

// Every pixel of a sheet tells where it lies: red = x low byte, green = x high byte plus a sheet
// tag, blue = y. A cell cut one pixel off shows at once.
QImage codedSheet(int width, int height, int tag) {
    QImage image(width, height, QImage::Format_RGB32);
    // With tag 3, the pixel at x = 907, y = 5 gets red 139 (907 - 3 * 256), green 51 (3 | 3 << 4)
    // and blue 5. The high byte of x is needed because sheets are up to 1100 pixels wide.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x & 0xff, ((x >> 8) & 0x0f) | (tag << 4), y));
    return image;
}

// Describes one test sheet. Tags must differ, so that a cell cut from the wrong sheet shows, and
// may not exceed 15, since they fill the upper four bits of green.
struct SheetSpec {
    const char* name;
    int width;
    int height;
    int tag;
};
const SheetSpec kSheets[] = {
    {"toolbar-buttons.bmp", 936, 66, 1},
    {"buttons.bmp", 1100, 40, 2},
    {"photo-buttons01.bmp", 1029, 28, 3},
    {"photo-buttons02.bmp", 456, 28, 4},
};

// Keeps the sheets and the cut cells in two separate temporary folders. Expected pixels are
// computed again by sheetFor and not read back from the saved sheets.
class SlicerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        ASSERT_TRUE(res.isValid() && work.isValid());
    }
    // With no argument skip is a null string, which equals none of the names, so all four sheets
    // are written.
    void writeSheets(const QString& skip = {}) {
        for (const SheetSpec& s : kSheets) {
            if (skip == QLatin1String(s.name)) continue;
            ASSERT_TRUE(codedSheet(s.width, s.height, s.tag).save(res.filePath(s.name), "BMP"));
        }
    }
    QImage sheetFor(const char* name) const {
        for (const SheetSpec& s : kSheets) {
            if (QLatin1String(s.name) == QLatin1String(name)) return codedSheet(s.width, s.height, s.tag);
        }
        // An unknown name gives a null image, which cannot equal a written cell, so the comparison
        // fails.
        return {};
    }
    QTemporaryDir res;
    QTemporaryDir work;
};

TEST_F(SlicerTest, WritesTheFortySixCellsPixelForPixel) {
    writeSheets();
    const SlicerResult result = CutToolButtons(res.path() + "/", work.path() + "/");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.passes, 1);
    ASSERT_EQ(skinCells().size(), 46u);
    EXPECT_EQ(result.written.size(), 46);
    for (const SkinCell& cell : skinCells()) {
        const QImage written(work.filePath(cell.file));
        ASSERT_FALSE(written.isNull()) << qPrintable(cell.file);
        EXPECT_EQ(written.size(), QSize(cell.width, cell.height)) << qPrintable(cell.file);
        // Cells start at the top edge of their sheet; only x varies.
        const QImage expected = sheetFor(cell.sheet).copy(cell.x, 0, cell.width, cell.height);
        // QImage's comparison also requires equal formats, and a loaded BMP may come back in
        // another one.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected) << qPrintable(cell.file);
    }
}

TEST_F(SlicerTest, NamesAndPlacesOfTheIrregularCells) {
    // The order of the list is fixed: six pictures with a 0 in the name, six without, then obut0
    // to obut10 at 12 to 22 and but0 to but10 at 23 to 33.
    const QStringList files = skinImageFiles();
    EXPECT_EQ(files.mid(0, 6), (QStringList{"wallpaper0.bmp", "midi0.bmp", "phonebook0.bmp", "sms0.bmp", "photo0.bmp", "game0.bmp"}));
    EXPECT_EQ(files[6], "wallpaper.bmp");
    EXPECT_EQ(files[12], "obut0.bmp");
    EXPECT_EQ(files[22], "obut10.bmp");
    EXPECT_EQ(files[33], "but10.bmp");
    for (const SkinCell& cell : skinCells()) {
        if (cell.file == "z20but2.bmp") {
            // 907 + 122 = 1029, so this cell ends exactly at the right edge of its sheet.
            EXPECT_EQ(cell.x, 907);
            EXPECT_EQ(cell.width, 122);
            EXPECT_STREQ(cell.sheet, "photo-buttons01.bmp");
        }
        if (cell.file == "z2but2.bmp") {
            EXPECT_EQ(cell.width, 122);
        }
        if (cell.file == "z2but0.bmp" || cell.file == "z20but1.bmp") {
            EXPECT_EQ(cell.width, 97);
            EXPECT_STREQ(cell.sheet, "photo-buttons02.bmp");
        }
        if (cell.file == "but0.bmp") {
            // The but row follows the eleven obut cells of 50 pixels each: 11 * 50 = 550.
            EXPECT_EQ(cell.x, 550);
        }
    }
}

TEST_F(SlicerTest, LeavesTheClipboardAlone) {
    writeSheets();
    QApplication::clipboard()->setText("the user's text");
    CutToolButtons(res.path() + "/", work.path() + "/");
    EXPECT_EQ(QApplication::clipboard()->text(), "the user's text");
}

TEST_F(SlicerTest, ReplacesEarlierFilesAndLeavesTheLastWorkImage) {
    writeSheets();
    QFile old(work.filePath("obut3.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This text is no image and would load with size 0 x 0, so the size check below passes only if
    // the file was replaced.
    old.write("changed since the last run");
    old.close();
    CutToolButtons(res.path() + "/", work.path() + "/");
    EXPECT_EQ(QImage(work.filePath("obut3.bmp")).size(), QSize(50, 40));
    const QImage temp(work.filePath("temp.bmp"));
    EXPECT_EQ(temp.width(), kWorkPictureWidth);
    // temp.bmp still holds the last sheet, photo-buttons02.bmp, in its top left corner.
    EXPECT_EQ(temp.convertToFormat(QImage::Format_RGB32).copy(0, 0, 456, 28), sheetFor("photo-buttons02.bmp"));
}

TEST_F(SlicerTest, AMissingSheetGivesPlainCellsOfTheDocumentedSize) {
    writeSheets("buttons.bmp");
    const SlicerResult result = CutToolButtons(res.path() + "/", work.path() + "/");
    // A missing sheet is listed but does not count as a failure.
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.missingSheets, QStringList{"buttons.bmp"});
    for (int i = 0; i <= 10; ++i) {
        const QImage image(work.filePath(QStringLiteral("obut%1.bmp").arg(i)));
        EXPECT_EQ(image.size(), QSize(50, 40)) << i;
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), placeholderCell(50, 40)) << i;
    }
    // Cells of the sheets that are present are still cut from their real pixels.
    EXPECT_EQ(QImage(work.filePath("z20but2.bmp")).convertToFormat(QImage::Format_RGB32),
              sheetFor("photo-buttons01.bmp").copy(907, 0, 122, 28));
}

TEST_F(SlicerTest, AFolderThatCannotBeWrittenEndsAfterTheSecondPass) {
    writeSheets();
    // The folder is never created, so no cell can be saved. The first pass fails, a second is
    // tried, and then the slicer gives up with nothing listed as written.
    const SlicerResult result = CutToolButtons(res.path() + "/", work.path() + "/no-such-folder/");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.passes, 2);
    EXPECT_TRUE(result.written.isEmpty());
}

}  // namespace
