// AboutBox.h - frmAbout: logo, product title and version, rights notice and an OK button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvane {

// The notice and the logo an edition shows (the logo's file in the resource folder).
struct AboutContent {
    QString notice;
    QString logoFile;
};
AboutContent aboutContent(int edition, int uiLanguage);

// The roots of the settings store that GetKeyValue reads: the user's own settings and the
// system-wide ones.
enum class KeyRoot { CurrentUser, LocalMachine };
// Reads the value SubKeyRef of the key KeyName ("A\\B\\C", a group path of the settings
// store) under KeyRoot into KeyVal: the text as stored (a number as its decimal text).
// On any failure KeyVal is empty and the answer false.
bool GetKeyValue(KeyRoot root, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

// The program that shows the system's information: the value "PATH" of the key
// "SOFTWARE\Microsoft\Shared Tools\MSINFO" of the system-wide settings store; failing that,
// "MSINFO32.EXE" in the folder that the value "MSINFO" of "SOFTWARE\Microsoft\Shared Tools
// Location" names, when that file exists. Empty when neither gives one.
QString systemInfoProgram();

class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const QString& resourceFolder, QWidget* parent = nullptr);

    // Form_Load: caption AppTitle, notice and logo by the edition.
    void loadForEdition();

    // Starts the system-information program (systemInfoProgram), without a shell; when there is
    // none or it cannot be started, says "System Information Is Unavailable At This Time".
    void StartSysInfo();

    QLabel* lblVersion() const { return m_version; }

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    // Runs StartSysInfo; the box has no control bound to it.
    void cmdSysInfo_Click();

private:
    QString m_resources;
    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace corvane
