/*
 * Collects the storage, name, group or number of one phonebook record and sends it to where it is
 * stored. nstepClick checks the input and then picks the way: handset records go on to
 * FrmEdit2Model, while SIM entries are written here as a new entry, a change in place or a move
 * from the handset. The three SIM ways share one order: open the write job, fill in its expected
 * entry, update the list row, queue the item on the link and note that it was queued. The
 * free-position table and the used counts in the phonebook state must change along with the rows.
 */
#include "phonebook/FrmEditModel.h"

#include "connection/LinkResults.h"
#include "phonebook/FrmEdit2Model.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "phonebook/RecordWriteSteps.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/SharedRoutines.h"

namespace corvane {

namespace {

constexpr int kNameBoxMax = 40;

// selectedRow counts from 1; 0 or a number past the end gives null. The pointer goes into the
// vector, so it must not be used after a row has been inserted into list1.
PbListRow* list1Row(int selectedRow) {
    std::vector<PbListRow>& rows = phonebook().list1;
    if (selectedRow < 1 || selectedRow > static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(selectedRow - 1)];
}

// The caption is already in the current language, so it serves as both texts.
void simFull() { showMessage(captions().CapSIMCardFull, captions().CapSIMCardFull); }

// An import changes many rows, so the list is not redrawn for each of them.
void showRows() {
    if (!appState().batchMode) showPhonebookRows(phonebook().list1);
}

// The SIM entry a write puts on the card, as a read shows it again.
WrittenEntry simEntry(const QString& name, const QString& number, bool added, int position) {
    WrittenEntry entry;
    entry.sim = true;
    entry.added = added;
    entry.place = position;
    entry.name = name;
    // The same conversion is applied to the number given to addPbItem, so the expected entry
    // matches what is sent.
    entry.numbers = {packableNumber(number)};
    return entry;
}

}  // namespace

QString FrmEditModel::storageText() const {
    return m_storage == ItemSim ? captions().CapSIMCard : captions().CapHandset;
}

// The kept field counts only while its own item is chosen; choosing another group brings back the
// ordinary words without discarding it.
QString FrmEditModel::groupWord() const {
    return m_group == kKeptGroupItem && !m_keptGroup.isEmpty() ? m_keptGroup : pbGroupWord(m_group);
}

void FrmEditModel::keepGroup(const QString& groupField) {
    if (keptGroupByte(groupField)) {
        m_keptGroup = groupField;
        m_group = kKeptGroupItem;
        return;
    }
    m_keptGroup.clear();
    // Without a kept field the seventh item stands for nothing, so the choice falls back to the
    // first group; any other choice stays.
    if (m_group == kKeptGroupItem) m_group = 0;
}

void FrmEditModel::initForm() {
    m_group = 0;
    m_keptGroup.clear();
    m_simLayout = false;
    m_nameMax = kNameBoxMax;
    selectStorage(ItemHandset);
    const AppState& s = appState();
    // A new record starts on the SIM card when the handset is full. If the card is full too,
    // selectStorage returns to the handset.
    if (phonebook().handsetPbUsed >= s.handsetPbTotal && !s.editingExisting) selectStorage(ItemSim);
}

void FrmEditModel::handsetLayout() {
    m_nameMax = kNameBoxMax;
    m_simLayout = false;
    recordEditor().editStorageState = 3;
}

// m_nameMax is not changed, so a name longer than the card holds can still be typed;
// nameAcceptable asks about it later.
void FrmEditModel::simLayoutOn() {
    m_simLayout = true;
    recordEditor().editStorageState = 2;
}

// May call itself to fall back to the handset. That branch does not call back, so the recursion
// ends after one step.
void FrmEditModel::selectStorage(int item) {
    const AppState& s = appState();
    const PhonebookState& pb = phonebook();
    m_storage = item == ItemSim ? ItemSim : ItemHandset;
    if (m_storage == ItemHandset) {
        // An existing record may stay on a full handset, as it already has its place there.
        if (pb.handsetPbUsed < s.handsetPbTotal || s.editingExisting) handsetLayout();
        else showMessage(QStringLiteral("手机电话簿已满"), QStringLiteral("Handset's phonebook is full."));
        return;
    }
    // A full card stops only new records at this point. A handset record being edited passes, and
    // moveToSim tests for room before it writes.
    if (pb.simPbUsed >= s.simPbTotal && !s.editingExisting) {
        showMessage(QStringLiteral("SIM卡电话簿已满"), QStringLiteral("SIM card phonebook already full"));
        selectStorage(ItemHandset);
        return;
    }
    const PbListRow* row = list1Row(s.selectedRow);
    // Only a handset row can lose items by going to the card, so SIM rows are not asked about, nor
    // is anything asked during a write.
    if (!pb.pbWriting && s.editingExisting && row && !row->isSim()) {
        const MessageAnswer answer =
            showMessage(QStringLiteral("从手机转存到SIM卡会丢掉一些信息，是否要这么做？"),
                        QStringLiteral("Some info may be lost while forwarding from handset to SIM card, are you sure?"),
                        MessageButtons::OkCancel);
        if (answer == MessageAnswer::Cancel) {
            selectStorage(ItemHandset);
            return;
        }
    }
    simLayoutOn();
    prefillNumberFromRow();
}

// The number of the row being edited, when its first item is a number; a new contact starts
// with an empty number, whatever row happens to be selected.
void FrmEditModel::prefillNumberFromRow() {
    const AppState& s = appState();
    const PbListRow* row = list1Row(s.selectedRow);
    // With an empty name the number is left untouched, so the name has to be set before the
    // storage for the number to be filled in.
    if (!s.editingExisting || !row || m_name.isEmpty()) return;
    const QString label = firstItemLabel(row->info);
    const int code = pbFieldCode(label);
    // When the first item is an email, for example, the number box is emptied rather than left
    // with an older number.
    placeNumber(isNumberCode(code) ? firstItemValue(row->info) : QString());
}

// The number box takes its text: a "+", "w" or "p" out of place is said when it comes, and the
// number stays as it is (the handset stores it). An import write fills the box unseen and
// takes the numbers of its file without a word.
void FrmEditModel::placeNumber(const QString& text) {
    // Compares the old number with the new one, so it comes before the assignment.
    const std::optional<TextPair> warning = placementWarning(m_number, text);
    m_number = text;
    if (warning && !appState().batchMode) showMessage(warning->chinese, warning->english);
}

void FrmEditModel::setName(const QString& text) {
    RecordEditorShared& ed = recordEditor();
    // Judged on the whole text, before the cut below. An empty text leaves the flag as it was.
    if (!text.isEmpty()) ed.hasDbcsChar = hasDoubleByte(text);
    m_name = text.left(m_nameMax);
}

// A character the handset cannot hold is refused; a name longer than the storage holds is
// cut only when the user agrees to the name it will have.
bool FrmEditModel::nameAcceptable() {
    if (refuseUnholdableText(m_name)) return false;
    const bool sim = m_storage == ItemSim;
    // An unchanged name needs no question. After consent m_name takes the shortened form, so the
    // list row and the write both use the name the user agreed to.
    const QString kept = nameAsStored(m_name, sim);
    if (kept == m_name) return true;
    // Both arguments go into one arg call, which replaces them in a single pass; a name that
    // itself contains "%1" is therefore shown as it is.
    const MessageAnswer answer = showMessage(
        QStringLiteral("名字超出%1能保存的长度，将保存为“%2”。是否继续？").arg(sim ? QStringLiteral("SIM卡") : QStringLiteral("手机"), kept),
        QStringLiteral("The name is longer than the %1 can hold; it will be saved as \"%2\". Go on?")
            .arg(sim ? QStringLiteral("SIM card") : QStringLiteral("handset"), kept),
        MessageButtons::OkCancel);
    if (answer != MessageAnswer::Ok) return false;
    m_name = kept;
    return true;
}

// Only records the key and the verdict; the character is removed when setNumber receives the text.
void FrmEditModel::numberKeyPress(int keyAscii) {
    RecordEditorShared& ed = recordEditor();
    ed.rejectedKeyAscii = keyAscii;
    ed.keyRejected = !IsPhoneKey(keyAscii);
}

void FrmEditModel::setNumber(const QString& text) {
    RecordEditorShared& ed = recordEditor();
    QString t = text;
    if (!t.isEmpty()) {
        // Text cleared of a refused key is stored directly, without the placement check.
        if (ed.dropRejectedKey(t)) {
            m_number = t;
            return;
        }
        if (isDoubleByte(t.back())) ed.hasDbcsChar = true;
    }
    placeNumber(t);
}

// The name comes last because nameAcceptable may ask a question and shorten m_name, which should
// not happen for a number that is refused anyway.
bool FrmEditModel::numberAcceptable() {
    const QString trimmed = m_number.trimmed();
    if (trimmed.isEmpty()) {
        showMessage(QStringLiteral("号码不能为空"), QStringLiteral("Number can't be empty"));
        return false;
    }
    if (!hasOnlyNumberChars(m_number)) {
        showMessage(QStringLiteral("请输入正确的电话号码！"), QStringLiteral("Please enter correct phone number!"));
        return false;
    }
    if (m_number.size() > kMaxNumberLength) {
        showNumberTooLong();
        return false;
    }
    if (m_name.trimmed().isEmpty()) {
        showMessage(QStringLiteral("联系人不能为空"), QStringLiteral("Recipient can't be empty"));
        return false;
    }
    return nameAcceptable();
}

// Stay means that nothing was sent. The handset cases come first, so everything below them deals
// with the SIM card.
FrmEditModel::Next FrmEditModel::nstepClick() {
    AppState& s = appState();
    if (m_storage == ItemHandset && !s.editingExisting) {
        // Tested again here, because selectStorage leaves the handset chosen even after reporting
        // it full.
        if (phonebook().handsetPbUsed >= s.handsetPbTotal) {
            showMessage(QStringLiteral("手机电话簿已满"), QStringLiteral("Handset's phonebook is full."));
            return Next::Stay;
        }
        if (m_name.trimmed().isEmpty()) {
            showMessage(QStringLiteral("联系人不能为空"), QStringLiteral("Recipient can't be empty."));
            return Next::Stay;
        }
        if (!nameAcceptable()) return Next::Stay;
        m_second.initForm();
        return Next::SecondStepNew;
    }
    if (m_storage == ItemHandset) {
        if (!nameAcceptable()) return Next::Stay;
        if (s.batchMode) {
            // initForm loads the lines of the selected row, and okClick writes them at once
            // without the second window.
            m_second.initForm();
            m_second.okClick(m_name, groupWord());
            // An import write skips a record that was not sent (Stay) rather than wait for it.
            return m_second.lastWriteSent() ? Next::Closed : Next::Stay;
        }
        // While a write is running the step closes without opening the second one.
        if (phonebook().pbWriting) return Next::Closed;
        m_second.initForm();
        return Next::SecondStepEdit;
    }
    if (!numberAcceptable()) return Next::Stay;
    if (!s.editingExisting) return writeSimEntry();
    // An imported row is always a new entry: it has no place on the card yet.
    if (s.batchMode) {
        s.editingExisting = false;
        return writeSimEntry();
    }
    const PbListRow* row = list1Row(s.selectedRow);
    if (!row) return Next::Stay;
    // A handset row has to change storage, while a SIM row is rewritten at its own position.
    if (row->isHandset()) return moveToSim(s.selectedRow);
    return changeSimEntry(s.selectedRow);
}

FrmEditModel::Next FrmEditModel::writeSimEntry() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    // Both tests are needed: the count is held against the card's total, and the write needs an
    // actual free position.
    const std::optional<int> free = firstFreeSimPosition();
    if (pb.simPbUsed >= s.simPbTotal || !free) {
        simFull();
        return Next::Stay;
    }
    const int j = *free;
    PbListRow* batchRow = s.batchMode ? list1Row(s.selectedRow) : nullptr;
    // The job has to exist before the next line fills in its entry.
    beginRecordWriteJob(0);
    recordWriteJob()->entry = simEntry(m_name, m_number, true, j);
    if (!s.batchMode) beginRecordWrite();  // an imported row is a step of the import write
    PbListRow row;
    row.name = m_name;
    row.info = captions().CapPhone + QLatin1Char(':') + m_number;
    row.storage = captions().CapSIMCard;
    row.index = QString::number(j);
    // An imported row is overwritten where it stands, so the row numbers of the rest of the import
    // do not shift.
    if (batchRow) *batchRow = row;
    else insertAboveFillers(pb.list1, row);
    // Marks the position as taken, so that the next entry of an import gets another one even
    // before the card is read again.
    pb.simSlotUsed[static_cast<size_t>(j)] = true;
    appState().pbUpdateNotice = true;
    linkApi().addPbItem(m_name, packableNumber(m_number), j);
    noteRecordPutQueued();
    pb.pbReloadNeeded = true;
    ++pb.simPbUsed;
    showRows();
    return Next::Closed;
}

// The caller must have checked that the row exists. The entry keeps its position, so neither the
// used count nor the position table changes.
FrmEditModel::Next FrmEditModel::changeSimEntry(int selectedRow) {
    PhonebookState& pb = phonebook();
    PbListRow& row = *list1Row(selectedRow);
    // toInt gives 0 for a text that is not a number.
    const int p = row.index.trimmed().toInt();
    beginRecordWriteJob(1);
    recordWriteJob()->entry = simEntry(m_name, m_number, false, p);
    beginRecordWrite();
    row.name = m_name;
    row.info = captions().CapPhone + QLatin1Char(':') + m_number;
    row.group.clear();
    row.storage = captions().CapSIMCard;
    appState().pbUpdateNotice = true;
    linkApi().addPbItem(m_name, packableNumber(m_number), p);
    noteRecordPutQueued();
    pb.pbReloadNeeded = true;
    showRows();
    return Next::Closed;
}

// The handset record goes to the card: the new SIM entry is put and taken in first, and the
// handset record is deleted only after that (see the record-write step).
FrmEditModel::Next FrmEditModel::moveToSim(int selectedRow) {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    PbListRow& row = *list1Row(selectedRow);
    // Read before the row gets its SIM position below; the job needs it to delete the handset
    // record. Moving handset record 17 to free position 4 puts 17 in the job and "4" in the row.
    const int e = row.index.trimmed().toInt();
    const std::optional<int> free = firstFreeSimPosition();
    if (pb.simPbUsed >= s.simPbTotal || !free) {
        simFull();
        return Next::Stay;
    }
    beginRecordWriteJob(0, StorageHandset, e);
    recordWriteJob()->entry = simEntry(m_name, m_number, true, *free);
    beginRecordWrite();
    // The move takes one from the handset count, not below 0, and adds one to the SIM count.
    if (pb.handsetPbUsed > 0) --pb.handsetPbUsed;
    ++pb.simPbUsed;
    const int j = *free;
    pb.simSlotUsed[static_cast<size_t>(j)] = true;
    row.name = m_name;
    row.info = captions().CapPhone + QLatin1Char(':') + m_number;
    row.group.clear();
    row.storage = captions().CapSIMCard;
    row.index = QString::number(j);
    // The row now holds a single SIM number, so the group and default word of the handset record
    // no longer apply.
    row.defaultWord.clear();
    // The handset record being edited has become a new SIM entry, so the editing state ends with
    // it.
    s.editingExisting = false;
    appState().pbUpdateNotice = true;
    linkApi().addPbItem(m_name, packableNumber(m_number), j);
    noteRecordPutQueued();
    pb.pbReloadNeeded = true;
    showRows();
    return Next::Closed;
}

// Treats the double-click source and the selection flags as the second step's cancelClick does
// outside an edit.
void FrmEditModel::cancelClick() {
    AppState& s = appState();
    if (s.dblClickSource != 0) {
        s.dblClickSource = 0;
    } else {
        s.itemSelected = false;
        s.item2Selected = false;
    }
}

}  // namespace corvane

namespace corvane {

FrmEdit2Model& frmEdit2Model() {
    static FrmEdit2Model model;
    return model;
}

// Building this model calls frmEdit2Model, so the second step exists before the first refers to it
// and is destroyed after it.
FrmEditModel& frmEditModel() {
    static FrmEditModel model(frmEdit2Model());
    return model;
}

}  // namespace corvane

namespace corvane {

// New contents are assigned into the existing objects instead of replacing them, so the first
// step's reference to the second stays valid.
void resetRecordEditors() {
    frmEdit2Model() = FrmEdit2Model{};
    frmEditModel().reset();
    recordEditor() = RecordEditorShared{};
    recordWriteJob().reset();
    unconfirmedWrite().reset();
    forgetRecordWriteAnswer();
}

}  // namespace corvane
