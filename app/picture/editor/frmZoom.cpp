/*
 * Takes the user from choosing a picture file to sending it. SelectImage_Click loads the file and
 * setUpEditor passes its size to ZoomModel; the zoom and pan commands then get a Redraw back,
 * which apply paints into m_view. PictureView shows that kept image, and CropUnderFrame cuts from
 * it. Crop and fit both write temp.bmp and set cropDone, while DownloadPicture hands a request to
 * sendPicture. One window serves again and again, so closing it resets the state through
 * Form_Unload, and skipEditor tells sendPictureFromPicturesPage whether to run the dialog at all.
 */
#include "picture/editor/frmZoom.h"

#include "connection/Dispatcher.h"
#include "picture/StdPictureQt.h"
#include "picture/cImage.h"
#include "picture/editor/EditorLayout.h"
#include "picture/editor/PictureDownload.h"
#include "picture/editor/PictureNaming.h"
#include "picture/editor/PictureTexts.h"
#include "shell/AppState.h"
#include "shell/CaptionFit.h"
#include "shell/MainWindow.h"
#include "shell/MessageBox.h"
#include "shell/SkinPicture.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <cstdio>

namespace corvane {

namespace {

class QtPictureFilePicker final : public PictureFilePicker {
public:
    QString pickPicture(QWidget* parent, const QString& title, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter, nullptr, QFileDialog::DontUseNativeDialog);
    }
};

// Not owned: whoever sets a picker keeps it alive until it is replaced, and setting null brings
// the Qt dialog back.
PictureFilePicker* g_picker = nullptr;

void say(const QString& text) { messageBox().show(appState().appTitle, text, MessageButtons::Ok); }

const QColor kViewBackground(Qt::white);

}  // namespace

PictureFilePicker& pictureFilePicker() {
    static QtPictureFilePicker real;
    return g_picker ? *g_picker : real;
}
void setPictureFilePicker(PictureFilePicker* picker) { g_picker = picker; }

// Picture1: shows the kept image and the frame outline over it, and hands the mouse on.
class PictureView final : public QWidget {
public:
    explicit PictureView(frmZoom& editor) : QWidget(&editor), m_editor(editor) {
        setObjectName(QStringLiteral("Picture1"));
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_editor.viewImage());
        if (m_editor.frameVisible() && m_editor.fileSelected()) {
            p.setPen(QPen(Qt::red, 1));
            // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's
            // size, hence the -1. A frame 100 wide at x = 10 gets its edges at 10 and 109, the
            // first and last columns that a crop takes.
            p.drawRect(m_editor.frameRect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override { m_editor.Picture1_MouseDown(e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { m_editor.Picture1_MouseMove(e->buttons(), e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent*) override { m_editor.Picture1_MouseUp(); }

private:
    frmZoom& m_editor;
};

frmZoom::frmZoom(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmZoom"));
    setModal(true);
    // The designed geometry, rescaled by the screen-scale factors of the start-up.
    std::vector<ScaledControl> design = editorDesign();
    scaleEditorControls(design, appState().xScale, appState().yScale);
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : kDesignDpi;
    // The lookup result is dereferenced at once, so each name asked for here must exist in
    // editorDesign().
    auto rectOf = [&](const char* name) { return editorControl(design, QString::fromLatin1(name))->pixelRect(dpi); };
    setFixedSize(rectOf("frmZoom").size());

    m_viewWidget = new PictureView(*this);
    // Only the position comes from the design. The size is the model's, so a mouse position in the
    // widget is also a pixel position in m_view.
    m_viewWidget->setGeometry(QRect(rectOf("Picture1").topLeft(), QSize(ZoomModel::kViewWidth, ZoomModel::kViewHeight)));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(rectOf("VScroll1"));
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(rectOf("HScroll1"));
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture2->setLineWidth(2);
    Picture2->move(rectOf("Picture2").topLeft());
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(rectOf("Check1"));
    for (int i = 0; i < 6; ++i) {
        Picture5[i] = new SkinPicture(QStringLiteral("Picture5(%1)").arg(i), this);
        Picture5[i]->setGeometry(rectOf(QStringLiteral("Picture5(%1)").arg(i).toLatin1().constData()));
        connect(Picture5[i], &SkinPicture::clicked, this, [this, i] { Picture5_Click(i); });
        connect(Picture5[i], &SkinPicture::mouseMoved, this, [this, i] { Picture5_MouseMove(i); });
    }
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    // clicked fires for the user's clicks but not for setChecked, so code that changes the box
    // itself must also put the crop and fit buttons right, as Form_Unload does.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(500);
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
}

void frmZoom::Form_Load() {
    setWindowTitle(picturetext::caption());
    Check1->setText(picturetext::fullPicture());
    fitCaption(Check1);  // the box keeps its designed width
    // 100 lies outside the button indexes 0 to 5 and means that no button is highlighted.
    m_hotButton = 100;
    m_fileSelected = false;
    m_frameSize = wallpaperSize(appState().editionCode);
    m_view = QImage(ZoomModel::kViewWidth, ZoomModel::kViewHeight, QImage::Format_RGB888);
    m_view.fill(kViewBackground);
    // Changing a bar's range or value can emit valueChanged. While this flag is set the pan
    // handlers return at once, so setting up the bars never moves the picture.
    m_settingBar = true;
    VScroll1->setRange(0, ZoomModel::kViewHeight);
    HScroll1->setRange(0, ZoomModel::kViewWidth);
    VScroll1->setValue(0);
    HScroll1->setValue(0);
    m_settingBar = false;
    Picture2->hide();
    m_timer1.start();
}

// QDialog routes both Escape and the close box here. A plain hide(), as used after a send, does
// not pass through, so it leaves the picture and the checkbox as they are.
void frmZoom::reject() {
    Form_Unload();
    QDialog::reject();
}

void frmZoom::Form_Unload() {
    // What a new load would find: no picture, the box unticked, every button back.
    Check1->setChecked(false);
    for (SkinPicture* button : Picture5) {
        button->setVisible(true);
        button->setEnabled(true);
    }
    m_picture = QImage();
    m_sourcePath.clear();
    m_frameCorner = ZoomModel::kFrameStart;
    m_frameDragging = false;
    m_model = ZoomModel{};
    pictureEditorFlags().cropDone = false;
    pictureEditorFlags().skipEditor = true;
    // The object lives on after closing, so the load step is run again by hand to put the view,
    // bars and timer back to their starting state.
    Form_Load();
    if (QWidget* main = theMainWindow()) main->show();
}

// No separator is added, so appFolder must already end with one.
QString frmZoom::workFile(const QString& name) const { return appState().appFolder + name; }

void frmZoom::SelectImage_Click() {
    AppState& s = appState();
    PictureEditorFlags& flags = pictureEditorFlags();
    Picture2->hide();
    flags.cropDone = false;
    s.modalOpen = true;
    const QString path = pictureFilePicker().pickPicture(this, picturetext::openTitle(), picturetext::openFilter());
    s.modalOpen = false;
    // Set before the checks below, so every early return leaves the editor skipped; only a picture
    // that passes them all clears it at the end.
    flags.skipEditor = true;
    // The link and newSmsBreak are tested after the file dialog because its event loop keeps
    // running and either may change while the user is choosing.
    if (!s.linkConnected) return say(picturetext::noLink());
    if (s.newSmsBreak) return;
    if (path.isEmpty()) return hide();
    if (!QFileInfo(path).isFile()) {
        hide();
        return say(picturetext::notFound());
    }
    // A picture that cannot be read whole opens nothing: never the picture of the last time.
    StdPicture loaded;
    cImage image;
    int16_t bits = 0;
    if (!loadStdPicture(path.toStdString(), loaded) || !image.CopyStdPicture(loaded, bits)) {
        hide();
        return say(picturetext::unreadable());
    }
    m_sourcePath = path;
    // A GIF must decode like other pictures to get this far, but the original file is what gets
    // sent, and setUpEditor is not called for it.
    if (isGifPicture(path)) {
        PictureSendRequest request;
        request.road = PictureRoad::Gif;
        request.sourcePath = path;
        request.workFolder = s.appFolder;
        sendPicture(request, [this] { hide(); });
        flags.skipEditor = true;
        return;
    }
    flags.skipEditor = false;
    setUpEditor(toQImage(image));
}

// The order matters: apply draws m_picture at the origin and size held by m_model, so both must be
// set before it runs. The checkbox keeps its state from the last picture, and crop and fit are
// enabled to match it.
void frmZoom::setUpEditor(const QImage& picture) {
    m_picture = picture.convertToFormat(QImage::Format_RGB888);
    m_model.setUp(m_picture.size());
    m_view.fill(kViewBackground);
    apply(ZoomModel::Redraw{true, true});
    m_frameSize = wallpaperSize(appState().editionCode);
    m_frameCorner = ZoomModel::kFrameStart;
    m_frameVisible = true;
    m_fileSelected = true;
    const bool full = Check1->isChecked();
    Picture5[3]->setEnabled(!full);
    Picture5[5]->setEnabled(!full);
    Picture5[4]->setEnabled(true);
    Picture5[0]->setEnabled(true);
    m_timer1.start();
    updateBars();
    for (int i = 0; i < 6; ++i) showButton(i, false);
    m_viewWidget->update();
}

void frmZoom::apply(ZoomModel::Redraw redraw) {
    if (!redraw.draw) return;
    QPainter p(&m_view);
    if (redraw.clear) p.fillRect(m_view.rect(), kViewBackground);
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_model.zoomFactor() != 1.0);
    p.drawImage(QRect(m_model.origin(), m_model.zoomedSize()), m_picture);
    p.end();
    m_viewWidget->update();
}

void frmZoom::updateBars() {
    m_settingBar = true;
    for (auto [bar, state] : {std::pair{HScroll1, m_model.horizontalBar()}, std::pair{VScroll1, m_model.verticalBar()}}) {
        bar->setVisible(state.visible);
        // Lowering the maximum below the current value makes Qt move the bar: at value 300, a new
        // maximum of 200 sets it to 200 and emits valueChanged. The flag keeps that from panning.
        if (state.visible) bar->setMaximum(state.maximum);
    }
    m_settingBar = false;
}

void frmZoom::ActualSize() {
    apply(m_model.actualSize());
    updateBars();
}

void frmZoom::ZoomIn() {
    const ZoomModel::Redraw r = m_model.zoomIn();
    apply(r);
    // When the model reports nothing to draw, the zoom has not changed what is shown and the bars
    // keep their ranges.
    if (r.draw) updateBars();
}

void frmZoom::ZoomOut() {
    const ZoomModel::Redraw r = m_model.zoomOut();
    apply(r);
    if (r.draw) updateBars();
}

void frmZoom::PanHorizontal() {
    if (m_settingBar || !m_fileSelected) return;
    int shown = HScroll1->value();
    // The model may write a different bar position into shown. It is put back into the bar under
    // m_settingBar, since otherwise setValue would call this method again.
    apply(m_model.panHorizontal(HScroll1->value(), HScroll1->maximum(), &shown));
    if (shown != HScroll1->value()) {
        m_settingBar = true;
        HScroll1->setValue(shown);
        m_settingBar = false;
    }
}

void frmZoom::PanVertical() {
    if (m_settingBar || !m_fileSelected) return;
    apply(m_model.panVertical(VScroll1->value(), VScroll1->maximum()));
}

void frmZoom::Picture1_MouseDown(QPoint at) {
    m_frameCorner = ZoomModel::clampFrame(at, m_frameSize);
    m_frameDragging = true;
    m_viewWidget->update();
}

void frmZoom::Picture1_MouseMove(Qt::MouseButtons buttons, QPoint at) {
    // Only the left button alone moves the frame; left and right held together are ignored.
    // Letting go of a second button also ends the drag, and further left moves then hide the
    // outline.
    if (buttons != Qt::LeftButton) return;
    if (m_frameDragging) {
        m_frameCorner = ZoomModel::clampFrame(at, m_frameSize);
        m_frameSize = wallpaperSize(appState().editionCode);
        m_frameVisible = true;
    } else {
        m_frameVisible = false;
    }
    m_viewWidget->update();
}

void frmZoom::Picture1_MouseUp() { m_frameDragging = false; }

bool frmZoom::writeWallpaper(const QImage& wallpaper) {
    // Written under a temporary name and renamed, so temp.bmp is either the old or the whole
    // new bitmap.
    const QString target = workFile(QStringLiteral("temp.bmp"));
    // The part file sits in the same folder as its target, because a rename across file systems
    // can fail. Its suffix says nothing about the format, so "BMP" is named in the save call.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!wallpaper.convertToFormat(QImage::Format_RGB888).save(part, "BMP")) {
        QFile::remove(part);
        return false;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

void frmZoom::CropUnderFrame() {
    PictureEditorFlags& flags = pictureEditorFlags();
    flags.cropDone = false;
    m_frameVisible = true;
    m_viewWidget->update();
    // Straight from the view's kept image: the frame lies inside the view by its limits.
    const QImage cut = m_view.copy(QRect(m_frameCorner, m_frameSize));
    if (cut.size() != m_frameSize || !writeWallpaper(cut)) return say(picturetext::prepareFailed());
    flags.cropDone = true;
    Picture2->setPixmap(QPixmap::fromImage(cut));
    // The label's border is 2 pixels on each side, so the size grows by 4: a 100 x 80 cut needs
    // 104 x 84 to show whole.
    Picture2->setFixedSize(cut.size() + QSize(4, 4));
    Picture5[4]->show();
    Picture2->show();
}

// Works from m_picture, so zoom, pan and frame position have no effect. Proportions are not kept:
// a 400 x 200 picture for a 100 x 100 frame shrinks to a quarter across and half down.
void frmZoom::FitWholePicture() {
    PictureEditorFlags& flags = pictureEditorFlags();
    flags.cropDone = false;
    if (m_picture.isNull()) return;
    const QImage fitted =
        m_picture.scaled(m_frameSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    if (!writeWallpaper(fitted)) return say(picturetext::prepareFailed());
    flags.cropDone = true;
    Picture2->setPixmap(QPixmap::fromImage(fitted));
    Picture2->setFixedSize(fitted.size() + QSize(4, 4));
    Picture2->show();
}

void frmZoom::DownloadPicture() {
    PictureSendRequest request;
    request.road = Check1->isChecked() ? PictureRoad::Full : PictureRoad::Edited;
    request.sourcePath = m_sourcePath;
    request.workFolder = appState().appFolder;
    request.fileSelected = m_fileSelected;
    // After a successful send the outline is no longer drawn and panning stops, until setUpEditor
    // selects a picture again. Other results leave the selection in place for another try.
    if (sendPicture(request, [this] { hide(); }) == PictureSendResult::Sent) m_fileSelected = false;
}

void frmZoom::Check1_Click() {
    const bool full = Check1->isChecked();
    Picture5[3]->setVisible(!full);
    Picture5[5]->setVisible(!full);
    if (!full) {
        // setUpEditor disables these two when it runs with the box ticked, so showing them again
        // is not enough.
        Picture5[3]->setEnabled(true);
        Picture5[5]->setEnabled(true);
    }
}

void frmZoom::Timer1_Timer() {
    m_frameVisible = true;
    m_viewWidget->update();
}

void frmZoom::showButton(int index, bool highlighted) {
    // Buttons 0 to 2 and 3 to 5 use separate picture sets, each numbered from 0. Index 4
    // highlighted gives z20but1.bmp; index 1 at rest gives z1but1.bmp.
    const QString stem = index < 3 ? (highlighted ? QStringLiteral("z10but") : QStringLiteral("z1but"))
                                   : (highlighted ? QStringLiteral("z20but") : QStringLiteral("z2but"));
    SkinPicture* button = Picture5[index];
    button->loadPicture(workFile(stem + QString::number(index < 3 ? index : index - 3) + QStringLiteral(".bmp")));
    // A tool button is as large as its picture (97 x 28, the fit button 122 x 28), so the
    // caption drawn in it shows whole.
    button->resize(button->pixmap().deviceIndependentSize().toSize());
}

void frmZoom::Picture5_MouseMove(int index) {
    if (index == m_hotButton) return;
    if (m_hotButton != 100) showButton(m_hotButton, false);
    showButton(index, true);
    m_hotButton = index;
}

void frmZoom::Picture5_Click(int index) {
    // A hidden or disabled button (crop and fit under "Full picture download") does nothing.
    if (index < 0 || index > 5 || Picture5[index]->isHidden() || !Picture5[index]->isEnabled()) return;
    if (m_hotButton != 100) showButton(m_hotButton, false);
    showButton(index, true);
    m_hotButton = index;
    switch (index) {
    case 0: ActualSize(); break;
    case 1: ZoomIn(); break;
    case 2: ZoomOut(); break;
    case 3: CropUnderFrame(); break;
    case 4: DownloadPicture(); break;
    case 5: FitWholePicture(); break;
    }
    // The command may have closed the program's windows.
    if (m_hotButton != 100) showButton(m_hotButton, false);
}

frmZoom& pictureEditor() {
    static QPointer<frmZoom> editor;
    // The main window deletes its children, and QPointer then turns null, so the next call builds
    // a new editor instead of using a dead one.
    if (!editor) editor = new frmZoom(theMainWindow());
    return *editor;
}

void sendPictureFromPicturesPage() {
    AppState& s = appState();
    if (pictureList().count() == 0) {
        s.operationBusy = false;  // the list has not been read
        return;
    }
    frmZoom& editor = pictureEditor();
    editor.SelectImage_Click();
    if (pictureEditorFlags().skipEditor) return;
    s.modalOpen = true;
    // Blocks until the dialog is hidden or rejected.
    editor.exec();
    // The progress window of a picture sent from the editor is still up.
    s.modalOpen = progressWindow().isOpen();
}

}  // namespace corvane
