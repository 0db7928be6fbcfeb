/*
 * Builds a dialog showing title, version notice and logo, and looks up and starts a system
 * information program. The constructor only creates and lays out the widgets; loadForEdition fills
 * them from the shared application state, so it has to run before the dialog is shown and again
 * after the edition or language changes. The program's path comes from an INI-backed settings
 * store addressed with registry-style key names, and a failed start ends in a message.
 */
#include "shell/AboutBox.h"

#include "shell/AppState.h"
#include "shell/MessageBox.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellServices.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>

namespace corvane {

namespace {

const char* const kDesignedNotice = "Lintora handset manager. All rights reserved.";
const char* const kNoticeAChinese = "版权所有 © 2026 Vandrel。保留所有权利。";
const char* const kNoticeAEnglish = "Copyright © 2026 Vandrel. All rights reserved.";
const char* const kNoticeB = "Copyright © 2026 Qenta. All rights reserved.";

}  // namespace

// KeyVal is emptied first, so a failed lookup never leaves the caller's old text in it. A value
// that exists but is empty still counts as found.
bool GetKeyValue(KeyRoot root, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    KeyVal.clear();
    const QSettings::Scope scope = root == KeyRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope;
    QSettings store(QSettings::IniFormat, scope, QStringLiteral("corvane"), QStringLiteral("registry"));
    // A store file that does not exist is no error to QSettings; that case is caught below by the
    // invalid value.
    if (store.status() != QSettings::NoError) return false;
    // QSettings separates groups with "/", so key "A\B" with name "C" is looked up as "A/B/C".
    const QString key = QString(KeyName).replace(u'\\', u'/') + u'/' + SubKeyRef;
    const QVariant value = store.value(key);
    // The store keeps texts; a number is kept as its decimal text.
    if (!value.isValid() || !value.canConvert<QString>()) return false;
    KeyVal = value.toString();
    return true;
}

// Tries two entries in turn: a full program path, returned as stored, then a folder to which the
// file name is added. Only the second result is checked to be a file; an empty string means
// nothing was found.
QString systemInfoProgram() {
    QString path;
    if (GetKeyValue(KeyRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path))
        return path;
    QString folder;
    if (!GetKeyValue(KeyRoot::LocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                     QStringLiteral("MSINFO"), folder) ||
        folder.isEmpty())
        return {};
    const QString program = QDir(folder).filePath(QStringLiteral("MSINFO32.EXE"));
    return QFileInfo(program).isFile() ? program : QString();
}

// The language matters only for editions 2, 3 and 7; the other notices have a single wording.
AboutContent aboutContent(int edition, int uiLanguage) {
    const QString noticeA = QString::fromUtf8(uiLanguage == 0 ? kNoticeAChinese : kNoticeAEnglish);
    switch (edition) {
    case 2:
    case 7: return {noticeA, QStringLiteral("about-logo.bmp")};
    case 3: return {noticeA, QStringLiteral("logo-32.bmp")};
    case 6: return {QString::fromUtf8(kNoticeB), QStringLiteral("about-logo.bmp")};
    default: return {QString::fromUtf8(kDesignedNotice), QStringLiteral("about-logo.bmp")};
    }
}

AboutBox::AboutBox(const QString& resourceFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_resources(resourceFolder) {
    setObjectName(QStringLiteral("frmAbout"));
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Picture1"));
    m_logo->setFixedSize(72, 72);
    m_logo->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    // The font is changed as a copy and has to be set back on the label to take effect.
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setWordWrap(true);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 14);
    grid->setHorizontalSpacing(16);
    grid->addWidget(m_logo, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(m_version, 1, 1);
    grid->addWidget(m_ok, 2, 1, Qt::AlignRight);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumWidth(400);
}

void AboutBox::loadForEdition() {
    const AppState& s = appState();
    setWindowTitle(s.appTitle);
    m_title->setText(s.uiLanguage == 0 ? QStringLiteral("Lintora 手机助手  版本 0.1")
                                       : QStringLiteral("Lintora handset manager  version 0.1"));
    const AboutContent content = aboutContent(s.editionCode, s.uiLanguage);
    m_version->setText(content.notice);
    // Folder and file name are joined as they stand, so the resource folder must end with a
    // separator.
    QPixmap logo(m_resources + content.logoFile);
    // Clearing on a failed load keeps the logo of an earlier call from staying beside the new
    // notice.
    if (!logo.isNull()) m_logo->setPixmap(logo);
    else m_logo->clear();
    m_ok->setText(s.uiLanguage == 0 ? QStringLiteral("确定") : QStringLiteral("OK"));
}

void AboutBox::StartSysInfo() {
    if (startProgram(systemInfoProgram(), {})) return;
    // The one text there is, in either language.
    const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");
    showMessage(unavailable, unavailable);
}

void AboutBox::cmdSysInfo_Click() { StartSysInfo(); }

// The OK button and the window's close button both end in hiding the dialog, so HideBorder runs
// either way.
void AboutBox::hideEvent(QHideEvent* event) {
    HideBorder();
    QDialog::hideEvent(event);
}

}  // namespace corvane
