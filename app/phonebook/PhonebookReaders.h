// PhonebookReaders.h - the hand-off files of a phonebook read (pb.sim, FPB.txt) turned into
// list rows, and the translations of the library's Chinese words.
//
// The files are GBK text written by the link library. The readers never throw: a file that
// cannot be opened is an empty store, and a malformed line ends that file with the rows read
// before it kept (complete is then false).
#pragma once

#include "phonebook/PbListRow.h"

#include <QString>
#include <vector>

namespace corvane {

inline constexpr int kSimSlotLimit = 500;     // SIM positions the program tracks (0..500)
inline constexpr int kMinDisplayRows = 41;    // ListView1 is padded to this many rows

// One entry line of pb.sim: "index,number,name" (a name may hold commas); a line of two
// fields has no name.
struct SimPbLine {
    QString index;   // as written, possibly with a leading blank
    QString number;
    QString name;
    bool hasName = false;
};

struct SimPbContents {
    bool opened = false;    // the file could be read
    bool complete = false;  // every line was understood
    bool hasHeader = false; // the first line gave total and used
    int total = 0;
    int used = 0;
    std::vector<SimPbLine> entries;
};

// One FPB.txt record: "ID,name,info,group,default,storage". Commas inside the name or the
// info do not move the other fields: the ID is the first field, group, default and storage
// the last three, and the info begins at the first field that starts with an item label.
struct FpbRecord {
    QString id, name, info, group, defaultWord, storage;
};

struct FpbContents {
    bool opened = false;
    bool complete = false;
    std::vector<FpbRecord> records;
};

// The whole file into bytes; false when it cannot be opened or read to the end.
bool readWholeFile(const QString& path, QByteArray& bytes);

SimPbContents readSimPbFile(const QString& path);
FpbContents readFpbTextFile(const QString& path);
// The same from the file's bytes (tests, benchmarks).
SimPbContents parseSimPb(const QByteArray& bytes);
FpbContents parseFpbText(const QByteArray& bytes);

// The library's item labels, in the order the translation tries them.
const std::vector<QString>& libraryItemLabels();

// English forms of the library's words in the English UI; unchanged in the Chinese UI.
// Labels are replaced where an item starts, up to the note (the last item, whose text is its own).
QString TransPBString2Eng(const QString& text);
QString TransPBGroup2Eng(const QString& word);   // unknown words give ""
QString TransPBStorageLoc(const QString& word);  // "手机", "Sim卡"; others give ""
// The text without its blanks (kept for completeness; nothing calls it).
QString FilterSpaceInStr(const QString& text);

// Rows of ListView1: SIM entries (number as name when the line has none), then handset
// records with their words translated.
std::vector<PbListRow> displayRows(const SimPbContents& sim, const FpbContents& fpb);
// Rows of ListView3: the same records as the library wrote them.
std::vector<PbListRow> lookupRows(const SimPbContents& sim, const FpbContents& fpb);

// Pads rows with filler rows up to kMinDisplayRows.
void padWithFillers(std::vector<PbListRow>& rows);
// ListView1's order: names in pinyin order, descending, so the empty filler rows come last.
void sortForDisplay(std::vector<PbListRow>& rows);
// ListView3's order: names ascending in the same collation, stable.
void sortForLookup(std::vector<PbListRow>& rows);

}  // namespace corvane
