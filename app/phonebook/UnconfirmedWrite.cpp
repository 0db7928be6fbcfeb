/*
 * Sorts a take-in's result block into taken in, refused or unanswered, and later checks an
 * unanswered write against rows read from the handset. A row matches an entry when its store, its
 * trimmed name and its numbers in any order agree. That one match serves twice: copiesOf counts
 * the matching rows in the list from before the write, and rowsHoldWrite compares that count with
 * the rows read afterwards. The pending write sits in a function-local static that callers fill
 * through a reference and settleUnconfirmedWrite empties.
 */
#include "phonebook/UnconfirmedWrite.h"

#include "connection/LinkResults.h"
#include "phonebook/RecordCodes.h"
#include "shell/AppState.h"

#include <algorithm>

namespace corvane {

namespace {

// The library's error numbers of a plain command that never went out: no or too long a text,
// and a write to the port that failed. Numbers below them are the handset's own ("+CME ERROR").
constexpr int kCommandTextRefused = 51;
constexpr int kCommandNotWritten = 52;
constexpr int kFirstLibraryError = 50;

// Sorting makes the comparison ignore order but not repeats: "12P3 ", "5" equals "5", "12p3",
// while "5", "5" differs from a single "5".
QStringList normalised(QStringList numbers) {
    for (QString& n : numbers) n = n.trimmed().toLower();
    numbers.sort();
    return numbers;
}

QStringList numbersOf(const PbListRow& row) {
    QStringList numbers;
    // Only items whose label maps to a number code are compared, so a difference in another item
    // does not spoil the match.
    for (const PbInfoItem& item : splitInfoItems(row.info))
        if (isNumberCode(itemCodeOfAnyLabel(item.label.trimmed()))) numbers << item.value;
    return normalised(numbers);
}

bool inStore(const PbListRow& row, bool sim) {
    if (row.filler) return false;
    // A row that is not on the SIM and names no storage belongs to neither store.
    return sim ? row.isSim() : !row.isSim() && !row.storage.isEmpty();
}

bool showsEntry(const PbListRow& row, const WrittenEntry& entry) {
    return inStore(row, entry.sim) && row.name.trimmed() == entry.name.trimmed() &&
           numbersOf(row) == normalised(entry.numbers);
}

}  // namespace

TakeInAnswer takeInAnswerOf(const LinkResultBlock& block) {
    // Tested first, so a text that comes with status 1 does not turn it into a refusal.
    if (block.status == 1) return TakeInAnswer::TakenIn;
    // The handset's own error, or a command the library never wrote: nothing was taken in.
    // Anything else (the time-out after the command went out, a block that tells nothing) may
    // have been done.
    const bool handsetError = !block.text.isEmpty() || (block.error > 0 && block.error < kFirstLibraryError);
    // With an empty text, error 30 is Refused, 50 is Unanswered, and 51 and 52 are Refused again.
    if (handsetError || block.error == kCommandTextRefused || block.error == kCommandNotWritten)
        return TakeInAnswer::Refused;
    return TakeInAnswer::Unanswered;
}

int copiesOf(const std::vector<PbListRow>& rows, const WrittenEntry& entry) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const PbListRow& r) { return showsEntry(r, entry); }));
}

bool rowsHoldWrite(const std::vector<PbListRow>& rows, const WrittenEntry& entry, int copiesBefore) {
    // An equal entry may have been there before: with copiesBefore 1, one matching row proves
    // nothing and a second one shows the write.
    if (entry.added) return copiesOf(rows, entry) > copiesBefore;
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const PbListRow& r) {
        // A change is looked for only at its own place; the same entry elsewhere does not count.
        return inStore(r, entry.sim) && r.index.trimmed().toInt() == entry.place;
    });
    return at != rows.end() && showsEntry(*at, entry);
}

std::optional<UnconfirmedWrite>& unconfirmedWrite() {
    static std::optional<UnconfirmedWrite> write;
    return write;
}

QString unconfirmedWriteText(const UnconfirmedWrite& write) {
    const QString& name = write.entry.name;
    QString zh = QStringLiteral("手机没有回答，不知道“%1”是否已存入手机。列表保留这条记录；"
                                "下次读电话簿、新建或编辑记录时，先从手机读电话簿核对。").arg(name);
    QString en = QStringLiteral("The handset did not answer: it is not known whether \"%1\" was saved. The list "
                                "keeps the entry; the next read, new entry or edit first reads the phonebook from the "
                                "handset to check.").arg(name);
    if (write.oldEntryKept) {
        zh += QStringLiteral("原记录保留。");
        en += QStringLiteral(" The old entry is kept.");
    }
    return tr2(zh, en);
}

QString settleUnconfirmedWrite(const std::vector<PbListRow>& rowsRead) {
    std::optional<UnconfirmedWrite>& write = unconfirmedWrite();
    if (!write) return {};
    const bool held = rowsHoldWrite(rowsRead, write->entry, write->copiesBefore);
    // Copied before the reset, which destroys the entry that write still refers to.
    const QString name = write->entry.name;
    write.reset();
    if (held)
        return tr2(QStringLiteral("已核对没有得到手机回答的写入：手机中的“%1”与写入的相同。").arg(name),
                   QStringLiteral("The write that got no answer was checked: \"%1\" is on the handset as it was written.").arg(name));
    return tr2(QStringLiteral("已核对没有得到手机回答的写入：手机中没有写入的“%1”，需要时请再写一次。").arg(name),
               QStringLiteral("The write that got no answer was checked: \"%1\" is not on the handset as it was "
                              "written; write it again if you need it.").arg(name));
}

}  // namespace corvane
