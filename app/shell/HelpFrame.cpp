/*
 * Shows local HTML files in a text browser under an editable address box. An address typed, picked
 * or passed to openAddress goes through cboAddress_Click to navigate, which loads the file or
 * writes an error page in its place. The box holds the address in transit: cboAddress_Click reads
 * it from there. UpdateAddressHistory and cboAddress_Click share m_navigateSuppressed, which keeps
 * a change to the list from loading a page.
 */
#include "shell/HelpFrame.h"

#include "shell/ShellServices.h"
#include "shell/ShellTexts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace corvane {

HelpFrame::HelpFrame(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("MDIForm1"));
    HideBorder();
    auto* browserWindow = new QWidget(this);
    browserWindow->setObjectName(QStringLiteral("frmBrowser"));
    auto* layout = new QVBoxLayout(browserWindow);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* addressRow = new QWidget(browserWindow);
    addressRow->setObjectName(QStringLiteral("picAddress"));
    auto* rowLayout = new QVBoxLayout(addressRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(1);
    m_label = new QLabel(shelltext::addressLabel(), addressRow);
    m_label->setObjectName(QStringLiteral("lblAddress"));
    m_address = new QComboBox(addressRow);
    m_address->setObjectName(QStringLiteral("cboAddress"));
    m_address->setEditable(true);
    // Enter would otherwise add the typed text to the list by itself; UpdateAddressHistory puts in
    // the address reached instead.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_label->setBuddy(m_address);
    rowLayout->addWidget(m_label);
    rowLayout->addWidget(m_address);
    m_browser = new QTextBrowser(browserWindow);
    m_browser->setObjectName(QStringLiteral("brwWebBrowser"));
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(addressRow);
    layout->addWidget(m_browser, 1);
    setCentralWidget(browserWindow);
    resize(720, 560);
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this, &HelpFrame::cboAddress_Click);
    // The lambda drops the index that activated passes; the text in the box is what counts.
    connect(m_address, &QComboBox::activated, this, [this] { cboAddress_Click(); });
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpFrame::brwWebBrowser_PageEvent);
}

void HelpFrame::brwWebBrowser_PageEvent() { setWindowTitle(m_browser->documentTitle()); }

void HelpFrame::openAddress(const QString& address) {
    // The text goes in first because cboAddress_Click takes no argument and reads the box.
    m_address->setEditText(address);
    cboAddress_Click();
}

void HelpFrame::cboAddress_Click() {
    if (!m_navigateSuppressed) navigate(m_address->currentText());
}

// The argument is ignored: the address comes from the browser's own source, with a local file
// written as a plain path instead of a file URL.
void HelpFrame::UpdateAddressHistory(const QString&) {
    setWindowTitle(m_browser->documentTitle());
    const QUrl source = m_browser->source();
    const QString location = source.isLocalFile() ? source.toLocalFile() : source.toString();
    m_navigateSuppressed = true;
    const int found = m_address->findText(location);
    // Removed before the insertion, which would shift the index found. With a, b, c in the list,
    // reaching c gives c, a, b.
    if (found >= 0) m_address->removeItem(found);
    m_address->insertItem(0, location);
    m_address->setCurrentIndex(0);
    m_navigateSuppressed = false;
}

void HelpFrame::BrowserToolbarClick(const QString& key) {
    if (key == QLatin1String("Back")) m_browser->backward();
    else if (key == QLatin1String("Forward")) m_browser->forward();
    else if (key == QLatin1String("Refresh")) m_browser->reload();
    else if (key == QLatin1String("Home")) m_browser->home();
    // A page here loads at once: nothing is left to stop.
    else if (key == QLatin1String("Stop")) setWindowTitle(m_browser->documentTitle());
}

void HelpFrame::navigate(const QString& address) {
    setWindowTitle(QStringLiteral("Working..."));
    // AssumeLocalFile makes a bare name such as "help.htm" a file path and not a host name. A
    // folder or a web address fails the test below and gets the error page.
    const QUrl url = QUrl::fromUserInput(address, QString(), QUrl::AssumeLocalFile);
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
        m_browser->setSource(url);
    } else {
        // The address is escaped because it becomes part of the HTML: a "<" in it would otherwise
        // start a tag.
        m_browser->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><p>无法显示该页 / The page cannot be displayed:</p><p>%1</p></body></html>")
                               .arg(address.toHtmlEscaped()));
    }
    // setHtml does not emit sourceChanged, so without this line the caption would stay at
    // "Working..." on the error page.
    setWindowTitle(m_browser->documentTitle());
}

}  // namespace corvane
