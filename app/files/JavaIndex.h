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

// The index text of the working copy with line appended (the working text is not changed).
QString indexWithLine(const QString& workingText, const QString& line);

// The index text without the game at position; jarName is that game's jar file name, empty
// (and the text unchanged) when no line has that position.
struct IndexWithout {
    QString text;
    QString jarName;
    bool found = false;
};
IndexWithout indexWithoutGame(const QString& workingText, int position);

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

// An index as the handset holds it, read line by line: the code page is the one its intact
// lines are in (UTF-8, or GB18030 when a line other than the last is not UTF-8), so one
// damaged line never turns the others into another code page. A line that does not decode or
// is not whole (isWholeIndexLine) is broken.
struct IndexRead {
    QStringList lines;          // intact lines, in order
    QList<DroppedLine> broken;  // broken lines as far as they can be shown
    bool lastCut = false;       // the text ends inside its last intact line (no line end after it)
};
IndexRead readIndex(const QByteArray& bytes);

// True when two handset file names are the same name (handsets compare names without regard
// to letter case).
bool sameFileName(const QString& a, const QString& b);

// The index rebuilt only from what is known: the intact lines of the handset's index that name
// a package of the folder, and for a package no such line names, the line of the index's copy
// (written by the program after every confirmed change). Names are matched without regard to
// letter case. A package that neither names stays out of the index (unknown). A cut last line
// is completed from the copy.
// pending: the index lines of adds whose package put began and was never confirmed with its
// index. Such a package is unfinished - it is to be removed and never indexed - unless the
// handset's index holds that very line (the add reached the handset whole); either way, or
// when the folder does not hold it, the record is settled.
// needed: the handset's index is not the rebuilt one.
struct IndexRepairPlan {
    QStringList lines;
    QList<DroppedLine> dropped;  // broken lines, lines naming a package the folder lacks, a
                                 // second line for one package, lines of unfinished packages
    QStringList fromCopy;        // games whose line is taken from the copy
    QStringList unknown;         // packages (as the folder names them) that no line names
    QStringList unfinished;      // packages (as the folder names them) of unfinished adds
    QStringList settled;         // pending lines whose record can go
    bool needed = false;
};
IndexRepairPlan planIndexRepair(const std::optional<QByteArray>& index, const QByteArray& copy,
                                const QStringList& folderFiles, const QStringList& pending = {});

// The handset's intact lines without those of unfinished adds (the folder unknown, nothing is
// removed or rebuilt): what the page may list. dropped gets the lines left out.
QStringList listableLines(const IndexRead& read, const QStringList& pending, QList<DroppedLine>& dropped);

// Index files are UTF-8; a file that is not valid UTF-8 is read as GB18030 (both lossless).
QString decodeIndexBytes(const QByteArray& bytes);
QByteArray encodeIndexText(const QString& text);

// The index line built from a package descriptor and the jar's file name. success is false
// when a field is missing or a value holds ",".
struct DescriptorInfo {
    bool success = false;
    QString jadInfo;
};
DescriptorInfo parseDescriptor(const QString& descriptorText, const QString& jarFileName);

}  // namespace corvane
