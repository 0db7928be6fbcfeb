// ChooserWindows.h - FrmChoice (handset platform) and Dialog (drive and folder): thin windows
// over the rules of Choosers.h. No command of the program shows either.
#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace corvane {

class FrmChoice final : public QDialog {
    Q_OBJECT
public:
    explicit FrmChoice(QWidget* parent = nullptr);
    void CommandOK_Click();

    QComboBox* Combo1() const { return m_combo; }

private:
    QComboBox* m_combo = nullptr;
};

// The drive list holds the mounted file systems; the folder list the folders of the chosen one.
class Dialog final : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
    void Drive1_Change();
    void OKButton_Click();
    void Cmd_cancel_Click();

    // The folder list's folder: its selected folder, else the folder it shows.
    QString folderPath() const;
    void setFolderPath(const QString& folder);

private:
    QComboBox* m_drives = nullptr;
    QTreeView* m_folders = nullptr;
    QFileSystemModel* m_model = nullptr;
};

}  // namespace corvane
