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

    QComboBox* addressBox() const { return m_address; }
    QTextBrowser* browser() const { return m_browser; }

private:
    void navigate(const QString& address);

    QLabel* m_label = nullptr;
    QComboBox* m_address = nullptr;
    QTextBrowser* m_browser = nullptr;
};

}  // namespace corvane
