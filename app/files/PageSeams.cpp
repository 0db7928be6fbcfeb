#include "files/PageSeams.h"

#include <QApplication>
#include <QFileDialog>

namespace corvane {

namespace {

class QtSaveFileDialog final : public SaveFileDialog {
public:
    QString askSaveName(const QString& filter) override {
        // Qt's own dialog: it asks before replacing a file, as the program's dialog did.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QString(), filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }
};

SaveFileDialog* g_dialog = nullptr;

}  // namespace

PageSeams& pageSeams() {
    static PageSeams seams;
    return seams;
}

SaveFileDialog& saveFileDialog() {
    static QtSaveFileDialog qtDialog;
    return g_dialog ? *g_dialog : qtDialog;
}

void setSaveFileDialog(SaveFileDialog* dialog) { g_dialog = dialog; }

}  // namespace corvane
