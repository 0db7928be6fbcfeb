// SkinPicture.h - a picture control of the skinned windows: shows a bitmap and reports clicks,
// presses and mouse moves (with the mouse tracked, so moves arrive without a button held).
#pragma once

#include <QLabel>

namespace corvane {

class SkinPicture : public QLabel {
    Q_OBJECT
public:
    explicit SkinPicture(const QString& name, QWidget* parent = nullptr);

    // Loads the bitmap at path (read anew on every call); a missing or unreadable file leaves a
    // plain placeholder of the control's size.
    void loadPicture(const QString& path);

signals:
    void clicked();
    void pressed(Qt::MouseButton button);
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// Hands mouse moves over a plain widget on as a callback (background, side bar, lists).
class MoveWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void moved();
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvane
