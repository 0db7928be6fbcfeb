// HelpFrame.h - the help browser: MDIForm1, the frame window, whose only child frmBrowser shows
// a local HTML page under an address row.
#pragma once

#include <QMainWindow>

class QComboBox;
class QLabel;
class QTextBrowser;

namespace corvane {

class HelpFrame final : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpFrame(QWidget* parent = nullptr);

    // Puts address into the address box and goes there (cboAddress_Click).
    void openAddress(const QString& address);
    void cboAddress_Click();
    // A page has been loaded: the caption becomes its title.
    void brwWebBrowser_PageEvent();
    // The address just reached goes to the top of the address list (an older entry of it is
    // removed) and is selected, without navigating again; the caption becomes the page title.
    void UpdateAddressHistory(const QString& address);
    // A browser button by its key: "Back", "Forward", "Refresh", "Home", "Stop"; "Search" and
    // any other key do nothing (there is no search page here).
    void BrowserToolbarClick(const QString& key);

    QComboBox* addressBox() const { return m_address; }
    QTextBrowser* browser() const { return m_browser; }

private:
    void navigate(const QString& address);

    QLabel* m_label = nullptr;
    QComboBox* m_address = nullptr;
    QTextBrowser* m_browser = nullptr;
    bool m_navigateSuppressed = false;  // NavigateSuppressed
};

}  // namespace corvane
