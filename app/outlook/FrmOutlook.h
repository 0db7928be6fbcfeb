// FrmOutlook.h - the contact browser window and its new-contact form. No menu command opens
// them; procShowOutlookForm shows the browser.
#pragma once

#include "outlook/OutlookBrowser.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace corvane {

class FrmEdit3 : public QDialog {
public:
    explicit FrmEdit3(QWidget* parent = nullptr);
    void OKCommand_Click();
    std::array<QLineEdit*, 7> boxes{};  // Text1 .. Text7
};

class FrmOutlook : public QDialog {
public:
    explicit FrmOutlook(QWidget* parent = nullptr);
    // Lists the contacts; false (message shown, window hidden) when the store cannot be reached.
    bool Form_Load();
    void AddItem_Click();
    void DeleteItem_Click();
    void editItem_Click();  // does nothing: the window has no contact editor
    void DownPB_Click();

    QTreeWidget* list() const { return m_list; }
    FrmEdit3* edit3() const { return m_edit3; }

private:
    void fill();
    bool guarded(const std::function<void()>& action);
    OutlookBrowser m_browser;
    QTreeWidget* m_list = nullptr;
    FrmEdit3* m_edit3 = nullptr;
};

// Shows the browser (procShowOutlookForm).
void procShowOutlookForm();

}  // namespace corvane
