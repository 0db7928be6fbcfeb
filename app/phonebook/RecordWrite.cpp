/*
 * Turns a record from the editors or the contact sync into calls to the link library and keeps
 * what is needed to follow or undo the write. planRecord() works out the calls without sending, so
 * an overlong number is refused before counters or lists change. beginRecordWriteJob() must then
 * run before those changes, as it takes the snapshot, and before sendRecordPlan(), which attaches
 * the queued put to the job. Rows and counters are updated right away, ahead of the handset's
 * answer.
 */
#include "phonebook/RecordWrite.h"

#include "connection/LinkResults.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWriteSteps.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"

namespace corvane {

namespace {

// Highest position the slot table can hold: it has 501 entries and entry 0 is not searched.
constexpr int kMaxSimPosition = 500;

// Numbers are converted by packableNumber(), other values are cut to their field's width in UTF-8
// bytes. A width of 0 or less means no cut.
QString fitValue(int code, const QString& value) {
    if (isNumberCode(code)) return packableNumber(value);
    const int width = itemValueBytes(code);
    return width > 0 ? cutToUtf8Bytes(value, width) : value;
}

// Empty or non-numeric text gives 0.
int toIndex(const QString& text) { return text.trimmed().toInt(); }

// selectedRow counts from 1, so 3 means rows[2]; 0 or a row past the end gives null. The pointer
// goes stale once list1 grows or is replaced.
PbListRow* rowAt(int selectedRow) {
    std::vector<PbListRow>& rows = phonebook().list1;
    if (selectedRow < 1 || selectedRow > static_cast<int>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(selectedRow - 1)];
}

void snapshotInto(RecordWriteJob& job) {
    const PhonebookState& pb = phonebook();
    job.list1Before = pb.list1;
    job.simPbUsedBefore = pb.simPbUsed;
    job.handsetPbUsedBefore = pb.handsetPbUsed;
    job.simSlotsBefore = pb.simSlotUsed;
}

// The default-number word the handset will report for the record: a default that is no
// number reads as the mobile number.
QString defaultWordOf(const RecordPlan& plan) {
    return pbFieldWord(isNumberCode(plan.closeDefaultType) ? plan.closeDefaultType : CodeMobile);
}

// A new record's row: the handset index is the one the library gives the record.
PbListRow writtenRow(const QString& name, const RecordPlan& plan) {
    PbListRow row;
    row.name = name;
    row.info = plan.infoString;
    row.group = plan.groupWord;
    row.storage = captions().CapHandset;
    // Callers send the record's calls first and ask for the index afterwards.
    row.index = QString::number(linkApi().getFpbFreeItem());
    row.defaultWord = defaultWordOf(plan);
    return row;
}

// A changed record keeps its index; a SIM entry moved in takes its new handset index.
void showWrittenRecord(PbListRow& row, const QString& name, const RecordPlan& plan, bool movedIn) {
    row.name = name;
    row.info = plan.infoString;
    row.group = plan.groupWord;
    row.storage = captions().CapHandset;
    row.defaultWord = defaultWordOf(plan);
    if (movedIn) row.index = QString::number(linkApi().getFpbFreeItem());
}

}  // namespace

RecordEditorShared& recordEditor() {
    static RecordEditorShared shared;
    return shared;
}

// The flag is used up even when the character is not found, so one refused key cannot affect later
// text. Only the first match goes: with 97 refused, "12a3" becomes "123".
bool RecordEditorShared::dropRejectedKey(QString& text) {
    if (!keyRejected) return false;
    keyRejected = false;
    const qsizetype at = text.indexOf(QChar(rejectedKeyAscii));
    if (at < 0) return false;
    text.remove(at, 1);
    return true;
}

QString withMobileLabel(const QString& line) {
    const QString& phone = captions().CapPhone;
    const QString trimmed = line.trimmed();
    // The empty test matters: every string starts with an empty one, so without it each line would
    // get the mobile label.
    if (phone.isEmpty() || !trimmed.startsWith(phone)) return line;
    return captions().CapMobilePhone + trimmed.mid(phone.size());
}

QStringList editorLinesFromInfo(const QString& info) {
    constexpr int kMinLoadedPiece = 4;
    QStringList lines;
    for (const PbInfoItem& item : splitInfoItems(info)) {
        const QString line = withMobileLabel(item.text.trimmed());
        // The length is measured after trimming and the label change; a piece of exactly 4
        // characters stays.
        if (line.size() >= kMinLoadedPiece) lines << line;
    }
    return lines;
}

// Text from the default marker onwards is dropped. Only the first colon splits, so "Notes:call at
// 9:30" gives label "Notes" and value "call at 9:30". Without a colon the whole text is the label
// and the value is empty.
RecordLine readRecordLine(const QString& line) {
    RecordLine r;
    const QString trimmed = withMobileLabel(line).trimmed();
    const qsizetype mark = trimmed.indexOf(defaultMark());
    r.marked = mark >= 0;
    r.itemText = r.marked ? trimmed.left(mark).trimmed() : trimmed;
    const qsizetype colon = r.itemText.indexOf(QLatin1Char(':'));
    r.label = colon < 0 ? r.itemText : r.itemText.left(colon);
    r.value = colon < 0 ? QString() : r.itemText.mid(colon + 1);
    r.code = pbFieldCode(r.label);
    return r;
}

int defaultTypeScan(const QStringList& lines) {
    for (const QString& line : lines) {
        const int code = readRecordLine(line).code;
        // The range test also skips unknown labels, whose code is -1.
        if (code >= CodeMobile && code <= CodeNotes) return code;
    }
    return 0;
}

RecordPlan planRecord(const RecordSource& source, int defaultNumberType) {
    RecordPlan plan;
    // A group byte none of the six goes back as it came: the head names the default group and
    // the group step sets the byte.
    const std::optional<int> kept = keptGroupByte(source.groupWord);
    const int group = kept ? 0 : pbGroupCode(source.groupWord);
    plan.groupWord = kept ? QString::number(*kept) : pbGroupWord(group);
    // The group travels inside the code: with a head base of 30, group 2 is sent as 32.
    plan.calls.push_back({cutToUtf8Bytes(source.name, kHandsetNameBytes), plan.groupWord, CodeHeadBase + group});
    if (kept) plan.calls.push_back({QString(), plan.groupWord, CodeGroupByte});
    // The close call repeats the text and value of the last line sent; both stay empty for a
    // record without lines.
    RecordCall last;
    QString notesItem;  // shown last, where every reader of the info looks for the note
    for (const QString& line : source.lines) {
        const RecordLine r = readRecordLine(line);
        // A label outside the table has no code the handset knows: neither sent nor shown.
        if (r.code < CodeMobile) continue;
        // Tested on the value as typed, before fitValue() changes it. Clearing the calls keeps a
        // half-built record from being sent.
        if (isNumberCode(r.code) && r.value.size() > kMaxNumberLength) {
            plan.numberTooLong = true;
            plan.calls.clear();
            return plan;
        }
        (r.code == CodeNotes ? notesItem : plan.infoString) += r.itemText + QLatin1Char(';');
        // With several marked lines the last one wins.
        if (r.marked) plan.markedCode = r.code;
        // The call carries the fitted value, while infoString above keeps the item text uncut.
        // Calls follow the order of the lines; only infoString moves the notes to the end.
        last = {r.label, fitValue(r.code, r.value), r.marked ? r.code + CodeMarkedBase : r.code};
        plan.calls.push_back(last);
    }
    plan.infoString += notesItem;
    plan.closeDefaultType = plan.markedCode > 0 ? plan.markedCode : defaultNumberType;
    // A record without item lines still closes: a contact with its name alone.
    plan.calls.push_back({last.text, last.value, CodeClose});
    return plan;
}

// Keeps the plan's order, since the close must follow the head and lines it completes. index
// matters only for a change.
void sendRecordPlan(const RecordPlan& plan, int defaultNumberType, bool change, int index) {
    LinkApi& api = linkApi();
    for (const RecordCall& call : plan.calls) {
        const int dnt = call.code == CodeClose ? plan.closeDefaultType : defaultNumberType;
        if (change) api.modFlashPb(call.text, call.value, call.code, index, dnt);
        else api.addFlashPb(call.text, call.value, call.code, dnt);
    }
    noteRecordPutQueued();  // the closing code queued the record's put
}

// There is one slot, so starting a job replaces one still pending.
std::optional<RecordWriteJob>& recordWriteJob() {
    static std::optional<RecordWriteJob> job;
    return job;
}

std::optional<RecordWriteJob> takeRecordWriteJob() {
    std::optional<RecordWriteJob> job = std::move(recordWriteJob());
    // Moving out of an optional leaves it engaged with emptied contents; without the reset a
    // second take would get a hollow job.
    recordWriteJob().reset();
    return job;
}

namespace {
QueuedRequest& recordPut() {
    static QueuedRequest put;
    return put;
}
}  // namespace

void noteRecordPutQueued() { recordPut() = lastQueuedRequest(RAVHELM_CMD_DWLOAD_FILE); }
bool recordPutAccepted() { return recordPut().succeeded(); }
bool recordPutCompleting() { return recordPut().ownsCompletion(); }
bool recordPutInService() { return recordPut().inService(); }

QueuedRequest& recordWriteAnswer() {
    static QueuedRequest answer;
    return answer;
}

void forgetRecordWriteAnswer() {
    // Forgotten while the handle still names the request; the blank one then takes its place.
    recordWriteAnswer().forget();
    recordWriteAnswer() = QueuedRequest();
}

void beginRecordWriteJob(int syphMode, std::optional<int> deleteStorage, int deleteIndex) {
    RecordWriteJob job;
    job.syphMode = syphMode;
    job.deleteStorage = deleteStorage;
    job.deleteIndex = deleteIndex;
    snapshotInto(job);
    recordWriteJob() = std::move(job);
    // Blanked so that the put queries cannot answer for the previous record before this job's put
    // is noted.
    recordPut() = QueuedRequest();
}

std::optional<int> firstFreeSimPosition() {
    const PhonebookState& pb = phonebook();
    // The smaller limit keeps p inside the slot table. With positions 1 and 2 used the answer is
    // 3; a total of 0 gives nothing.
    const int total = std::min(appState().simPbTotal, kMaxSimPosition);
    for (int p = 1; p <= total; ++p)
        if (!pb.simSlotUsed[static_cast<size_t>(p)]) return p;
    return std::nullopt;
}

void showNumberTooLong() {
    showMessage(QStringLiteral("号码不能超过40个字符"), QStringLiteral("A number can't be longer than 40 characters"));
}

// True means the caller has to stop. Only the first offending character is named, so a text with
// several may be refused again.
bool refuseUnholdableText(const QString& text) {
    const QString ch = firstUnholdableChar(text);
    if (ch.isEmpty()) return false;
    showMessage(QStringLiteral("手机不能保存字符“%1”，请修改后再保存").arg(ch),
                QStringLiteral("The handset cannot store the character \"%1\"; please change it before saving").arg(ch));
    return true;
}

WrittenEntry handsetEntryOf(const RecordSource& source, bool added, int index) {
    WrittenEntry entry;
    entry.sim = false;
    entry.added = added;
    entry.place = index;
    // Name and numbers go through the same cutting and conversion as in planRecord(), so the entry
    // can be compared with what was sent.
    entry.name = cutToUtf8Bytes(source.name, kHandsetNameBytes);
    for (const QString& line : source.lines) {
        const RecordLine r = readRecordLine(line);
        if (isNumberCode(r.code)) entry.numbers << packableNumber(r.value);
    }
    return entry;
}

bool writeEditorRecord(const RecordSource& source) {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    RecordEditorShared& ed = recordEditor();
    // Batch rows are written as new records, whatever row is selected.
    if (s.batchMode) s.editingExisting = false;
    // Scans only while no default is set; a choice made earlier is kept.
    if (ed.defaultNumberType == 0) ed.defaultNumberType = defaultTypeScan(source.lines);
    const RecordPlan plan = planRecord(source, ed.defaultNumberType);
    if (plan.numberTooLong) {
        showNumberTooLong();
        return false;
    }

    PbListRow* selected = rowAt(s.selectedRow);
    // Three cases follow: a handset row is changed in place, a SIM row is moved in as a new
    // handset record, and without editingExisting a record is added. idx is the handset index for
    // a change and the SIM entry to delete for a move.
    const bool change = s.editingExisting && selected && !selected->isSim();
    const bool moveIn = s.editingExisting && selected && selected->isSim();
    const int idx = selected ? toIndex(selected->index) : 0;
    if (s.editingExisting && !selected) return false;
    if (moveIn && pb.handsetPbUsed >= s.handsetPbTotal) {
        showMessage(QStringLiteral("手机电话簿已满"), QStringLiteral("Handset's phonebook is full."));
        return false;
    }

    // The old SIM entry of a move goes only once the new record is in the handset.
    if (moveIn) beginRecordWriteJob(0, StorageSim, idx);
    else beginRecordWriteJob(change ? 1 : 0);
    recordWriteJob()->entry = handsetEntryOf(source, !change, idx);
    // The import write runs its rows as one operation of its own.
    if (!s.batchMode) beginRecordWrite();
    if (moveIn) {
        // A move shifts one entry between the counters: 20 SIM and 100 handset entries become 19
        // and 101.
        if (pb.simPbUsed > 0) --pb.simPbUsed;
        ed.editStorageState = 10;
        s.editingExisting = false;
    }
    if (!change) ++pb.handsetPbUsed;
    pb.pbReloadNeeded = true;
    s.pbUpdateNotice = true;
    sendRecordPlan(plan, ed.defaultNumberType, change, idx);
    if (plan.markedCode > 0) ed.defaultNumberType = ed.defaultItemCode = plan.markedCode;

    // A change or move rewrites the selected row, an added record gets a new row, and a batch add
    // leaves the list alone.
    if (change || moveIn) showWrittenRecord(*selected, source.name, plan, moveIn);
    else if (!s.batchMode) insertAboveFillers(pb.list1, writtenRow(source.name, plan));
    if (!s.batchMode) showPhonebookRows(pb.list1);
    return true;
}

bool outlookOKBn_Click(const RecordSource& source, int existingIndex) {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    RecordEditorShared& ed = recordEditor();
    ed.defaultItemCode = 0;
    if (source.lines.isEmpty()) return false;
    const int scanned = defaultTypeScan(source.lines);
    // Set anew for each contact, unlike in writeEditorRecord(), so one contact's default type does
    // not reach the next.
    ed.defaultNumberType = scanned;
    const RecordPlan plan = planRecord(source, ed.defaultNumberType);
    // No message box here: the sync runs inside the dispatcher and reports the record itself.
    if (plan.numberTooLong) return false;
    // No list row is consulted: the flag alone decides, and existingIndex names the record. Only
    // an added record raises the handset count.
    const bool change = s.editingExisting;
    beginRecordWriteJob(change ? 1 : 0);
    if (change) pb.pbReloadNeeded = true;
    else ++pb.handsetPbUsed;
    sendRecordPlan(plan, ed.defaultNumberType, change, existingIndex);
    if (plan.markedCode > 0) ed.defaultNumberType = ed.defaultItemCode = plan.markedCode;
    if (!change && !s.batchMode) linkApi().getFpbFreeItem();
    return true;
}

}  // namespace corvane
