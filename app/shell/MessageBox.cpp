/*
 * Shows a question or notice in a modal Qt box and reduces the outcome to Ok or Cancel.
 * showMessage picks the text for the language and passes it to whatever messageBox() returns,
 * which is the replacement set by setMessageBox or else the Qt box.
 */
#include "shell/MessageBox.h"

#include "shell/AppState.h"
#include "shell/DialogPlacement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace corvane {

namespace {

class QtMessageBox final : public MessageBox {
public:
    MessageAnswer show(const QString& title, const QString& text, MessageButtons buttons) override {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, dialogOwner());
        const bool chinese = appState().uiLanguage == 0;
        const bool yesNo = buttons == MessageButtons::YesNo;
        const QString okText = yesNo ? (chinese ? QStringLiteral("是") : QStringLiteral("Yes"))
                                     : (chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
        QPushButton* ok = box.addButton(okText, QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        if (buttons == MessageButtons::OkCancel)
            cancel = box.addButton(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"), QMessageBox::RejectRole);
        if (yesNo) cancel = box.addButton(chinese ? QStringLiteral("否") : QStringLiteral("No"), QMessageBox::RejectRole);
        // Enter on a Yes/No question picks No, so agreeing takes a deliberate choice.
        box.setDefaultButton(yesNo ? cancel : ok);
        // Escape or closing the box counts as a click on this button, which is how clickedButton()
        // below gives Cancel for a closed question.
        box.setEscapeButton(cancel ? cancel : ok);
        box.exec();
        if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        return box.clickedButton() == ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
};

// Not owned: whoever sets it must keep it alive until it is replaced.
MessageBox* g_override = nullptr;

}  // namespace

MessageBox& messageBox() {
    static QtMessageBox qtBox;
    return g_override ? *g_override : qtBox;
}

void setMessageBox(MessageBox* box) { g_override = box; }

MessageAnswer showMessage(const QString& chinese, const QString& english, MessageButtons buttons) {
    return messageBox().show(appState().appTitle, tr2(chinese, english), buttons);
}

}  // namespace corvane
