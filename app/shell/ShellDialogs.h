// ShellDialogs.h - the shell's own menu commands and the folder picker.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// Help menu: the user guide in the help browser, and the about box (modal, ModalOpen around it).
void mnuBook_Click();
void mnuabout_Click();
// File menu, dial-up (shown in edition 3 only): refused while connected, else starts the
// program "Dialer" beside the executable, without a shell and without waiting for it.
void mnuModem_Click();

// The help page for a language: "Lintora使用说明.HTM" (0) or "Lintora.HTM" (any other).
QString helpPageFile(int uiLanguage);

// Chooses a PC folder; answers an empty text when the user cancelled.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    virtual QString pickFolder() = 0;
    // Brings the open picker to the front at the top-left corner of the screen.
    virtual void raise() {}
};

// Qt's folder dialog unless a test has put a stand-in in its place.
FolderPicker& folderPicker();
void setFolderPicker(FolderPicker* picker);

// The folder pick: g_bFrmSelectPath while the picker is open; a chosen folder becomes
// ChosenFolder with FolderPickCancelled 0, no folder leaves ChosenFolder and sets it to 1.
void Selectpath();

// Starts program with arguments, detached and without a shell; false when it could not be
// started. The program's own unless a test has put a stand-in in its place (an empty one puts
// the program's own back).
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
bool startProgram(const QString& program, const QStringList& arguments);
void setProgramStarter(ProgramStarter starter);

// The web page where the program's setup is downloaded: the value "DownloadPage" of the key
// "Software\corvane\Settings" of the user's settings store (GetKeyValue), else
// kDefaultDownloadPage.
inline const QString kDefaultDownloadPage = QStringLiteral("https://lintora.vandrel.example/download/");
QString downloadPageAddress();
// Opens the download page in the desktop's web browser (xdg-open, without a shell); when no
// browser can be started, says where the page is. No operation of the program calls it.
void procOpenDownloadPage();

// Asks the desktop's file manager to show the properties of the file (the freedesktop file
// manager interface, through dbus-send, started without a shell); false when it could not be
// started. The file manager's window has no owner here. No command of the program calls it.
bool ShowProps(const QString& filePath);

}  // namespace corvane
