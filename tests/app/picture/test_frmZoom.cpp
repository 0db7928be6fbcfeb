// Tests of the picture editor window: opening (refusals included), the crop and the fit into
// temp.bmp, the bars, and its layout under the screen-scale factors.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "picture/editor/EditorLayout.h"
#include "picture/editor/PictureDownload.h"
#include "picture/editor/frmZoom.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/SkinPicture.h"

#include <QCheckBox>
#include <QLabel>

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace corvane;

namespace {

// Stands in for the file dialog: it returns the preset path, where an empty one means the user
// cancelled. Each call appends two entries to titles, so values 0 and 1 belong to the first open.
class FixedPicker : public PictureFilePicker {
public:
    QString pickPicture(QWidget*, const QString& title, const QString& filter) override {
        titles << title << filter;
        return path;
    }
    QString path;
    QStringList titles;
};

// Pixel (x, y) tells its own position.
QImage positions(int w, int h) {
    // Red and green repeat every 256 pixels and blue tells the repeats apart: (711, 0) gives red
    // 711 - 512 = 199 and blue 2 * 60 = 120. Up to the 1024 x 768 used here blue reaches 180 + 10
    // = 190, so no two pixels are alike.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 60 + (y / 256) * 5));
    return image;
}

class FrmZoomTest : public ::testing::Test {
public:
    void SetUp() override {
        // Qt needs its application object before the first widget, and the globals are set before
        // the editor is built, so it is created last.
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        InitCaptions();
        setMessageBox(&messages);
        setPictureFilePicker(&picker);
        AppState& s = appState();
        s.uiLanguage = 1;
        // Without a link, opening a picture is refused, as the "no link" case below shows.
        s.linkConnected = true;
        s.appFolder = dir.path() + "/";
        editor = std::make_unique<frmZoom>();
    }
    void TearDown() override {
        // The window goes first, while the picker and message box it may use are still registered.
        // Both are members of this fixture, so the global pointers must be cleared before it is
        // destroyed.
        editor.reset();
        setPictureFilePicker(nullptr);
        setMessageBox(nullptr);
    }
    QString write(const QString& name, const QImage& image, const char* format) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Reads the file afresh on each call. A missing file gives a null image, whose size then fails
    // the checks.
    QImage tempBmp() const { return QImage(dir.path() + "/temp.bmp"); }

    QTemporaryDir dir;
    testsupport::ScriptedMessageBox messages;
    FixedPicker picker;
    std::unique_ptr<frmZoom> editor;
};

TEST_F(FrmZoomTest, CropCutsTheFrameOutOfTheViewIntoA24BitTempBmp) {
    const QImage picture = positions(400, 300);
    picker.path = write("Pic.PNG", picture, "PNG");
    editor->SelectImage_Click();
    ASSERT_FALSE(pictureEditorFlags().skipEditor);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(picker.titles.value(0), "Open a file");
    // The dialog offers the formats the handset is sent: BMP, JPEG and GIF.
    EXPECT_EQ(picker.titles.value(1), "All supported formats (*.bmp *.jpg *.jpeg *.jpe *.gif)");
    EXPECT_EQ(editor->frameRect(), QRect(80, 70, 128, 160));
    // The frame's right edge lands at 180 + 128 = 308, still inside the 400 pixel wide picture, so
    // the crop holds picture pixels only.
    editor->Picture1_MouseDown(QPoint(300, -4));  // clamped to (180, 0)
    editor->Picture1_MouseUp();
    EXPECT_EQ(editor->frameRect().topLeft(), QPoint(180, 0));
    editor->Picture5_Click(3);
    EXPECT_TRUE(pictureEditorFlags().cropDone);
    const QImage cut = tempBmp();
    ASSERT_EQ(cut.size(), QSize(128, 160));
    QFile raw(dir.path() + "/temp.bmp");
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Offset 28 is the 14-byte file header plus 14 bytes of size, width, height and planes. The
    // file itself is read because a loaded QImage tells its own format in memory, not the one on
    // disk.
    EXPECT_EQ(static_cast<uint8_t>(raw.readAll().at(28)), 24);  // bits per pixel in the header
    for (QPoint p : {QPoint(0, 0), QPoint(127, 159), QPoint(50, 80)})
        EXPECT_EQ(cut.pixel(p), picture.pixel(p + QPoint(180, 0))) << p.x() << "," << p.y();
    EXPECT_FALSE(QFile::exists(dir.path() + "/temp.bmp.part"));
}

TEST_F(FrmZoomTest, FitStretchesTheWholePictureToExactlyTheWallpaper) {
    for (int edition : {2, 1}) {
        // The same window serves both rounds, so the wallpaper size must follow the edition at the
        // time of use.
        appState().editionCode = edition;
        // The shape matters: 640 x 480 fitted into 128 x 160 with its proportions kept would be
        // only 96 high and leave bands. Four coloured quarters then show in the corners that the
        // picture fills everything and is neither mirrored nor flipped.
        QImage picture(640, 480, QImage::Format_RGB888);
        picture.fill(Qt::white);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                picture.setPixelColor(x, y, x < 320 ? (y < 240 ? Qt::red : Qt::blue) : (y < 240 ? Qt::green : Qt::black));
        picker.path = write("q.bmp", picture, "BMP");
        editor->SelectImage_Click();
        editor->Picture5_Click(5);
        ASSERT_TRUE(pictureEditorFlags().cropDone);
        const QImage fit = tempBmp();
        const QSize wallpaper = edition == 2 ? QSize(128, 160) : QSize(176, 220);
        ASSERT_EQ(fit.size(), wallpaper);
        const int w = wallpaper.width() - 1, h = wallpaper.height() - 1;
        EXPECT_EQ(fit.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(fit.pixelColor(w, 0), QColor(Qt::green));
        EXPECT_EQ(fit.pixelColor(0, h), QColor(Qt::blue));
        EXPECT_EQ(fit.pixelColor(w, h), QColor(Qt::black));
    }
}

TEST_F(FrmZoomTest, AFailedCropLeavesCropDoneOffAndTheOldFile) {
    picker.path = write("a.png", positions(320, 320), "PNG");
    editor->SelectImage_Click();
    editor->Picture5_Click(3);
    ASSERT_TRUE(pictureEditorFlags().cropDone);
    const QImage before = tempBmp();
    // The folder does not exist, so writing fails. The successful crop before it left cropDone on
    // and a file in place: the flag must be cleared, and the file must stay.
    appState().appFolder = dir.path() + "/missing/";
    editor->Picture5_Click(3);
    EXPECT_FALSE(pictureEditorFlags().cropDone);
    EXPECT_EQ(messages.texts, QStringList{"Can't prepare the picture to download, nothing was sent!"});
    EXPECT_EQ(tempBmp(), before);
}

TEST_F(FrmZoomTest, RefusedOpensShowNoEditor) {
    // A good open comes first, so that each refusal has an earlier picture it must leave in place.
    picker.path = write("first.png", positions(50, 40), "PNG");
    editor->SelectImage_Click();
    ASSERT_FALSE(pictureEditorFlags().skipEditor);
    const QString good = editor->sourcePath();
    QFile whole(write("whole.jpg", positions(200, 100), "JPG"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.path() + "/cut.jpg");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Only the end is cut off. The header stays whole, so the damage is found by decoding the
    // picture data, not by looking at the type or size.
    cut.write(bytes.left(bytes.size() - 30));
    // Closing flushes the buffered bytes, which the editor needs because it opens the file by
    // name.
    cut.close();

    struct Case { const char* what; QString path; bool connected; QStringList messages; };
    // Cancelling is the only refusal without a message. The file of the last case is intact, so
    // only the missing link can be the reason there.
    const Case cases[] = {
        {"truncated JPEG", dir.path() + "/cut.jpg", true, {"Can't read the picture file, it may be damaged!"}},
        {"missing file", dir.path() + "/none.jpg", true, {"Can't find the file!"}},
        {"cancelled", QString(), true, {}},
        {"no link", dir.path() + "/whole.jpg", false, {"PC and handset disconnected"}},
    };
    for (const Case& c : cases) {
        appState().linkConnected = c.connected;
        picker.path = c.path;
        // The box collects texts across calls, so it is emptied for each case to see its own
        // messages only.
        messages.texts.clear();
        editor->SelectImage_Click();
        EXPECT_TRUE(pictureEditorFlags().skipEditor) << c.what;
        EXPECT_EQ(messages.texts, c.messages) << c.what;
        EXPECT_EQ(editor->sourcePath(), good) << c.what;
    }
}

// The close box unloads the window: the next open finds "Full picture download" unticked, the
// crop and fit buttons back and no picture of the last time.
TEST_F(FrmZoomTest, CloseBoxUnloadsTheWindow) {
    picker.path = write("first.png", positions(50, 40), "PNG");
    editor->SelectImage_Click();
    editor->Check1->click(); // ticked: crop and fit go
    // isHidden gives the control's own state even while the window is not shown; isVisible would
    // be false for any control then.
    ASSERT_TRUE(editor->Picture5[3]->isHidden());
    // Called directly because ticking the box has hidden its button.
    editor->FitWholePicture();
    editor->show();
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->Check1->isChecked());
    EXPECT_TRUE(editor->sourcePath().isEmpty());
    EXPECT_FALSE(editor->fileSelected());
    EXPECT_FALSE(pictureEditorFlags().cropDone);
    EXPECT_TRUE(editor->Picture2->isHidden());

    editor->SelectImage_Click();
    for (int i : {3, 5}) {
        EXPECT_FALSE(editor->Picture5[i]->isHidden()) << i;
        EXPECT_TRUE(editor->Picture5[i]->isEnabled()) << i;
    }
    // Step 10 is full size, the state of a fresh open.
    EXPECT_EQ(editor->model().zoomStep(), 10);
}

TEST_F(FrmZoomTest, BarsFollowTheZoom) {
    picker.path = write("big.png", positions(1024, 768), "PNG");
    editor->SelectImage_Click();
    EXPECT_FALSE(editor->HScroll1->isHidden());
    // The maximum is the part of the picture that does not fit: 1024 - 711 leaves a view 313 wide,
    // and 768 - 463 one 305 high.
    EXPECT_EQ(editor->HScroll1->maximum(), 711);
    EXPECT_EQ(editor->VScroll1->maximum(), 463);
    editor->HScroll1->setValue(711);  // pan to the right edge
    // The origin is the picture's corner seen from the view, so it is the bar's value negated.
    EXPECT_EQ(editor->model().origin().x(), -711);
    EXPECT_EQ(editor->viewImage().pixel(0, 0), positions(1024, 768).pixel(711, 0));
    for (int i = 0; i < 8; ++i) editor->Picture5_Click(2);
    EXPECT_EQ(editor->model().zoomStep(), 2);
    // Eight clicks lead from step 10 to 2. A maximum of 128 means a picture 128 + 313 = 441 wide,
    // which is 1024 times 0.9 to the eighth power.
    EXPECT_EQ(editor->HScroll1->maximum(), 128);
    editor->Picture5_Click(0);
    EXPECT_EQ(editor->model().zoomFactor(), 1.0);
    EXPECT_EQ(editor->HScroll1->maximum(), 711);
}

TEST(EditorLayout, TheScaleFactorsKeepEveryControlsPixelsAt120Dpi) {
    const std::vector<ScaledControl> design = editorDesign();
    std::vector<ScaledControl> scaled = design;
    // The factor is 96 / 120: a control one inch wide takes 96 pixels at 96 dpi, and scaled to 0.8
    // inch it takes 96 again at 120 dpi. Scaling works in place, so the design is copied first for
    // comparison.
    scaleEditorControls(scaled, 0.8, 0.8);
    for (size_t i = 0; i < design.size(); ++i) {
        // Timers, common dialogs and Shape1 are left unscaled, so they are compared at the same 96
        // dpi on both sides.
        const bool kept = design[i].kind == ControlKind::Timer || design[i].kind == ControlKind::CommonDialog ||
                          design[i].name == "Shape1";
        if (kept) {
            EXPECT_EQ(scaled[i].pixelRect(96), design[i].pixelRect(96)) << design[i].name.toStdString();
            continue;
        }
        EXPECT_EQ(scaled[i].pixelRect(120), design[i].pixelRect(96)) << design[i].name.toStdString();
    }
    // Font sizes shrink by the same factor, here from 9 to 7.2.
    EXPECT_EQ(editorControl(scaled, "Picture1")->fontSize, 9 * 0.8);
    EXPECT_EQ(editorControl(design, "frmZoom")->pixelRect(96).size(), QSize(658, 445));
}

}  // namespace
