// SplashWindow.h - frmSplash, the start-up picture that Timer1 grows in three steps.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace corvane {

class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    // Form_Load: takes its picture from splashPath (a plain placeholder when it is missing).
    explicit SplashWindow(const QString& splashPath, QWidget* parent = nullptr);

    QSize fullSize() const { return m_picture.size(); }
    // Sizes the window, centred on the screen; a zero size leaves it unmapped.
    void setSplashSize(QSize size);
    bool hiddenByKey() const { return m_hiddenByKey; }
    // Hides the splash; Timer1 still shows the main window on its own schedule.
    void HideSplash();
    // Any key hides the splash.
    void Form_KeyPress();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap m_picture;
    bool m_hiddenByKey = false;
};

}  // namespace corvane
