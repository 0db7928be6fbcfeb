/*
 * Holds one handset record as a list of "label:value" text lines and edits it through one category
 * choice and one value box. Typed text passes valueKeyPress and setValue before addClick appends
 * it as a line; editClick is called twice, first to load a line into the box and then to put the
 * changed value back. A line's default marker goes with m_markedItemIndex and the shared
 * defaultNumberType, so code that moves or rewrites lines has to deal with all three. While
 * m_editing is set, adding, deleting, setting the default and okClick do nothing. okClick hands
 * the finished lines to writeEditorRecord.
 */
#include "phonebook/FrmEdit2Model.h"

#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"

namespace corvane {

namespace {

constexpr int kPostalItem = 8;

// Cuts at the first colon, so " Email : a:b" gives "Email"; a line without a colon is all label.
QString labelOf(const QString& line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? line.trimmed() : line.left(colon).trimmed();
}

void noItemSelected() { showMessage(QStringLiteral("没有选中任何项目"), QStringLiteral("No item is selected.")); }

void sameCategory() {
    showMessage(QStringLiteral("不能选择的已有的相同信息类别"), QStringLiteral("Existing same info category can't be selected"));
}

void badNumber() {
    showMessage(QStringLiteral("请输入正确的电话号码！"), QStringLiteral("Please enter correct phone number!"));
}

}  // namespace

// The list is rebuilt from the captions at each call, so its words follow the current language.
// Positions matter: m_category indexes this list, and clickLine turns a number code into a
// position by subtracting one, so the number categories must stay in the order of their codes.
std::vector<EditCategory> FrmEdit2Model::categories() {
    const CaptionTable& c = captions();
    // A value box is as wide as the handset's field: what the handset stores shows whole.
    const auto category = [](const QString& word, int code) {
        return EditCategory{word, code, isNumberCode(code) ? kMaxNumberLength : itemValueBytes(code)};
    };
    return {
        category(c.CapMobilePhone, CodeMobile), category(c.CapOfficeNumber, CodeOffice),
        category(c.CapFamilyNumber, CodeFamily), category(c.CapFaxNumber, CodeFax),
        category(c.CapPagerNumber, CodePager),   category(c.CapEmail, CodeEmail),
        category(c.CapNotes, CodeNotes),         category(c.CapAddress, CodeAddress),
        category(c.CapPostalCode, CodePostalCode),
    };
}

QString FrmEdit2Model::categoryWord() const { return categories()[static_cast<size_t>(m_category)].word; }

int FrmEdit2Model::valueMaxLength() const { return categories()[static_cast<size_t>(m_category)].maxLength; }

// For values other than numbers the byte width serves as a character limit. UTF-8 needs at least
// one byte for each QString character, so this limit cannot cut a value that fits; setValue still
// counts the bytes.
int FrmEdit2Model::boxMaxLength() const {
    constexpr int kWholeValue = 32767;
    return isNumberCode(categories()[static_cast<size_t>(m_category)].code) ? kWholeValue : valueMaxLength();
}

// The size is counted in UTF-8 bytes: three Chinese characters take nine. The index is not
// checked, so callers must rule out the -1 of categoryOfLabel first.
bool FrmEdit2Model::fitsValueBox(int item, const QString& value) {
    const EditCategory c = categories()[static_cast<size_t>(item)];
    return isNumberCode(c.code) || value.toUtf8().size() <= c.maxLength;
}

// Matches the exact word of the current language. With -1 the callers leave the chosen category as
// it is.
int FrmEdit2Model::categoryOfLabel(const QString& label) const {
    const std::vector<EditCategory> all = categories();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].word == label) return static_cast<int>(i);
    return -1;
}

void FrmEdit2Model::initForm() {
    RecordEditorShared& ed = recordEditor();
    m_lines.clear();
    m_selected = -1;
    // Cleared before loading, because markLoadedDefault sets the type only when it finds a
    // matching number line.
    ed.defaultItemCode = 0;
    ed.defaultNumberType = 0;
    selectCategory(0);
    const AppState& s = appState();
    const std::vector<PbListRow>& rows = phonebook().list1;
    // selectedRow counts from 1, so row 3 is rows[2] and 0 means no row. While outlookSyncRow is
    // not 0 the row is not loaded and the list stays empty.
    if (s.editingExisting && s.outlookSyncRow == 0 && s.selectedRow > 0 &&
        s.selectedRow <= static_cast<int>(rows.size())) {
        const PbListRow& row = rows[static_cast<size_t>(s.selectedRow - 1)];
        m_lines = editorLinesFromInfo(row.info);
        markLoadedDefault(row.defaultWord);
    }
    m_setDefaultEnabled = true;
}

// Marks the first line whose code equals that of the default word. If the word is no number label,
// or no line has its code, no line is marked and defaultNumberType keeps the 0 from initForm.
void FrmEdit2Model::markLoadedDefault(const QString& defaultWord) {
    m_markedItemIndex = -1;
    const int code = itemCodeOfAnyLabel(defaultWord);
    if (!isNumberCode(code)) return;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (readRecordLine(m_lines[i]).code != code) continue;
        m_lines[i] = m_lines[i].trimmed() + defaultMarker();
        m_markedItemIndex = i;
        recordEditor().defaultNumberType = code;
        return;
    }
}

void FrmEdit2Model::selectCategory(int item) {
    const int count = static_cast<int>(categories().size());
    // The clamp keeps m_category a valid index, which is why the other methods use it on
    // categories() without a check.
    m_category = std::clamp(item, 0, count - 1);
    // Works once: editClick raises the flag after loading a line, so the next category change
    // keeps the value and the change after that clears it.
    if (m_skipCategoryClear) {
        m_skipCategoryClear = false;
        return;
    }
    // A category set by editClick or cancelClick, or during a write, must not wipe the value that
    // goes with it.
    if (!phonebook().pbWriting && !m_settingCategory) m_value.clear();
    recordEditor().hasDbcsChar = false;
}

// Must run before setValue gets the resulting text: it stores the key and the verdict in the
// shared editor state, and dropRejectedKey acts on them there. Categories other than numbers and
// the postal code take any key.
void FrmEdit2Model::valueKeyPress(int keyAscii) {
    const int code = categories()[static_cast<size_t>(m_category)].code;
    if (!isNumberCode(code) && code != CodePostalCode) return;
    RecordEditorShared& ed = recordEditor();
    ed.rejectedKeyAscii = keyAscii;
    ed.keyRejected = false;
    if (IsPhoneKey(keyAscii)) return;
    if (isNumberCode(code)) {
        ed.keyRejected = true;
        return;
    }
    showMessage(QStringLiteral("请输入正确的邮编！"), QStringLiteral("Please enter correct post code!"));
    // The box is emptied here; the refused key's character, when it arrives, empties it again.
    m_postcodeClearStep = 1;
    m_value.clear();
}

void FrmEdit2Model::setValue(const QString& text) {
    // Tested before everything else, so the pending text is dropped whole, whatever it holds.
    if (m_postcodeClearStep > 0) {
        m_postcodeClearStep = 0;
        m_value.clear();
        return;
    }
    RecordEditorShared& ed = recordEditor();
    const int code = categories()[static_cast<size_t>(m_category)].code;
    if (!text.isEmpty() && isDoubleByte(text.back())) ed.hasDbcsChar = true;
    // A number is never cut: Add and Complete refuse one that is too long. Another value stops
    // at the handset's width: a change past it is not taken, and the box keeps its value whole.
    if (!isNumberCode(code) && text.toUtf8().size() > valueMaxLength()) return;
    if (isNumberCode(code) || code == CodePostalCode) {
        QString kept = text;
        // When the refused key is taken out of the copy, the rest is stored directly, past
        // takeValue, so no placement message follows.
        if (ed.dropRejectedKey(kept)) {
            m_value = kept;
            return;
        }
        takeValue(text);
        return;
    }
    m_value = text;
}

// The value box takes its text. In a number (and a postal code, whose keys are a number's) a
// "+", "w" or "p" out of place is said when it comes; the value stays as typed, and Add and
// Complete take it.
void FrmEdit2Model::takeValue(const QString& text) {
    const int code = categories()[static_cast<size_t>(m_category)].code;
    const bool numberKeys = isNumberCode(code) || code == CodePostalCode;
    // Compares the old value with the new one, so it has to be worked out before m_value is
    // overwritten.
    const std::optional<TextPair> warning = numberKeys ? placementWarning(m_value, text) : std::nullopt;
    m_value = text;
    if (warning) showMessage(warning->chinese, warning->english);
}

void FrmEdit2Model::clickLine(int row) {
    if (row < 0 || row >= m_lines.size()) return;
    m_selected = row;
    m_setDefaultEnabled = true;
    // The label comes from the text readRecordLine returns, not from the raw line, which may carry
    // the default marker.
    const int code = pbFieldCode(labelOf(readRecordLine(m_lines[row]).itemText));
    // Code 3 selects item 2. Outside an edit or a write this also empties the value box; for other
    // lines the category and value stay as they are.
    if (isNumberCode(code)) selectCategory(code - 1);
    else m_setDefaultEnabled = false;  // only a number can be the default
}

// except is the line being edited, which may keep its own category; addClick passes -1 so that no
// line is left out.
bool FrmEdit2Model::lineHasCategory(const QString& word, int except) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (i != except && labelOf(m_lines[i]) == word) return true;
    return false;
}

// A number too long for the handset, a character the handset cannot store, or a value the
// record's info would not give back whole (a line break, a ";" that begins another item) is
// refused with its message; the value box keeps what was typed.
bool FrmEdit2Model::valueRefused(const QString& value) const {
    const int code = categories()[static_cast<size_t>(m_category)].code;
    // The checks stop at the first failure, so one refused value brings one message.
    if (const std::optional<TextPair> fault = infoValueFault(code, value)) {
        showMessage(fault->chinese, fault->english);
        return true;
    }
    if (isNumberCode(code)) {
        // A number of exactly kMaxNumberLength characters passes; one more is refused.
        if (value.size() > kMaxNumberLength) {
            showNumberTooLong();
            return true;
        }
    }
    return refuseUnholdableText(value);
}

void FrmEdit2Model::addClick() {
    if (m_editing) return;
    const QString c = categoryWord();
    const int code = categories()[static_cast<size_t>(m_category)].code;
    // Only numbers are tested here for being empty and for their characters; other values go
    // straight to valueRefused.
    if (isNumberCode(code)) {
        if (m_value.isEmpty()) {
            showMessage(QStringLiteral("号码不能为空"), QStringLiteral("Number can't be empty"));
            return;
        }
        if (!hasOnlyNumberChars(m_value)) {
            badNumber();
            return;
        }
    }
    if (valueRefused(m_value)) return;
    if (lineHasCategory(c, -1)) {
        sameCategory();
        return;
    }
    // Appending leaves the selection and m_markedItemIndex pointing at the same lines as before.
    // The value box keeps its text.
    m_lines << c + QLatin1Char(':') + m_value;
}

void FrmEdit2Model::deleteClick() {
    if (m_editing) return;
    if (m_selected < 0 || m_selected >= m_lines.size()) {
        noItemSelected();
        return;
    }
    // The default goes with its line.
    if (m_lines[m_selected].contains(defaultMark())) {
        recordEditor().defaultNumberType = 0;
        m_markedItemIndex = -1;
    } else if (m_markedItemIndex > m_selected) {
        --m_markedItemIndex;
    }
    m_lines.removeAt(m_selected);
    // The old index would now point at the following line, or past the end.
    m_selected = -1;
}

// The first call loads the selected line and starts the edit; the second checks the value and
// replaces the line. A refusal in the second call leaves the edit open with the typed value in the
// box.
void FrmEdit2Model::editClick() {
    if (m_selected < 0 || m_selected >= m_lines.size()) {
        noItemSelected();
        return;
    }
    if (!m_editing) {
        m_editing = true;
        m_hintShown = true;
        // The value box shows the value without the default marker; the line keeps its mark.
        const RecordLine read = readRecordLine(m_lines[m_selected]);
        const QString line = read.itemText;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString label = colon < 0 ? line : line.left(colon);
        // Raised before selectCategory, so that choosing the line's category does not clear the
        // value box.
        m_settingCategory = true;
        m_savedCategory = label;
        const int item = categoryOfLabel(label);
        const QString value = colon < 0 ? QString() : line.mid(colon + 1);
        // setValue would not take such a value back whole, so the edit is called off: both flags
        // are lowered again and the line is not touched.
        if (item >= 0 && !fitsValueBox(item, value)) {
            m_editing = false;
            m_settingCategory = false;
            showMessage(QStringLiteral("此项内容超过编辑框的长度，不能在此编辑，保持原样"),
                        QStringLiteral("This item is longer than the edit box can hold; it cannot be edited here and "
                                       "is left as it is"));
            return;
        }
        if (item >= 0) selectCategory(item);
        takeValue(value);
        // Kept together with m_savedCategory for cancelClick, which puts both back.
        m_savedValue = m_value;
        m_settingCategory = false;
        m_skipCategoryClear = true;
        m_editLine = m_selected;
        return;
    }
    if (m_value.isEmpty()) {
        showMessage(QStringLiteral("编辑内容不能为空"), QStringLiteral("Edit content can't be empty"));
        return;
    }
    // A click on another line during the edit selects it, but Complete still changes the line
    // the edit began on.
    const int line = m_editLine >= 0 && m_editLine < m_lines.size() ? m_editLine : m_selected;
    if (lineHasCategory(categoryWord(), line)) {
        sameCategory();
        return;
    }
    // Trimmed before the character and length checks, so outer spaces neither fail a number nor
    // count towards its length.
    m_value = m_value.trimmed();
    if (isNumberCode(categories()[static_cast<size_t>(m_category)].code) && !hasOnlyNumberChars(m_value)) {
        badNumber();
        return;
    }
    if (valueRefused(m_value)) return;
    // Read from the old line before it is overwritten. A marked mobile line changed to an office
    // number keeps its mark and the default type becomes office; changed to an email it loses
    // both.
    const bool keepMark = m_lines[line].contains(defaultMark()) &&
                          isNumberCode(categories()[static_cast<size_t>(m_category)].code);
    m_lines[line] = categoryWord() + QLatin1Char(':') + m_value + (keepMark ? defaultMarker() : QString());
    m_selected = line;
    if (keepMark) recordEditor().defaultNumberType = categories()[static_cast<size_t>(m_category)].code;
    else if (m_markedItemIndex == line) {
        m_markedItemIndex = -1;
        recordEditor().defaultNumberType = 0;  // the write finds the default again
    }
    m_value.clear();
    endEdit();
}

// Shows the hint again in case the blink had it hidden, and lowers the skip flag so that the next
// category choice clears the value box as usual.
void FrmEdit2Model::endEdit() {
    m_editing = false;
    m_editLine = -1;
    m_hintShown = true;
    m_skipCategoryClear = false;
}

void FrmEdit2Model::setDefaultClick() {
    if (m_editing) return;
    if (m_selected < 0 || m_selected >= m_lines.size()) {
        noItemSelected();
        return;
    }
    const int code = pbFieldCode(readRecordLine(m_lines[m_selected]).label);
    if (!isNumberCode(code)) return;
    recordEditor().defaultNumberType = code;
    const QString mark = defaultMark();
    // One mark in the list: any other marked line loses it.
    for (int i = 0; i < m_lines.size(); ++i) {
        const qsizetype at = m_lines[i].indexOf(mark);
        // Everything from the mark onwards is cut off, then the spaces before it.
        if (i != m_selected && at >= 0) m_lines[i] = m_lines[i].left(at).trimmed();
    }
    // A line that already has the mark is left alone, so a repeated click does not add a second
    // one.
    if (!m_lines[m_selected].contains(mark)) m_lines[m_selected] = m_lines[m_selected].trimmed() + defaultMarker();
    m_markedItemIndex = m_selected;
}

// During an edit this only puts the saved category and value back; m_editing stays set and the
// edit goes on.
bool FrmEdit2Model::cancelClick() {
    if (m_editing) {
        const int item = categoryOfLabel(m_savedCategory);
        if (item >= 0) {
            m_skipCategoryClear = false;
            m_settingCategory = true;
            selectCategory(item);
            m_settingCategory = false;
        }
        takeValue(m_savedValue);
        return false;
    }
    AppState& s = appState();
    // After a double click only its source is forgotten and the selection flags stay; otherwise
    // both flags are dropped.
    if (s.dblClickSource != 0) {
        s.dblClickSource = 0;
    } else {
        s.itemSelected = false;
        s.item2Selected = false;
    }
    return true;
}

void FrmEdit2Model::timerTick() {
    if (m_editing) m_hintShown = !m_hintShown;
}

bool FrmEdit2Model::okClick(const QString& name, const QString& groupWord) {
    // Cleared first, so that a call stopped by a running edit does not leave the result of an
    // earlier write.
    m_lastWriteSent = false;
    if (m_editing) return false;
    // The return value is true even when the write was refused; whoever needs the outcome has to
    // ask lastWriteSent, as the batch path of the first step does.
    m_lastWriteSent = writeEditorRecord(RecordSource{name, groupWord, m_lines});
    return true;
}

}  // namespace corvane
