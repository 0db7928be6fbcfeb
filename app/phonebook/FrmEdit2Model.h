// FrmEdit2Model.h - the second step of the record editor without its window: the item list of
// one handset record, the category and value being typed, Add, Delete, Edit/Complete,
// Restore, Set default and OK (the write). The blink of the hint is a tick the window's timer
// calls.
#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// One category of the value box: word, PbFieldCode, maximum length (a number's characters, or
// the bytes of the handset's field for the other values).
struct EditCategory {
    QString word;
    int code = 0;
    int maxLength = 0;
};

class FrmEdit2Model {
public:
    // The nine categories in Combo1's order (words of the current language).
    static std::vector<EditCategory> categories();

    // Controls.
    const QStringList& lines() const { return m_lines; }
    int selectedLine() const { return m_selected; }
    int categoryItem() const { return m_category; }
    QString categoryWord() const;
    const QString& value() const { return m_value; }
    int valueMaxLength() const;
    // The value box's own limit in characters: a number is taken whole (Add and Complete refuse
    // one longer than the handset's 40 characters with their message); other values stop at
    // their width in bytes, which no value the handset stores passes.
    int boxMaxLength() const;
    bool editing() const { return m_editing; }  // EditBn shows Complete, CancelBn Restore
    bool setDefaultEnabled() const { return m_setDefaultEnabled && !m_editing; }
    bool hintShown() const { return m_hintShown; }  // Label2 holds its text (blink phase)

    // Init_Form: empties the list (and the default), category 0, and loads the items of row
    // SelectedRow of ListView1 when an existing record is edited; the record's default number
    // (the row's default word) gets the marker, so a write without changes keeps it.
    void initForm();
    // Combo1 set to item by the user or the program.
    void selectCategory(int item);
    void valueKeyPress(int keyAscii);
    // Text1_Change. A number that breaks the placement rules of "+", "w" and "p" gets the
    // rule's message and is kept as typed.
    void setValue(const QString& text);
    // List1_Click.
    void clickLine(int row);
    void addClick();
    void deleteClick();
    void editClick();
    void setDefaultClick();
    // Restore during an edit (answers false: the window stays); otherwise Cancel (true: hide).
    bool cancelClick();
    void timerTick();
    // OKBn_Click: writes the record with the first step's name and group word. Answers true
    // when the window is to be hidden (nothing happens during an edit).
    bool okClick(const QString& name, const QString& groupWord);
    // Whether the last okClick sent the record (false: refused, or an edit was in progress).
    bool lastWriteSent() const { return m_lastWriteSent; }

    // Lets other writers fill the list directly (the contact sync).
    void setLines(const QStringList& lines) { m_lines = lines; }

private:
    bool lineHasCategory(const QString& word, int except) const;
    bool valueRefused(const QString& value) const;
    void takeValue(const QString& text);
    void markLoadedDefault(const QString& defaultWord);
    int categoryOfLabel(const QString& label) const;
    // Whether value shows whole in the value box of category item.
    static bool fitsValueBox(int item, const QString& value);
    void endEdit();

    QStringList m_lines;
    int m_selected = -1;
    int m_category = 0;
    QString m_value;
    bool m_editing = false;
    bool m_setDefaultEnabled = true;
    bool m_hintShown = true;
    bool m_skipCategoryClear = false;
    bool m_settingCategory = false;
    QString m_savedCategory;
    QString m_savedValue;
    int m_postcodeClearStep = 0;
    int m_markedItemIndex = -1;
    int m_editLine = -1;  // the line Complete changes: the one selected when Edit was pressed
    bool m_lastWriteSent = false;
};

}  // namespace corvane
