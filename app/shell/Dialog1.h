// Dialog1.h - the file-name prompt: a question, a name box of at most 20 characters, OK and
// Cancel. Results go to NamePromptResult, NamePromptOK, NewFileName and Work_mode.
//
// The caller sets Work_mode to 0, makes the box visible and empty, writes its question into
// Label1 and shows the prompt modally; afterwards Work_mode 0 or NamePromptResult 9 means
// cancelled, otherwise NewFileName holds the name.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class Dialog1 final : public QDialog {
    Q_OBJECT
public:
    explicit Dialog1(QWidget* parent = nullptr);

    int Work_mode = 0;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void OKButton_Click();
    void CancelButton_Click();
};

}  // namespace corvane
