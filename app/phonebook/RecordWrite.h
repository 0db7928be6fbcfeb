// RecordWrite.h - how one phonebook record goes from the editors to the link library, and the
// state the two editor steps and the write share. User-interface thread only.
//
// A handset record is a head call (name, group word, 30 + group), one call per item line with
// its category code (+100 for the line that carries the default marker) and a close call (40)
// that makes the library build the record file and put it into the handset. The put ends with
// "W_CMD_DWLOAD_FILE"; the record-write step then has the handset take the record in, but only
// when the put was accepted (see RecordWriteJob).
#pragma once

#include "shell/LinkResultRouter.h"

#include "phonebook/PbListRow.h"
#include "phonebook/UnconfirmedWrite.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace corvane {

// Flags and markers shared by FrmEdit, FrmEdit2 and the write.
struct RecordEditorShared {
    int defaultNumberType = 0;  // DefaultNumberType: code of the default number, 0 unset
    int defaultItemCode = 0;    // DefaultItemCode: code of the marked line found by the write
    int editStorageState = 0;   // 3 handset layout, 2 SIM layout, 10 SIM entry moved in
    bool hasDbcsChar = false;   // HasDbcsChar of the box being typed in
    bool keyRejected = false;   // KeyRejected
    int rejectedKeyAscii = 0;   // RejectedKeyAscii

    // After a key press the number boxes refuse: clears the flag and takes the refused
    // character out of text; true when it was there to take out.
    bool dropRejectedKey(QString& text);
};
RecordEditorShared& recordEditor();

// One line of FrmEdit2.List1 as the write reads it.
struct RecordLine {
    QString itemText;  // the line without the default marker, trimmed
    QString label;     // before the first ":"
    QString value;     // after it
    int code = -1;     // PbFieldCode of the label, -1 when the label is no category word
    bool marked = false;
};
RecordLine readRecordLine(const QString& line);

// A line that begins with the SIM label CapPhone, with CapMobilePhone in its place.
QString withMobileLabel(const QString& line);

// The item lines of a list row's info string: split at ";", each piece trimmed, the SIM label
// made a mobile one; pieces shorter than 4 characters (the empty one after the last ";", an
// empty "Fax:") drop.
QStringList editorLinesFromInfo(const QString& info);

// The default-type scan: the code of the first line whose label is a number, e-mail, notes,
// address or postal-code word (the SIM label counts as mobile); 0 when none gives one.
int defaultTypeScan(const QStringList& lines);

// What the record holds: the name, the group word and the item lines.
struct RecordSource {
    QString name;
    QString groupWord;
    QStringList lines;
};

// One call of the write: text, value, code.
struct RecordCall {
    QString text;
    QString value;
    int code = 0;
};

// The calls of one record and what the list row will show. numberTooLong is set (and calls
// left empty) when a number line exceeds the handset's 40 characters.
struct RecordPlan {
    std::vector<RecordCall> calls;  // head, lines, close
    QString infoString;             // PbInfoString as written, each item followed by ";", the notes item last
    QString groupWord;              // the group word written (CapDefault for an unknown word;
                                    // a kept group byte's number as it came)
    int closeDefaultType = 0;       // default type carried by the close
    int markedCode = 0;             // code of the marked line, 0 none
    bool numberTooLong = false;
};
// defaultNumberType is carried by the head and line calls; the close carries the marked
// line's code instead when there is one. Fields are cut to the widths of the record file,
// numbers keep their 40 characters with pause and wait letters lower-case.
RecordPlan planRecord(const RecordSource& source, int defaultNumberType);

// Sends a plan: VBADDFlashPB for a new record, VBModFlashPB with index for a change.
void sendRecordPlan(const RecordPlan& plan, int defaultNumberType, bool change, int index);

// A record written by this program that waits for its put: the take-in mode and, for a move
// between stores, the old entry to delete once the new one is in.
struct RecordWriteJob {
    int syphMode = 0;                 // 0 added, 1 changed
    std::optional<int> deleteStorage; // PbStorageCode of the old entry of a move
    int deleteIndex = 0;
    // What the lists and counters were before the write, for a put the handset refused.
    std::vector<PbListRow> list1Before;
    int simPbUsedBefore = 0;
    int handsetPbUsedBefore = 0;
    std::array<bool, 501> simSlotsBefore{};
    // The entry written, to look for it when the take-in gets no answer (set by the writer).
    WrittenEntry entry;
};
// Starts a job; its put is the one noteRecordPutQueued names next.
void beginRecordWriteJob(int syphMode, std::optional<int> deleteStorage = std::nullopt, int deleteIndex = 0);
std::optional<RecordWriteJob>& recordWriteJob();
// The pending job, handed over once (the put it waited for has ended).
std::optional<RecordWriteJob> takeRecordWriteJob();
// Right after the call that queued a record's put (the closing code of a handset record, or a
// SIM entry): that put is the job's.
void noteRecordPutQueued();
// The put's result block: true when the library reported the put done. The library posts a
// done block only after every chunk was accepted and the handset stored the file; anything
// else is a put the handset did not take whole.
bool recordPutAccepted();
// The completion text being handled is the record put's own; a text set while it is in
// progress ("W_CountOK") is its own.
bool recordPutCompleting();
bool recordPutInService();
// The handset's answer that a record write waits for after its put (the take-in, the delete of
// a move). Forgotten when the write is cut short: its late answer is no one's.
QueuedRequest& recordWriteAnswer();
void forgetRecordWriteAnswer();

// What the handset will hold of a handset record: its name as the record keeps it and its numbers.
WrittenEntry handsetEntryOf(const RecordSource& source, bool added, int index);

// FrmEdit2.OKBn_Click without its window: writes the record of the editors to the handset and
// updates ListView1. Reads EditingExisting, BatchMode and SelectedRow (1-based) of AppState.
// Answers false when nothing was sent (handset full, a number too long).
bool writeEditorRecord(const RecordSource& source);

// FrmEdit2.outlookOKBn_Click: the same write for the contact sync; changes no list row.
// existingIndex is the handset index of the record to rewrite (read when EditingExisting is
// 1). DefaultItemCode is cleared first, so no earlier record's marker carries over. Answers
// false, sending nothing and showing nothing, for a record without item lines (the sync has no
// such contact to write) or with a number longer than the handset takes.
bool outlookOKBn_Click(const RecordSource& source, int existingIndex);

// The first free SIM position 1..SimPbTotal (at most 500), or nothing when the card is full.
std::optional<int> firstFreeSimPosition();

// Text shown when a number is longer than the handset takes.
void showNumberTooLong();
// When text holds a character the handset cannot store, says which and answers true.
bool refuseUnholdableText(const QString& text);

}  // namespace corvane
