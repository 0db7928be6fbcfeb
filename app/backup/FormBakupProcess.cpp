/*
 * Shows how far a backup or restore has come, as a text above a bar drawn from skin bitmaps.
 * setBar just stores the values; Command1_Click then sets the text, works out the bar's width and
 * asks for a repaint, so setBar has to be called first. The width is kept in twips, and paintEvent
 * turns it into a share of the bar's pixel width.
 */
#include "backup/FormBakupProcess.h"

#include "backup/BackupRules.h"
#include "backup/BackupTexts.h"
#include "shell/AppState.h"
#include "shell/ProgramFolders.h"
#include "shell/ScaleControls.h"
#include "shell/ShellServices.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace corvane {

namespace {

// Twips, as are the measures below: at 15 to the pixel the window is 343 x 94 pixels before
// scaling.
constexpr int kClientWidth = 5145;
constexpr int kClientHeight = 1410;
constexpr int kBarLeft = 280, kBarTop = 720, kBarWidth = 4590, kBarHeight = 375;
constexpr int kLabelLeft = 240, kLabelTop = 240, kLabelWidth = 4575, kLabelHeight = 255;

int px(int twips, double scale = 1.0) { return twipsToPixels(twips * scale, kDesignDpi); }

// A missing file gives a null pixmap, for which paintEvent draws a plain colour instead.
QPixmap skin(const char* name) { return QPixmap(resourceFolder() + QString::fromLatin1(name)); }

}  // namespace

FormBakupProcess::FormBakupProcess(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("FormBakupProcess");
    const AppState& s = appState();
    setFixedSize(px(kClientWidth, s.xScale), px(kClientHeight, s.yScale));
    m_label = new QLabel(baktext::preparing(), this);
    m_label->setObjectName("Label1");
    m_label->setGeometry(px(kLabelLeft), px(kLabelTop), px(kLabelWidth), px(kLabelHeight));
}

QString FormBakupProcess::labelText() const { return m_label->text(); }

QRect FormBakupProcess::barRect() const {
    const AppState& s = appState();
    return QRect(px(kBarLeft, s.xScale), px(kBarTop, s.yScale), px(kBarWidth, s.xScale), px(kBarHeight, s.yScale));
}

void FormBakupProcess::setBar(int minimum, int maximum, int value) {
    m_min = minimum;
    m_max = maximum;
    m_value = value;
}

void FormBakupProcess::Command1_Click(const QString& label) {
    m_label->setText(label);
    // A value below 1 marks a new start. Without this reset the maximum below would hold the bar
    // at its earlier width.
    if (m_value < 1) m_drawnTwips = 0;
    m_drawnTwips = std::max(m_drawnTwips, bakBarWidthTwips(m_value, m_max, kBarWidth));
    update();
}

void FormBakupProcess::ClearProgBar() {
    m_drawnTwips = 0;
    update();
}

void FormBakupProcess::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap back = skin("connecting-back.bmp");
    if (!back.isNull()) painter.drawPixmap(rect(), back);
    else painter.fillRect(rect(), palette().window());
    const QRect bar = barRect();
    const QPixmap empty = skin("connecting-bar0.bmp");
    if (!empty.isNull()) painter.drawPixmap(bar, empty);
    else painter.fillRect(bar, Qt::white);
    if (m_drawnTwips <= 0) return;
    // Multiplies before dividing, as these are integers: 2295 of 4590 twips on a bar of 306 pixels
    // gives 153, whereas dividing first would give 0.
    const QRect full(bar.left(), bar.top(), bar.width() * m_drawnTwips / kBarWidth, bar.height());
    const QPixmap fill = skin("connecting-bar100.bmp");
    if (!fill.isNull()) painter.drawPixmap(full, fill);
    else painter.fillRect(full, QColor(0x30, 0x80, 0xD0));
}

// Only the engine ends the window: neither the window manager nor Escape closes it. Closing it
// from the window system (Alt+F4) asks to quit the program, as closing the main window does.
void FormBakupProcess::closeEvent(QCloseEvent* event) {
    // A close() from program code is refused as well, but is not spontaneous and so does not ask
    // to quit.
    event->ignore();
    if (event->spontaneous()) requestProgramExit();
}

void FormBakupProcess::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer Escape with reject(), which hides the window.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

}  // namespace corvane
