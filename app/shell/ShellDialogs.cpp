/*
 * Carries out the shell's own menu commands by handing the work on: help and about go to the
 * ShellView, dial-up to the view or a separate process, and the folder pick to a replaceable
 * FolderPicker. The outcome of a pick is left in the shared AppState, so callers of Selectpath
 * read chosenFolder and folderPickCancelled from there. The picker and the program starter each
 * have a slot that a setter fills, and with the slot empty the built-in Qt implementation does the
 * work.
 */
#include "shell/ShellDialogs.h"

#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/DialogPlacement.h"
#include "shell/MessageBox.h"
#include "shell/ShellCore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QUrl>

namespace corvane {

namespace {

class QtFolderPicker final : public FolderPicker {
public:
    QString pickFolder() override {
        QFileDialog dialog(dialogOwner(), QString(), QDir::homePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);  // texts in the program's language
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // exec() runs a nested event loop, so raise() can be called while this function still
        // waits. The pointer lets it reach the dialog, which lives on this stack frame, and is
        // null at other times.
        m_dialog = &dialog;
        const bool chosen = dialog.exec() == QDialog::Accepted;
        m_dialog = nullptr;
        if (!chosen || dialog.selectedFiles().isEmpty()) return {};
        const QString path = dialog.selectedFiles().first().trimmed();
        // A path that is not an existing folder is answered as empty, which Selectpath records in
        // the same way as a cancel.
        return QFileInfo(path).isDir() ? path : QString();
    }
    void raise() override {
        if (!m_dialog) return;
        m_dialog->move(0, 0);
        m_dialog->raise();
        m_dialog->activateWindow();
    }

private:
    QPointer<QFileDialog> m_dialog;
};

// Not owned: the caller of setFolderPicker keeps the object alive while it is set. Null selects
// the built-in picker.
FolderPicker* g_picker = nullptr;

}  // namespace

void mnuBook_Click() {
    if (ShellView* v = shell().view()) v->showHelp();
}

void mnuabout_Click() {
    appState().modalOpen = true;
    if (ShellView* v = shell().view()) v->showAbout();
    appState().modalOpen = false;
}

void mnuModem_Click() {
    AppState& s = appState();
    if (s.linkConnected) {
        s.modalOpen = true;
        showMessage(QStringLiteral("手机已经与PC机同步连接，请断开同步连接后重试！"),
                    QStringLiteral("Handset already connected sync to PC, please disconnect sync and try again！"));
        s.modalOpen = false;
        return;
    }
    // A view that answers true has taken the dialling over. Without a view, or with the default
    // answer false, the separate program is started.
    if (ShellView* v = shell().view(); v && v->startDialer()) return;
    QProcess::startDetached(QCoreApplication::applicationDirPath() + "/Dialer", {});
}

QString helpPageFile(int uiLanguage) {
    return uiLanguage == 0 ? QStringLiteral("Lintora使用说明.HTM") : QStringLiteral("Lintora.HTM");
}

FolderPicker& folderPicker() {
    static QtFolderPicker qtPicker;
    return g_picker ? *g_picker : qtPicker;
}

void setFolderPicker(FolderPicker* picker) { g_picker = picker; }

void Selectpath() {
    AppState& s = appState();
    // Raised before the pick, which can block in a nested event loop, so code run from that loop
    // can tell that a picker is open.
    s.frmSelectPathOpen = true;
    const QString path = folderPicker().pickFolder().trimmed();
    s.folderPickCancelled = 0;
    if (!path.isEmpty()) {
        s.chosenFolder = path;
    } else {
        s.folderPickCancelled = 1;
    }
    s.frmSelectPathOpen = false;
}

bool ShowProps(const QString& filePath) {
    const QString uri = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded);
    return QProcess::startDetached(QStringLiteral("dbus-send"),
                                   {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                                    QStringLiteral("--dest=org.freedesktop.FileManager1"),
                                    QStringLiteral("/org/freedesktop/FileManager1"),
                                    QStringLiteral("org.freedesktop.FileManager1.ShowItemProperties"),
                                    QStringLiteral("array:string:") + uri, QStringLiteral("string:")});
}

namespace {
// A function-local static is built on the first call, so a starter can be set even during another
// file's static initialisation.
ProgramStarter& starterSlot() {
    static ProgramStarter starter;
    return starter;
}
}  // namespace

bool startProgram(const QString& program, const QStringList& arguments) {
    // A replacement starter receives the call even with an empty program name; the check for an
    // empty name belongs to the built-in path below.
    if (starterSlot()) return starterSlot()(program, arguments);
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

void setProgramStarter(ProgramStarter starter) { starterSlot() = std::move(starter); }

QString downloadPageAddress() {
    QString address;
    // A stored value counts only when the lookup succeeds and something is left after trimming, so
    // a value of spaces falls through to the default.
    if (GetKeyValue(KeyRoot::CurrentUser, QStringLiteral("Software\\corvane\\Settings"), QStringLiteral("DownloadPage"),
                    address) &&
        !address.trimmed().isEmpty())
        return address.trimmed();
    return kDefaultDownloadPage;
}

void procOpenDownloadPage() {
    // The page is on the web and offers a file to download: the desktop's browser shows it and
    // takes the download; the help frame's browser shows local pages only.
    const QString address = downloadPageAddress();
    // True means that xdg-open was started, so the message below reports a failed launch and not
    // what the browser does afterwards.
    if (startProgram(QStringLiteral("xdg-open"), {address})) return;
    showMessage(QStringLiteral("无法打开网页浏览器，下载页面的地址是：") + address,
                QStringLiteral("The web browser could not be opened; the download page is at ") + address);
}

}  // namespace corvane
