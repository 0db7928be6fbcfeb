/*
 * Turns Qt mouse events into signals, either from the picture itself or, through MoveWatcher as an
 * event filter, from another widget.
 */
#include "shell/SkinPicture.h"

#include "shell/SkinSlicer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace corvane {

SkinPicture::SkinPicture(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setMouseTracking(true);
    setScaledContents(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SkinPicture::loadPicture(const QString& path) {
    QPixmap pixmap(path);
    // A control without a size yet would give a null image, so each side is at least one pixel.
    if (pixmap.isNull()) pixmap = QPixmap::fromImage(placeholderCell(qMax(1, width()), qMax(1, height())));
    setPixmap(pixmap);
}

void SkinPicture::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button());
    QLabel::mousePressEvent(event);
}

void SkinPicture::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed, so dragging off the picture before
    // letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void SkinPicture::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}

bool MoveWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) emit moved();
    if (event->type() == QEvent::MouseButtonRelease) emit clicked();
    // The base filter answers false, so the watched widget still receives the event.
    return QObject::eventFilter(watched, event);
}

}  // namespace corvane
