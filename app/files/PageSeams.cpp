#include "files/PageSeams.h"

#include "phonebook/ExchangeFiles.h"
#include "phonebook/ImportCommand.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/Dialog1.h"
#include "shell/DialogPlacement.h"
#include "sms/SmsPage.h"

#include <QApplication>
#include <QtGlobal>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QFileDialog>

namespace corvane {

namespace {

class QtSaveFileDialog final : public SaveFileDialog {
public:
    QString askSaveName(const QString& filter) override {
        // Qt's own dialog: it asks before replacing a file, as the program's dialog did; its
        // title and buttons come from Qt's translations in the program's language.
        return QFileDialog::getSaveFileName(dialogOwner(), QString(), QString(), filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }
};

SaveFileDialog* g_dialog = nullptr;

class QtOpenFileDialog final : public OpenFileDialog {
public:
    QString askOpenName(const QString& title, const QString& filter) override {
        return QFileDialog::getOpenFileName(dialogOwner(), title, QString(), filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }
};
OpenFileDialog* g_openDialog = nullptr;

// The answer does not come from exec(): it is read afterwards from the window's Work_mode and from
// the shared application state.
class Dialog1Prompt final : public NamePrompt {
public:
    std::optional<QString> askName(const QString& label) override {
        // The active window is the parent and may destroy the prompt while exec() runs; the
        // QPointer then turns null.
        QPointer<Dialog1> prompt = new Dialog1(QApplication::activeWindow());
        // Deleting on close would take the window away before its Work_mode is read below;
        // deleteLater() frees it instead.
        prompt->setAttribute(Qt::WA_DeleteOnClose, false);
        // Preset to the value read as cancelled, so a window closed without changing it counts as
        // a cancel.
        prompt->Work_mode = 0;
        prompt->Text1->setVisible(true);
        prompt->Text1->clear();
        prompt->Label1->setText(label);
        AppState& s = appState();
        // The earlier value is put back rather than false, so a prompt opened from another modal
        // window does not clear that window's mark.
        const bool modalBefore = s.modalOpen;
        s.modalOpen = true;
        prompt->exec();
        s.modalOpen = modalBefore;
        // Cleared before the early return, so the flag is also reset when the window is gone.
        s.namePromptOK = 0;
        if (!prompt) return std::nullopt;  // the window went away with the program
        const bool cancelled = prompt->Work_mode == 0 || s.namePromptResult == 9;
        prompt->deleteLater();
        if (cancelled) return std::nullopt;
        return s.newFileName;
    }
};
NamePrompt* g_prompt = nullptr;

// An unset row source counts as an empty list, so the export writer still runs, with no rows.
std::vector<MessageFileRow> messageRows(const std::function<std::vector<MessageFileRow>()>& rows) {
    return rows ? rows() : std::vector<MessageFileRow>{};
}

}  // namespace

bool writePhonebookExport(const QString& path) { return writePbCsvFile(path, phonebook().list1); }
bool writeInboxExport(const QString& path) { return writeInboxFile(path, messageRows(messageFileSeams().inboxRows)); }
bool writeOutboxExport(const QString& path) { return writeOutboxFile(path, messageRows(messageFileSeams().outboxRows)); }
int inboxRowTotal() { return static_cast<int>(smsPage().inbox.size()); }
int outboxRowTotal() { return static_cast<int>(smsPage().outbox.size()); }

// One table for the whole program, built at the first call; assigning to the reference changes the
// entries for later callers.
PageSeams& pageSeams() {
    static PageSeams seams;
    return seams;
}

void runPageSeam(const std::function<void()>& entry, const char* name) {
    if (entry) {
        entry();
        return;
    }
    // Logged before the assertion, so the entry's name is reported before a debug build stops; a
    // release build returns with nothing done.
    qCritical("corvane: the page entry %s has no routine", name);
    Q_ASSERT_X(false, "runPageSeam", name);
}

SaveFileDialog& saveFileDialog() {
    static QtSaveFileDialog qtDialog;
    return g_dialog ? *g_dialog : qtDialog;
}

void setSaveFileDialog(SaveFileDialog* dialog) { g_dialog = dialog; }

OpenFileDialog& openFileDialog() {
    static QtOpenFileDialog qtDialog;
    return g_openDialog ? *g_openDialog : qtDialog;
}

void setOpenFileDialog(OpenFileDialog* dialog) { g_openDialog = dialog; }

NamePrompt& namePrompt() {
    static Dialog1Prompt dialog1;
    return g_prompt ? *g_prompt : dialog1;
}

void setNamePrompt(NamePrompt* prompt) { g_prompt = prompt; }

}  // namespace corvane
