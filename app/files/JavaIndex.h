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

// An index as the handset holds it, read line by line: the code page is the one its intact
// lines are in (UTF-8, or GB18030 when a line other than the last is not UTF-8), so one
// damaged line never turns the others into another code page. A line that does not decode, or
// names no game or no package, is broken.
struct IndexRead {
    QStringList lines;   // intact lines, in order
    QStringList broken;  // broken lines as far as they can be shown
    bool lastCut = false; // the text ends inside its last intact line (no line end after it)
};
IndexRead readIndex(const QByteArray& bytes);

// The index rebuilt from what the handset holds: the intact lines of its index that name a
// package of the folder; for a package no such line names, the line the handset's copy of the
// index gives, or else a line made from the package's name (found). A cut last line is
// completed from the copy. needed: the handset's index is not this one.
struct IndexRepairPlan {
    QStringList lines;
    QStringList dropped;  // broken lines and lines naming a package the folder lacks
    QStringList found;    // packages no line named
    bool needed = false;
};
IndexRepairPlan planIndexRepair(const std::optional<QByteArray>& index, const QByteArray& copy,
                                const QStringList& folderFiles);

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
