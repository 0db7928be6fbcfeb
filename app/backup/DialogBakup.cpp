/*
 * Asks the user which kinds of data to back up or restore and which file to use, and hands both
 * over as one BakChoice. A single dialog is built on first use and kept; before each showing
 * Form_Initialize empties it and sets it to backup or restore, exec() then waits for the user, and
 * choice() reads the widgets, which keep their contents while hidden. In backup mode a picked and
 * a typed file name both pass the suffix step and the overwrite question, and m_confirmedPath
 * keeps that question from being put twice for one path.
 */
#include "backup/DialogBakup.h"

#include "backup/BackupTexts.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/MessageBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace corvane {

namespace {

QString pickWithQt(QWidget* parent, bool save, const QString& filter) {
    // Qt's own dialog, whose texts follow the program's language (a system one follows the
    // system's); the overwrite question is the dialog's own.
    if (save) return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                                  QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr, QFileDialog::DontUseNativeDialog);
}

// Any answer other than OK counts as a refusal, so a message box that is merely closed leaves the
// existing file alone.
bool askOverwrite() {
    return showMessage(QStringLiteral("该文件已经存在，是否覆盖已有文件？"),
                       QStringLiteral("This file already exists, do you overwrite the existing file?"),
                       MessageButtons::OkCancel) == MessageAnswer::Ok;
}

}  // namespace

DialogBakup::DialogBakup(QWidget* parent) : QDialog(parent), m_picker(pickWithQt) {
    setObjectName("DialogBakup");
    setFixedSize(250, 221);  // 3750 x 3315 twips
    auto* grid = new QGridLayout(this);
    m_label1 = new QLabel(this);
    CheckPhoneBook = new QCheckBox(this);
    CheckSMS = new QCheckBox(this);
    CheckWallPaper = new QCheckBox(this);
    CheckMidi = new QCheckBox(this);
    m_label6 = new QLabel(this);
    TextBakFileDir = new QLineEdit(this);
    auto* select = new QPushButton(QStringLiteral("..."), this);
    m_ok = new QPushButton(this);
    m_cancel = new QPushButton(this);
    CheckPhoneBook->setObjectName("CheckPhoneBook");
    CheckSMS->setObjectName("CheckSMS");
    CheckWallPaper->setObjectName("CheckWallPaper");
    CheckMidi->setObjectName("CheckMidi");
    TextBakFileDir->setObjectName("TextBakFileDir");
    select->setObjectName("BtnSelectDir");
    m_ok->setObjectName("OKButton");
    m_cancel->setObjectName("CancelButton");
    // Two equal columns of boxes, so each caption has half the dialog; the path box keeps its
    // designed width with "..." beside it; OK in the middle and Cancel on the right below.
    grid->addWidget(m_label1, 0, 0, 1, 2);
    grid->addWidget(CheckPhoneBook, 1, 0);
    grid->addWidget(CheckSMS, 1, 1);
    grid->addWidget(CheckWallPaper, 2, 0);
    grid->addWidget(CheckMidi, 2, 1);
    grid->addWidget(m_label6, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* pathRow = new QHBoxLayout;
    TextBakFileDir->setFixedWidth(153);  // 2295 twips
    // The width follows the text and the style: the measured "..." plus four button margins, so a
    // larger font does not cut the dots off.
    select->setFixedWidth(select->fontMetrics().horizontalAdvance(select->text()) +
                          4 * select->style()->pixelMetric(QStyle::PM_ButtonMargin));
    pathRow->addWidget(TextBakFileDir);
    pathRow->addWidget(select);
    pathRow->addStretch(1);
    grid->addLayout(pathRow, 4, 0, 1, 2);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_ok);
    buttonRow->addWidget(m_cancel);
    grid->addLayout(buttonRow, 5, 0, 1, 2);
    connect(select, &QPushButton::clicked, this, &DialogBakup::BtnSelectDir_Click);
    connect(m_ok, &QPushButton::clicked, this, &DialogBakup::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &DialogBakup::CancelButton_Click);
    // Has to come last, since it writes to the widgets made above. It gives a newly built dialog
    // its texts and a defined mode.
    Form_Initialize(true, false);
}

void DialogBakup::Form_Initialize(bool backup, bool smsAndPbOnly) {
    m_backup = backup;
    // A yes to overwriting holds for one showing only. If it were kept, a later backup to the same
    // path would replace the file without asking.
    m_confirmedPath.clear();
    // The picture and ringtone boxes are cleared even when they are about to be hidden: choice()
    // reads all four boxes whether visible or not, so an old tick would select something the user
    // cannot see.
    for (QCheckBox* box : {CheckPhoneBook, CheckSMS, CheckWallPaper, CheckMidi}) box->setChecked(false);
    TextBakFileDir->clear();
    setWindowTitle(tr2("信息备份", "Info backup"));
    m_label1->setText(tr2("请选择备份内容：", "Please select backup content:"));
    CheckWallPaper->setText(tr2("图片", "Picture"));
    CheckMidi->setText(tr2("铃声", "Ringer"));
    CheckSMS->setText(tr2("短消息", "Short message"));
    CheckPhoneBook->setText(tr2("电话簿", "Phonebook"));
    m_ok->setText(tr2("开始", "OK"));
    m_cancel->setText(tr2("取消", "Cancel"));
    m_label6->setText(tr2("选择备份文件保存路径：", "Select path for backup file:"));
    // The backup wording is already in place here; a restore replaces just the title and the
    // heading and shares the rest.
    if (!backup) {
        setWindowTitle(tr2("信息恢复", "Info restore"));
        m_label1->setText(tr2("请选择恢复内容", "Please select restore content"));
    }
    // Set in both directions, because the dialog is reused and boxes hidden for one showing must
    // come back for the next.
    CheckWallPaper->setVisible(!smsAndPbOnly);
    CheckMidi->setVisible(!smsAndPbOnly);
}

BakChoice DialogBakup::choice() const {
    BakChoice c;
    c.kinds.wallpaper = CheckWallPaper->isChecked();
    c.kinds.midi = CheckMidi->isChecked();
    c.kinds.sms = CheckSMS->isChecked();
    c.kinds.phonebook = CheckPhoneBook->isChecked();
    c.path = TextBakFileDir->text();
    return c;
}

// Fills the path box from the file picker. When the user refuses to overwrite, the loop opens the
// picker again, so it ends with a new name, an accepted one or a cancelled pick.
void DialogBakup::BtnSelectDir_Click() {
    const QString filter = tr2("备份文件 (*.bak)", "Backup file (*.bak)");
    for (;;) {
        QString name = m_picker ? m_picker(this, m_backup, filter) : QString();
        // The suffix comes before the existence test, so that the test looks at the name the
        // backup will use: for a picked "phone" it is "phone.bak" that is looked up.
        if (m_backup) name = withBakSuffix(name);
        if (!name.isEmpty() && m_backup && QFileInfo::exists(name)) {
            if (!askOverwrite()) continue;
            m_confirmedPath = name;
        }
        // A restore pick that was cancelled arrives here as an empty name and empties the box, and
        // OK then asks for a path.
        TextBakFileDir->setText(name);
        return;
    }
}

// Checks the kinds first, then the path. Each failed check returns with the dialog still open and
// the entries kept, so the user can correct them.
void DialogBakup::OKButton_Click() {
    const BakChoice c = choice();
    if (!c.kinds.any()) {
        showMessage(m_backup ? QStringLiteral("请选择要备份的内容！") : QStringLiteral("请选择要恢复的内容！"),
                    m_backup ? QStringLiteral("Please select content to backup!")
                             : QStringLiteral("Please select content to restore!"));
        return;
    }
    if (c.path.isEmpty()) {
        showMessage(QStringLiteral("请选择备份文件的保存路径！"), QStringLiteral("Please select save path for backup file!"));
        return;
    }
    if (m_backup) {
        // A typed name is taken like a picked one: ".bak" added, and an existing file is only
        // replaced once the user says so.
        const QString path = withBakSuffix(c.path);
        TextBakFileDir->setText(path);
        // The accepted path is compared as text. After a yes to "D:/a.bak" in the picker, OK goes
        // straight on; if the user then edits it to "D:/b.bak" and that file exists, the question
        // comes again.
        if (path != m_confirmedPath && QFileInfo::exists(path)) {
            if (!askOverwrite()) return;
            m_confirmedPath = path;
        }
    }
    hide();
    accept();
}

// Emptying the path makes a choice() read after Cancel look cancelled, although the ticks stay
// until the next Form_Initialize.
void DialogBakup::CancelButton_Click() {
    TextBakFileDir->clear();
    hide();
    reject();
}

namespace {

class RealBackupDialogs final : public BackupDialogs {
public:
    BakChoice choose(bool backup, bool smsAndPbOnly) override {
        // The main window owns the dialog as its parent. When it deletes the dialog the QPointer
        // turns null, and the next call builds a new one instead of using a dead pointer.
        if (!m_dialog) m_dialog = new DialogBakup(theMainWindow());
        m_dialog->Form_Initialize(backup, smsAndPbOnly);
        // Closing the window any other way than OK counts as Cancel.
        if (m_dialog->exec() != QDialog::Accepted) return BakChoice{};
        // The dialog is only hidden at this point, not destroyed, so its widgets still hold what
        // the user entered.
        return m_dialog->choice();
    }

private:
    // Hidden between showings, like the form it stands for; it goes with the main window.
    QPointer<DialogBakup> m_dialog;
};

BackupDialogs* g_dialogs = nullptr;

}  // namespace

// The real implementation is made on the first call, but its dialog not before choose() runs, so
// calling this creates no window.
BackupDialogs& backupDialogs() {
    static RealBackupDialogs real;
    return g_dialogs ? *g_dialogs : real;
}

// Keeps the bare pointer without taking ownership: the caller must keep the object alive until it
// sets another one or nullptr.
void setBackupDialogs(BackupDialogs* dialogs) { g_dialogs = dialogs; }

}  // namespace corvane
