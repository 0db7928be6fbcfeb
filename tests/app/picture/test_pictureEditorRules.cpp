// Tests of the picture editor's rules: wallpaper sizes, zoom steps, scroll bars, pan, the
// frame's limits, and the naming, row and progress rules of the download.
#include <gtest/gtest.h>

#include <cmath>

#include "files/FileNames.h"
#include "files/SendCommand.h"
#include "picture/editor/PictureNaming.h"
#include "picture/editor/ZoomModel.h"

using namespace corvane;

// The sizes are portrait, width first. The smaller one is also the size of the picture the
// download tests cut.
TEST(PictureEditorModel, WallpaperSizeByEdition) {
    for (int edition : {1, 3, 4, 5, 6}) EXPECT_EQ(wallpaperSize(edition), QSize(176, 220)) << edition;
    for (int edition : {2, 7}) EXPECT_EQ(wallpaperSize(edition), QSize(128, 160)) << edition;
}

// Steps are counted around 10, the actual size. Both ends behave alike: reaching 19 or 1 moves the
// counter but leaves factor and drawing as they were, so the factors in use belong to steps 2 to
// 18.
TEST(PictureEditorModel, ZoomStepsMultiplyAndActualSizeResets) {
    ZoomModel m;
    m.setUp(QSize(400, 300));
    // Eight effective steps up: factor 1.1^k; the ninth step stops at 19 and draws nothing.
    for (int k = 1; k <= 8; ++k) {
        const auto r = m.zoomIn();
        EXPECT_TRUE(r.draw);
        EXPECT_FALSE(r.clear);
        EXPECT_EQ(m.zoomStep(), 10 + k);
        // The model multiplies step by step while pow works in one go, so the last bits may differ
        // and a small tolerance is needed.
        EXPECT_NEAR(m.zoomFactor(), std::pow(1.1, k), 1e-12);
    }
    // Kept to show that the step to 19 changes the counter without multiplying the factor again.
    const double top = m.zoomFactor();
    EXPECT_FALSE(m.zoomIn().draw);
    EXPECT_EQ(m.zoomStep(), 19);
    EXPECT_EQ(m.zoomFactor(), top);
    // Back down to 10 is exactly 1 again, whatever the products gave.
    for (int k = 0; k < 8; ++k) m.zoomOut();
    EXPECT_EQ(m.zoomStep(), 11);
    const auto atActual = m.zoomOut();
    EXPECT_EQ(m.zoomStep(), 10);
    // Compared exactly on purpose: 1.1 has no exact binary form, so repeated products could not be
    // relied on to come back to 1. The factor must be set at step 10.
    EXPECT_EQ(m.zoomFactor(), 1.0);
    // At actual size the picture is 300 high and the view 305, so a strip of the larger drawing
    // would stay visible if it were not cleared.
    EXPECT_TRUE(atActual.clear);
    for (int k = 1; k <= 8; ++k) m.zoomOut();
    EXPECT_EQ(m.zoomStep(), 2);
    // Below 10 each step multiplies by 0.9, so step 2 stands at about 0.43.
    EXPECT_NEAR(m.zoomFactor(), std::pow(0.9, 8), 1e-12);
    EXPECT_FALSE(m.zoomOut().draw);
    EXPECT_EQ(m.zoomStep(), 1);
}

// The view is 313 by 305, and one step out multiplies by 0.9. 1000 becomes 900 and still covers
// it; 330 becomes 297, too narrow; 320 becomes 288, too low. One side falling short is enough to
// need a clear.
TEST(PictureEditorModel, ZoomOutClearsOnlyWhenThePictureNoLongerCoversTheView) {
    struct Case { QSize natural; bool clear; };
    const Case cases[] = {{{1000, 1000}, false}, {{330, 1000}, true}, {{1000, 320}, true}, {{100, 100}, true}};
    for (const Case& c : cases) {
        ZoomModel m;
        m.setUp(c.natural);
        EXPECT_EQ(m.zoomOut().clear, c.clear) << c.natural.width() << "x" << c.natural.height();
    }
}

TEST(PictureEditorModel, BarsShowTheExcessRoundedHalfToEven) {
    // The sign of steps gives the direction: 1 is one step in, -8 is eight steps out.
    struct Case { QSize natural; int steps; ZoomModel::Bar h, v; };
    // A bar's maximum is the zoomed side less the view's side: 1024 - 313 = 711 and 768 - 305 =
    // 463. Eight steps out leave about 440.8 by 330.6, so 127.8 rounds to 128 and 25.6 to 26,
    // while 600 shrinks to about 258 and needs no bar.
    const Case cases[] = {
        {{313, 305}, 0, {false, 0}, {false, 0}},
        {{1024, 768}, 0, {true, 711}, {true, 463}},
        {{300, 300}, 1, {true, 17}, {true, 25}},   // 330 - 313, 330 - 305
        {{285, 5}, 1, {true, 0}, {false, 0}},      // 313.5 exceeds 313 by a half: maximum 0 (even)
        {{1024, 768}, -8, {true, 128}, {true, 26}}, // 1024 and 768 times 0.9^8
        {{600, 600}, -8, {false, 0}, {false, 0}},
    };
    for (const Case& c : cases) {
        ZoomModel m;
        m.setUp(c.natural);
        for (int k = 0; k < std::abs(c.steps); ++k) c.steps > 0 ? m.zoomIn() : m.zoomOut();
        // Visibility is checked apart from the maximum because a bar can show with maximum 0: the
        // excess of half a pixel counts before rounding.
        EXPECT_EQ(m.horizontalBar().visible, c.h.visible) << c.natural.width();
        EXPECT_EQ(m.horizontalBar().maximum, c.h.maximum) << c.natural.width();
        EXPECT_EQ(m.verticalBar().visible, c.v.visible) << c.natural.height();
        EXPECT_EQ(m.verticalBar().maximum, c.v.maximum) << c.natural.height();
    }
}

TEST(PictureEditorModel, PanFollowsTheBarsAndStopsAtThePictureEdge) {
    ZoomModel m;
    m.setUp(QSize(1024, 768));
    // Starts at a value no bar position has, so the check below proves that the call wrote to it.
    int shown = -1;
    auto r = m.panHorizontal(355, 711, &shown);
    EXPECT_TRUE(r.draw);
    EXPECT_FALSE(r.clear);
    // The pan is the share value / maximum of the excess, with a minus sign because the picture
    // moves left as the bar moves right: 355 of 711 gives -355.
    EXPECT_NEAR(m.panLeft(), -711.0 * 355 / 711, 1e-9);
    EXPECT_EQ(shown, 355);
    // A bar maximum left over from the load (313) with a larger value clamps and moves the bar.
    m.panHorizontal(900, 313, &shown);
    // Unclamped, 900 / 313 of 711 would be about -2045 and pull the picture's right edge into the
    // view.
    EXPECT_EQ(m.panLeft(), -711);
    EXPECT_EQ(shown, 313);
    m.panVertical(463, 463);
    EXPECT_EQ(m.panTop(), -463);
    EXPECT_EQ(m.origin(), QPoint(-711, -463));
    // A maximum of 0 can't be divided by; the pan goes back to 0 whatever the value is.
    m.panVertical(5, 0);
    EXPECT_EQ(m.panTop(), 0);
    // A picture narrower than the view does not pan.
    ZoomModel small;
    small.setUp(QSize(200, 200));
    // 200 is less than both 313 and 305, so there is no excess to move through, even though the
    // bar maxima passed in are not 0.
    EXPECT_FALSE(small.panHorizontal(10, 313).draw);
    EXPECT_FALSE(small.panVertical(10, 305).draw);
    EXPECT_EQ(small.panLeft(), 0);
}

// The pointer is taken as the frame's top left corner and held between 0 and a limit. The limits
// leave the frame's far edges at 308 and 300, five short of the view: 308 - 176 = 132 and 300 -
// 220 = 80, or 180 and 140 for the smaller frame.
TEST(PictureEditorModel, FrameStaysInsideTheView) {
    struct Case { QPoint pointer; QSize frame; QPoint corner; };
    const Case cases[] = {
        {{-5, -9}, {176, 220}, {0, 0}},      {{40, 30}, {176, 220}, {40, 30}},
        {{300, 300}, {176, 220}, {132, 80}}, {{133, 81}, {176, 220}, {132, 80}},
        {{300, 300}, {128, 160}, {180, 140}},
    };
    for (const Case& c : cases) EXPECT_EQ(ZoomModel::clampFrame(c.pointer, c.frame), c.corner) << c.pointer.x();
}

TEST(PictureDownloadRules, ExtensionsAndGifDetection) {
    struct Case { const char* path; const char* ext; bool gif; };
    const Case cases[] = {
        {"/home/u/x.JPEG", "jpg", false}, {"/a/b.jpe", "jpg", false}, {"/a/photo.Png", "png", false},
        {"/a/logo.GIF", "gif", true},     {"/a/gift.bmp", "bmp", false}, {"/a.gif/pic.bmp", "bmp", false},
        {"/a/x.gif.png", "png", false},   {"/a/noext", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(isGifPicture(QString::fromUtf8(c.path)), c.gif) << c.path;
    }
}

TEST(PictureDownloadRules, NamesOfTheThreeRoads) {
    // The key is the format that goes with the edited name; full is the name the same typing gives
    // on the full road.
    struct Case { const char* typed; const char* source; const char* edited; const char* key; const char* full; };
    // On the edited road a typed jpg, jpeg or bmp extension is kept and decides the key; otherwise
    // the source decides, with jpg for anything but a BMP. The full road follows the source alone:
    // photo.BMP typed for x.jpg gives photo.jpg, since the file's content is not changed to suit
    // the name.
    const Case cases[] = {
        {"ab", "/p/x.jpg", "ab.jpg", "jpg", "ab.jpg"},
        {"photo.BMP", "/p/x.jpg", "photo.BMP", "bmp", "photo.jpg"},
        {"photo", "/p/a.bmp", "photo.bmp", "bmp", "photo.bmp"},
        // Another picture format's extension is replaced, never followed by a second one.
        {"wall.png", "/p/a.jpg", "wall.jpg", "jpg", "wall.jpg"},
        {"shot.png", "/p/shot.png", "shot.jpg", "jpg", "shot.jpg"},
        {"logo.GIF", "/p/a.bmp", "logo.bmp", "bmp", "logo.bmp"},
        {"my.pic", "/p/x.jpg", "my.pic.jpg", "jpg", "my.pic.jpg"},
        {"mypic.jpg", "/p/x.jpeg", "mypic.jpg", "jpg", "mypic.jpg"},
        {"myjpg", "/p/x.jpg", "myjpg.jpg", "jpg", "myjpg.jpg"},
        // A full picture of another format goes as a JPEG of the whole picture.
        {"sky", "/p/s.png", "sky.jpg", "jpg", "sky.jpg"},
        {"", "/p/noext", ".jpg", "jpg", ".jpg"},
        {"x.jpeg", "/p/a.bmp", "x.jpeg", "jpg", "x.bmp"},
    };
    for (const Case& c : cases) {
        const EditedName e = editedPictureName(QString::fromUtf8(c.typed), QString::fromUtf8(c.source));
        EXPECT_EQ(e.name, QString::fromUtf8(c.edited)) << c.typed;
        EXPECT_EQ(e.key, QString::fromUtf8(c.key)) << c.typed;
        EXPECT_EQ(fullPictureName(QString::fromUtf8(c.typed), QString::fromUtf8(c.source)), QString::fromUtf8(c.full))
            << c.typed;
    }
    // JPEG and BMP files go as they are. All others are converted, judged by the last extension,
    // so a.jpg.png counts as a PNG.
    for (const char* sent : {"/p/a.jpg", "/p/a.JPEG", "/p/a.jpe", "/p/a.bmp"}) EXPECT_FALSE(fullPictureConverted(sent)) << sent;
    for (const char* other : {"/p/a.png", "/p/a.tif", "/p/noext", "/p/a.jpg.png"})
        EXPECT_TRUE(fullPictureConverted(other)) << other;
    EXPECT_EQ(gifPictureName("logo", "/p/a.gif"), "logo.gif");
    // ".gif" is added even when the typed name already ends in it, unlike on the other two roads.
    // An empty name takes the source's own.
    EXPECT_EQ(gifPictureName("logo.GIF", "/p/a.gif"), "logo.GIF.gif");
    EXPECT_EQ(gifPictureName("", "/p/anim.gif"), "anim.gif");
    EXPECT_EQ(gifPictureName("x.gifts", "/p/a.gif"), "x.gifts.gif");
}

TEST(PictureDownloadRules, OnlyPlainNamesAndShortPathsReachTheHandset) {
    // Refused are the empty name, "." and "..", both kinds of slash, and control characters, here
    // a carriage return and 0x7f. "...jpg" passes because the dots are refused only as the whole
    // name, and letters outside ASCII pass too.
    struct Case { QString name; bool plain; };
    const Case cases[] = {{"wall.jpg", true},  {"墙纸.jpg", true}, {"", false},       {".", false},
                          {"..", false},       {"a/b.jpg", false}, {"..\\x.jpg", false}, {"a\rb.jpg", false},
                          {"x\x7f.jpg", false}, {"...jpg", true}};
    for (const Case& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name.toStdString();
    const QString root = "/app3/";  // 14 bytes with "picture/"
    // 14 + 117 = 131 bytes just fits; one letter more makes 132.
    EXPECT_TRUE(handsetPathFits(handsetPicturePath(root, QString(117, 'a'))));
    EXPECT_FALSE(handsetPathFits(handsetPicturePath(root, QString(118, 'a'))));
    // 39 Chinese characters are 117 bytes; one more is over.
    EXPECT_TRUE(handsetPathFits(handsetPicturePath(root, QString(39, QChar(0x58C1)))));
    // The limit counts UTF-8 bytes, not characters: these 40 characters take 14 + 39 * 3 + 1 = 132
    // bytes.
    EXPECT_FALSE(handsetPathFits(handsetPicturePath(root, QString(39, QChar(0x58C1)) + "a")));
}

TEST(PictureDownloadRules, RowChoice) {
    using Rows = std::vector<PictureRowInfo>;
    // The flag in each row tells whether it is used. The expected row counts from 1, and 0 means
    // that a new row must be appended.
    struct Case { const char* what; Rows rows; QString name; bool gif; int row; bool sameName; };
    // The same name is looked for in the whole list before any unused row is taken. For pictures
    // other than GIFs, an unused row N is passed over while some row holds PicN.jpg: with Pic2.jpg
    // in row 3, row 2 is held back and row 4 is chosen.
    const Case cases[] = {
        {"first unused row", {{"Pic1.jpg", true}, {"", false}, {"", false}}, "a.jpg", false, 2, false},
        {"same name anywhere asks first", {{"", false}, {"a.jpg", true}}, "a.jpg", false, 2, true},
        {"slot name holds a row back", {{"x.jpg", true}, {"", false}, {"Pic2.jpg", true}, {"", false}},
         "a.jpg", false, 4, false},
        {"slot name in the last row counts", {{"", false}, {"Pic1.jpg", true}}, "a.jpg", false, 0, false},
        {"GIF takes any unused row", {{"", false}, {"Pic1.jpg", true}}, "a.gif", true, 1, false},
        {"all used: append", {{"x.jpg", true}}, "a.jpg", false, 0, false},
        {"exact case only", {{"A.JPG", true}}, "a.jpg", false, 0, false},
        {"empty list", {}, "a.jpg", false, 0, false},
    };
    for (const Case& c : cases) {
        const RowChoice r = choosePictureRow(c.rows, c.name, c.gif);
        EXPECT_EQ(r.row, c.row) << c.what;
        EXPECT_EQ(r.sameName, c.sameName) << c.what;
    }
}

// The maximum is the bytes divided by 1000 and cut, not rounded, so 2999 gives 2 and 3000 gives 3.
// It does not go below 2, which keeps it above the bar's minimum of 1 even for an empty file.
TEST(PictureDownloadRules, ProgressMaximum) {
    struct Case { int64_t bytes; int max; };
    const Case cases[] = {{0, 2}, {500, 2}, {2000, 2}, {2001, 2}, {2999, 2}, {3000, 3}, {1048576, 1048}};
    for (const Case& c : cases) EXPECT_EQ(transferProgressMax(c.bytes), c.max) << c.bytes;
}
