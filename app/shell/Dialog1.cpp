/*
 * Builds the prompt and records its answer in the shared state and in Work_mode. The constructor
 * marks the answer as still open, and each button's handler replaces that mark, hides the window
 * and sets the result code. The typed name is stored on OK only, so after Cancel newFileName still
 * holds the earlier one.
 */
#include "shell/Dialog1.h"

#include "shell/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

Dialog1::Dialog1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Dialog1"));
    setWindowTitle(appState().appTitle);
    Label1 = new QLabel(QStringLiteral("已有相同的文件，是否覆盖旧文件？"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(20);
    const bool english = appState().uiLanguage == 1;
    OKButton = new QPushButton(english ? QStringLiteral("OK") : QStringLiteral("确认"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(english ? QStringLiteral("Cancel") : QStringLiteral("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    layout->addLayout(buttons);
    setMinimumWidth(340);
    // Closing by the title bar or Escape runs neither handler, so a newly built prompt keeps this
    // 9 and the caller can tell that no button was pressed.
    appState().namePromptResult = 9;
    Work_mode = 0;
    connect(OKButton, &QPushButton::clicked, this, &Dialog1::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Dialog1::CancelButton_Click);
}

void Dialog1::OKButton_Click() {
    AppState& s = appState();
    s.namePromptOK = 1;
    // The name is taken as typed, even when empty.
    s.newFileName = Text1->text();
    Work_mode = 1;
    s.namePromptResult = 1;
    hide();
    // hide() ends the loop of exec(), but exec() returns only after this handler, so the code set
    // here is the one it answers.
    setResult(QDialog::Accepted);
}

void Dialog1::CancelButton_Click() {
    AppState& s = appState();
    s.namePromptOK = 0;
    Work_mode = 0;
    s.namePromptResult = 0;
    hide();
    setResult(QDialog::Rejected);
}

}  // namespace corvane
