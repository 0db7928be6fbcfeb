// frmZoom.h - the picture editor: opens a picture, shows it zoomed and panned in a fixed view,
// places the wallpaper frame on it, cuts the part under the frame or stretches the whole
// picture to the wallpaper size into temp.bmp, and hands over to the picture download.
//
// The rules (zoom steps, bars, pan, frame limits) live in ZoomModel; this window draws them
// into the view's kept image and forwards the mouse and the buttons to them.
#pragma once

#include "picture/editor/ZoomModel.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>

#include <array>

class QCheckBox;
class QLabel;
class QScrollBar;

namespace corvane {

class SkinPicture;

// The open dialog of the editor; tests put a scripted one in its place.
class PictureFilePicker {
public:
    virtual ~PictureFilePicker() = default;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString pickPicture(QWidget* parent, const QString& title, const QString& filter) = 0;
};
PictureFilePicker& pictureFilePicker();
void setPictureFilePicker(PictureFilePicker* picker);

class PictureView;

class frmZoom final : public QDialog {
    Q_OBJECT
public:
    explicit frmZoom(QWidget* parent = nullptr);

    // Asks for a picture and sets the editor up with it (SkipEditor 0), or sends a GIF
    // unchanged, or refuses (SkipEditor 1).
    void SelectImage_Click();

    // The toolbar (Picture5) and its commands.
    void Picture5_Click(int index);
    void ActualSize();
    void ZoomIn();
    void ZoomOut();
    void CropUnderFrame();
    void FitWholePicture();
    void DownloadPicture();
    void Check1_Click();

    // The close box (and Escape, and the program closing its windows): the window is unloaded.
    // Nothing of this picture outlives it: the next open starts as a freshly loaded window,
    // "Full picture download" unticked and the crop and fit buttons back.
    void Form_Unload();

    // The frame follows the pointer (view coordinates).
    void Picture1_MouseDown(QPoint at);
    void Picture1_MouseMove(Qt::MouseButtons buttons, QPoint at);
    void Picture1_MouseUp();

    // For tests and the view.
    const ZoomModel& model() const { return m_model; }
    const QImage& viewImage() const { return m_view; }
    QRect frameRect() const { return QRect(m_frameCorner, m_frameSize); }
    bool frameVisible() const { return m_frameVisible; }
    bool fileSelected() const { return m_fileSelected; }
    const QString& sourcePath() const { return m_sourcePath; }
    QCheckBox* Check1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLabel* Picture2 = nullptr;
    std::array<SkinPicture*, 6> Picture5{};

protected:
    void reject() override;

private:
    void Form_Load();
    void setUpEditor(const QImage& picture);
    void apply(ZoomModel::Redraw redraw);
    void updateBars();
    // The scroll bars moved: the picture pans with them.
    void HScroll1_Change() { PanHorizontal(); }
    void VScroll1_Change() { PanVertical(); }
    void PanHorizontal();
    void PanVertical();
    void Timer1_Timer();
    void Picture5_MouseMove(int index);
    void showButton(int index, bool highlighted);
    bool writeWallpaper(const QImage& wallpaper);
    QString workFile(const QString& name) const;

    ZoomModel m_model;
    PictureView* m_viewWidget = nullptr;
    QImage m_picture;  // Picture3: the loaded picture at its natural size
    QImage m_view;     // Picture1's kept image
    QPoint m_frameCorner = ZoomModel::kFrameStart;
    QSize m_frameSize;
    bool m_frameVisible = true;
    bool m_frameDragging = false;
    bool m_fileSelected = false;
    bool m_settingBar = false;
    QString m_sourcePath;
    int m_hotButton = 100;
    QTimer m_timer1;
};

// The editor window of the running program (made on first use, a child of the main window).
frmZoom& pictureEditor();

// The Send command on the pictures page: the editor asks for a picture and, when one was set
// up, is shown modally.
void sendPictureFromPicturesPage();

}  // namespace corvane
