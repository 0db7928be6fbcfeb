// UnconfirmedWrite.h - a record write whose take-in went out to the handset and got no answer.
//
// The handset may have taken the entry in or not; nothing the program holds tells which. The
// row stays in the list as written, and the phonebook is read from the handset before the
// page's next read, new or edit may write again, so a retry never makes a second copy of an
// entry the handset already holds. The read settles it: the entry is looked for among the rows
// read and the user is told what the handset holds.
#pragma once

#include "phonebook/PbListRow.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace corvane {

struct LinkResultBlock;

// How the handset answered a take-in ("AT*SYPH").
enum class TakeInAnswer {
    TakenIn,     // "OK"
    Refused,     // an error line of the handset, or the command was never written
    Unanswered,  // the command went out and no answer came (or nothing says it did not run)
};
TakeInAnswer takeInAnswerOf(const LinkResultBlock& block);

// What a write puts into the handset, as a read will show it again.
struct WrittenEntry {
    bool sim = false;     // the store written: the SIM card, else the handset's memory
    bool added = true;    // a new entry (also the new copy of a move); false: a change in place
    int place = 0;        // a change: the SIM position or the handset record ID it rewrites
    QString name;         // the name as the store keeps it
    QStringList numbers;  // its numbers, pause and wait letters lower-case, in order written
};

// Rows of the given store that show the entry's name and the same numbers.
int copiesOf(const std::vector<PbListRow>& rows, const WrittenEntry& entry);
// Whether rows read from the handset hold the write: an added entry has one copy more than
// before the write (copiesBefore), a change shows at its place.
bool rowsHoldWrite(const std::vector<PbListRow>& rows, const WrittenEntry& entry, int copiesBefore);

struct UnconfirmedWrite {
    WrittenEntry entry;
    int copiesBefore = 0;      // copiesOf the list as it was before the write
    bool oldEntryKept = false; // a move: the old entry was not deleted
};
// The write whose outcome is not known yet, if any (one at a time: the next write checks first).
std::optional<UnconfirmedWrite>& unconfirmedWrite();

// What the user is told when the take-in got no answer.
QString unconfirmedWriteText(const UnconfirmedWrite& write);
// After a whole read from the handset: what the handset holds of the unconfirmed write, which
// is then settled (forgotten). Empty when no write waited for a check.
QString settleUnconfirmedWrite(const std::vector<PbListRow>& rowsRead);

}  // namespace corvane
