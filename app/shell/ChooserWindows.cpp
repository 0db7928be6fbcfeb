/*
 * Builds the two chooser windows and passes what the user picks to the rules in Choosers. The
 * platform window sends its entry's text to choosePlatform; the folder window runs a drive change
 * through driveChanged, then shows the folder it answers. The buttons close both windows with
 * hide(), which sets no result code, so the folder window's OK and Cancel are told apart through
 * the program's state.
 */
#include "shell/ChooserWindows.h"

#include "shell/Choosers.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace corvane {

namespace {

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

FrmChoice::FrmChoice(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmChoice"));
    setWindowTitle(QStringLiteral("选择手机类型"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    // platformOfChoice compares with these same two functions, so the text of an entry matches
    // exactly.
    m_combo->addItems({platformP904(), platformZuvelan()});
    m_combo->setCurrentIndex(0);
    QPushButton* ok = button("CommandOK", QStringLiteral("确定"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &FrmChoice::CommandOK_Click);
}

void FrmChoice::CommandOK_Click() {
    choosePlatform(m_combo->currentText());
    hide();
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("设置保存路径"));
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("Drive1"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) m_drives->addItem(volume.rootPath());
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model covers the whole file system; setFolderPath narrows what the tree shows.
    m_model->setRootPath(QStringLiteral("/"));
    m_folders = new QTreeView(this);
    m_folders->setObjectName(QStringLiteral("Dir1"));
    m_folders->setModel(m_model);
    for (int column = 1; column < m_model->columnCount(); ++column) m_folders->hideColumn(column);
    QPushButton* ok = button("OKButton", QStringLiteral("确定"), this);
    QPushButton* cancel = button("Cmd_cancel", QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_drives);
    layout->addWidget(m_folders, 1);
    layout->addLayout(buttons);
    // Done before the signals are connected, so opening on the first drive doesn't run
    // Drive1_Change or bring up its not-ready message.
    setFolderPath(m_drives->currentText().isEmpty() ? QStringLiteral("/") : m_drives->currentText());
    connect(m_drives, &QComboBox::currentTextChanged, this, &Dialog::Drive1_Change);
    connect(ok, &QPushButton::clicked, this, &Dialog::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &Dialog::Cmd_cancel_Click);
}

void Dialog::Drive1_Change() {
    const QString drive = m_drives->currentText();
    const QString folder = driveChanged(drive, QStorageInfo(drive).isReady());
    if (folder != drive) {
        // Without the blocker, moving the list to the answered folder would emit
        // currentTextChanged and run this slot again from inside itself.
        const QSignalBlocker quiet(m_drives);
        m_drives->setCurrentText(folder);
    }
    setFolderPath(folder);
}

void Dialog::OKButton_Click() {
    chooseFolder(folderPath());
    hide();
}

void Dialog::Cmd_cancel_Click() {
    cancelFolderChoice();
    hide();
}

QString Dialog::folderPath() const {
    const QModelIndex chosen = m_folders->currentIndex();
    return chosen.isValid() ? m_model->filePath(chosen) : m_model->filePath(m_folders->rootIndex());
}

void Dialog::setFolderPath(const QString& folder) {
    m_folders->setRootIndex(m_model->index(folder));
    // Drops the pick made under the previous root; otherwise folderPath would still answer that
    // folder, and OK would choose it instead of the one now shown.
    m_folders->setCurrentIndex(QModelIndex());
}

}  // namespace corvane
