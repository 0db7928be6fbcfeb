// Frmprocess.h - the skinned progress window of link operations: a text over a bar painted
// from bitmaps. It draws what its ProgressModel holds and drives the model's one-second tick.
//
// It is shown modal to the program (showModalToProgram) without a nested event loop (show(),
// never exec()): the dispatcher that closes it runs while the library's thread waits.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;

namespace corvane {

class ProgressModel;

class Frmprocess final : public QDialog {
    Q_OBJECT
public:
    // onTick runs once a second while the window is shown (the model's tick and what follows).
    Frmprocess(ProgressModel& model, std::function<void()> onTick, QWidget* parent = nullptr);

    // Shows the window modal to the program and returns at once.
    void showModalNonBlocking();

    QString labelText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sync();
    void modelClosed();
    QRect barRect() const;

    ProgressModel& m_model;
    std::function<void()> m_onTick;
    QLabel* m_label;
    QTimer m_timer;
};

// A skin bitmap of the program's resource folder.
QString skinFile(const QString& name);

}  // namespace corvane
