// DialogBakup.h - the content dialog of backup and restore: which kinds, which backup file.
#pragma once

#include "backup/BackupRules.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

// What the dialog leaves behind when it closes; an empty path means it was cancelled.
struct BakChoice {
    BakKinds kinds;
    QString path;
};

class DialogBakup final : public QDialog {
    Q_OBJECT
public:
    explicit DialogBakup(QWidget* parent = nullptr);

    // Clears the boxes and the path and sets the wording of a backup (restore: its caption and
    // Label1); smsAndPbOnly hides the picture and ringtone boxes.
    void Form_Initialize(bool backup, bool smsAndPbOnly);
    BakChoice choice() const;

    // The file dialog behind "..."; tests put a scripted one in its place.
    using FilePicker = std::function<QString(QWidget* parent, bool save, const QString& filter)>;
    void setFilePicker(FilePicker picker) { m_picker = std::move(picker); }

    void BtnSelectDir_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QCheckBox* CheckPhoneBook = nullptr;
    QCheckBox* CheckSMS = nullptr;
    QCheckBox* CheckWallPaper = nullptr;
    QCheckBox* CheckMidi = nullptr;
    QLineEdit* TextBakFileDir = nullptr;

private:
    bool m_backup = true;
    QString m_confirmedPath;  // a backup path whose overwrite the user has already accepted
    QLabel* m_label1 = nullptr;
    QLabel* m_label6 = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    FilePicker m_picker;
};

// The dialog as the commands use it: shown modally, its choice read after it closed.
class BackupDialogs {
public:
    virtual ~BackupDialogs() = default;
    virtual BakChoice choose(bool backup, bool smsAndPbOnly) = 0;
};

BackupDialogs& backupDialogs();
void setBackupDialogs(BackupDialogs* dialogs);  // nullptr: the real dialog

}  // namespace corvane
