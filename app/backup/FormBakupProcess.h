// FormBakupProcess.h - the progress window of a running backup or restore: the current file's
// name over a bar painted from bitmaps. It has no buttons; the engine closes it.
#pragma once

#include <QDialog>

class QLabel;

namespace corvane {

class FormBakupProcess final : public QDialog {
    Q_OBJECT
public:
    explicit FormBakupProcess(QWidget* parent = nullptr);

    // Command1_Click with the label text already formed: shows it and redraws the bar.
    void Command1_Click(const QString& label);
    void ClearProgBar();
    void setBar(int minimum, int maximum, int value);

    QString labelText() const;
    int drawnWidthTwips() const { return m_drawnTwips; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect barRect() const;
    QLabel* m_label = nullptr;
    int m_min = 1;
    int m_max = 2;
    int m_value = 1;
    int m_drawnTwips = 0;  // the bar only grows within one file
};

}  // namespace corvane
