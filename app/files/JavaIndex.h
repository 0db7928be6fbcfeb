// JavaIndex.h - the handset's Java game index (java_dl/jaridx.txt) and the package descriptor.
//
// An index line is "game name,game name,jar file name,main class"; lines are separated by
// CR LF with none after the last, and readers skip empty lines. The position of a game is its
// line's position among the non-empty lines, counting from 1. Positions in texts (as in
// FindStrSectionEnd) count from 1 as well.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace corvane {

// False: the game name (the text before the first ","). True: the jar file name: the third
// field of a four-field line; otherwise the text from after the last "," before the first
// ".jar" (any case) up to and including ".jar", as written; empty when the line names no jar.
QString GetGameFileName(const QString& line, bool withSuffix);

// The text after the last ","; the whole text when there is none.
QString GetGameEntryPoint(const QString& jadInfo);

// The position just before the first LF at or after posStart; the text's length when none.
int FindStrSectionEnd(const QString& text, int posStart);

// True for a name that can be a field of an index line and one handset path component.
bool isPlainGameName(const QString& name);

// The non-empty lines of an index text (CR LF, LF or CR between lines).
QStringList indexLines(const QString& indexText);
// Lines joined by CR LF, without CR LF after the last.
QString joinIndex(const QStringList& lines);

// The non-empty lines of index bytes as they are stored (a UTF-8 byte-order mark is no part of
// the first), and such lines joined by CR LF without CR LF after the last.
QList<QByteArray> indexByteLines(const QByteArray& bytes);
QByteArray joinIndexBytes(const QList<QByteArray>& lines);

// The index bytes of the working copy with line appended in UTF-8. Every line already there
// keeps its bytes, whatever code page it is in.
QByteArray indexWithLine(const QByteArray& working, const QString& line);

// The index bytes without the game at position; every other line keeps its bytes. jarName is
// that game's jar file name, empty (and the bytes unchanged) when no line has that position.
struct IndexWithout {
    QByteArray bytes;
    QString jarName;
    bool found = false;
};
IndexWithout indexWithoutGame(const QByteArray& working, int position);

// A line of the handset's index that a rebuilt index leaves out, as the user is shown it: its
// text as far as it decodes (cut at the first byte that is no character, or at a control
// character, and marked with "…"), or, when nothing of it does, its position among the
// non-empty lines (1-based).
struct DroppedLine {
    QString text;  // empty: named by its position
    int number = 0;
    bool operator==(const DroppedLine&) const = default;
};

// True for a whole index line: four fields, a game name, a jar file name and a main class. A
// handset's menu cannot start a game whose line has no main class, so no other line is
// listed as a game or ever written.
bool isWholeIndexLine(const QString& line);

// An index as the handset holds it, read line by line: each line is UTF-8 when it is valid
// UTF-8, else GB18030 (an older program wrote its lines in the PC's code page), so one line
// never turns the others into another code page. A line that does not decode (a byte that is
// no character, or UTF-8 cut inside a character) or is not whole (isWholeIndexLine) is broken.
struct IndexRead {
    QStringList lines;          // intact lines, in order
    QList<QByteArray> bytes;    // each intact line as it is stored, for a write that keeps it
    QList<DroppedLine> broken;  // broken lines as far as they can be shown
    bool lastCut = false;       // the text ends inside its last intact line (no line end after it)
};
IndexRead readIndex(const QByteArray& bytes);

// True when two handset file names are the same name (handsets compare names without regard
// to letter case).
bool sameFileName(const QString& a, const QString& b);

// True when one of lines names the package of the add addLine, other than a cut copy of
// addLine itself (the add's own line, its index put cut inside it).
bool namesPackageOf(const QStringList& lines, const QString& addLine);

// The index rebuilt only from what is known: the intact lines of the handset's index that name
// a package of the folder, and for a package no such line names, the line of the index's copy
// (written by the program after every confirmed change). Names are matched without regard to
// letter case. A package that neither names stays out of the index (unknown). A cut last line
// is completed from the copy.
// pending: the index lines of adds whose package put began and was never confirmed with its
// index and whose package here is known to be what the cut put left. Such a package is
// unfinished - it is to be removed and never indexed - unless an intact line of the handset's
// index names it. A pending line the handset's index holds as it is (the add reached the
// handset whole) is settled.
// needed: the handset's index is not the rebuilt one.
struct IndexRepairPlan {
    QStringList lines;
    QList<DroppedLine> dropped;  // broken lines, lines naming a package the folder lacks, a
                                 // second line for one package, lines of unfinished packages
    QStringList fromCopy;        // games whose line is taken from the copy
    QStringList unknown;         // packages (as the folder names them) that no line names
    QStringList unfinished;      // packages (as the folder names them) of unfinished adds
    QStringList settled;         // pending lines whose record can go
    QByteArray bytes;            // the rebuilt index; every line read keeps its bytes
    bool needed = false;
};
// recorded: the lines of every recorded add; a line of the index that is a cut copy of one (its
// index put cut inside it) is dropped, never written with a cut main class.
IndexRepairPlan planIndexRepair(const std::optional<QByteArray>& index, const QByteArray& copy,
                                const QStringList& folderFiles, const QStringList& pending = {},
                                const QStringList& recorded = {});

// The handset's intact lines without cut copies of the lines of unfinished adds (an add's index
// put cut inside its own line): what the page may list. dropped gets the lines left out.
QStringList listableLines(const IndexRead& read, const QStringList& pending, QList<DroppedLine>& dropped);

// One line of an index or a descriptor: UTF-8 when it is valid UTF-8, else GB18030 (both
// lossless). A line that is UTF-8 but for a character cut at its end is read as UTF-8, the cut
// character as U+FFFD.
QString decodeIndexLine(const QByteArray& line);
// A whole text decoded line by line (decodeIndexLine), its line ends kept; a UTF-8 byte-order
// mark at the start is dropped.
QString decodeIndexBytes(const QByteArray& bytes);
QByteArray encodeIndexText(const QString& text);
// Lines joined by CR LF as bytes: a line that one of the reads holds keeps the bytes it was
// read from, any other is UTF-8.
QByteArray encodeIndexLines(const QStringList& lines, std::initializer_list<const IndexRead*> reads);

// The index line built from a package descriptor and the jar's file name. success is false
// when a field is missing or a value holds ",".
struct DescriptorInfo {
    bool success = false;
    QString jadInfo;
};
DescriptorInfo parseDescriptor(const QString& descriptorText, const QString& jarFileName);

}  // namespace corvane
