// RecordEditorWindows.h - the record editor's two windows, FrmEdit and FrmEdit2: thin Qt
// dialogs over FrmEditModel and FrmEdit2Model. Without a main window (headless tests) the
// opening calls drive the models alone.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace corvane {

class FrmEditModel;
class FrmEdit2Model;

class FrmEdit : public QDialog {
public:
    explicit FrmEdit(QWidget* parent);
    void refresh();           // shows the model's state
    void applyLanguage();     // Init_Form's captions
    void Nstep_Click();
    // The controls' events, each passed to the model.
    void Combo1_Click(int item);
    void Combo2_Click(int item);
    void Text1_Change(const QString& text);
    void Text1_GotFocus();
    void Text1_KeyDown() {}   // nothing happens on a key going down
    void Text2_KeyPress(int keyAscii);
    void Text2_Change(const QString& text);
    void CancelBn_Click();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // Form_Unload
    FrmEditModel& m_model;
    QLabel* m_label3;
    QComboBox* m_combo1;
    QLineEdit* m_text1;
    QComboBox* m_combo2;
    QLineEdit* m_text2;
    QPushButton* m_nstep;
    QPushButton* m_cancel;
    QLabel* m_label1;
    QLabel* m_label2;
};

class FrmEdit2 : public QDialog {
public:
    explicit FrmEdit2(QWidget* parent);
    void refresh();
    void applyLanguage();
    void OKBn_Click();
    // The controls' events and the blink timer, each passed to the model.
    void Combo1_Click(int item);
    void Text1_Change(const QString& text);
    void Text1_KeyPress(int keyAscii);
    void List1_Click(int row);
    void AddBn_Click();
    void DeleteBn_Click();
    void EditBn_Click();
    void SetDefaulBn_Click();
    void CancelBn_Click();
    void Timer1_Timer();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // Form_Unload: both steps go
    FrmEdit2Model& m_model;
    QLabel* m_label1;
    QLabel* m_label2;
    QComboBox* m_combo1;
    QLineEdit* m_text1;
    QListWidget* m_list1;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_edit;
    QPushButton* m_setDefault;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QTimer* m_timer1;
};

// procNewRec's editor: FrmEdit for a new contact, shown modally.
void openNewRecordEditorWindow();
// procPBEditRec's editor for row (0-based) of ListView1, filled from the row; in an import
// write it is not shown and its Next/OK is pressed at once.
void openRecordEditorWindow(int row, bool sim);
// "W_CMD_SYPH" on the phonebook page: the second step goes away.
void hideSecondStepWindow();

}  // namespace corvane
