// RecordCodes.h - the category, group and storage codes of phonebook records and the rules a
// number or a value must meet before it reaches the handset. Plain functions over the words
// of the caption table, so a label reads the same in the editors, the lists and the writes.
#pragma once

#include <QString>
#include <optional>

namespace corvane {

// PbFieldCode: the code of one call of the handset-record write.
enum PbFieldCode : int {
    CodeDefaultNumberType = 0,
    CodeMobile = 1,
    CodeOffice = 2,
    CodeFamily = 3,
    CodeFax = 4,
    CodePager = 5,
    CodeEmail = 6,
    CodeAddress = 7,
    CodePostalCode = 8,
    CodeNotes = 9,
    CodeQQNickname = 10,
    CodeQQNumber = 11,
    CodeGroupByte = 12,   // value: a group byte none of the six, as decimal text, after head 30
    CodeHeadBase = 30,    // 30 + PbGroupCode
    CodeClose = 40,       // build the record file and put it into the handset
    CodeMarkedBase = 100, // item code + 100: the item carries the default marker
};

// PbStorageCode: the storage argument of VBDEL and the storage column of the CSV file.
enum PbStorageCode : int { StorageSim = 0, StorageHandset = 1 };

// The code of an item label (whole-label equality with the category words of the current
// language); -1 for a label that is no category word.
int pbFieldCode(const QString& label);
// The code of an item label in either UI language, as the lists, the library's FPB.txt and
// the CSV import write it; the SIM label ("电话" / "Phone") counts as a mobile number, and the
// library's label of a number whose type is none of the five ("默认号码类型") gives
// CodeDefaultNumberType: an item of its own, though no number slot of a write. -1 for any
// other text.
int itemCodeOfAnyLabel(const QString& label);
// The category word of a code 1..11 (empty for another code).
QString pbFieldWord(int code);
bool isNumberCode(int code);  // 1..5

// PbGroupCode of a group word, 0..5; an unknown or empty word is the default group 0.
int pbGroupCode(const QString& groupWord);
// The group word of a code 0..5 (CapDefault for any other code).
QString pbGroupWord(int code);
// A group field the handset reports as a number, 6..255, because its group byte is none of
// the six: the program keeps it as it is. Nothing for any other text.
std::optional<int> keptGroupByte(const QString& groupField);

// "(" CapDefault ")", the part of the marker the write looks for, and the marker itself as the
// editor appends it (a blank before).
QString defaultMark();
QString defaultMarker();

// The characters a phone number may hold.
inline constexpr char kNumberChars[] = "0123456789*#+WPwp";
inline constexpr int kMaxNumberLength = 40;

// True when every character of number is a number character.
bool hasOnlyNumberChars(const QString& number);
// The number as the handset's packer reads it: pause and wait letters lower-case.
QString packableNumber(const QString& number);

// The placement rules of "+", "w" and "p" in a number box: one table for the record editors'
// number boxes and the compose window's. The message pair (Chinese, English) of the first rule
// broken, or nothing. A number that breaks them is still a number the handset stores.
struct TextPair {
    QString chinese;
    QString english;
};
std::optional<TextPair> numberPlacementFault(const QString& number);
// What a number box says when its text changes from before to after: the first rule that after
// breaks, unless before already broke that rule (the user was told when it first broke, and is
// not told again at each further key). The rules only warn: the box keeps the number as typed.
std::optional<TextPair> placementWarning(const QString& before, const QString& after);

// A character that takes two bytes in the handset's ANSI code page (GBK).
bool isDoubleByte(QChar c);
bool hasDoubleByte(const QString& text);

// The first character of text (a whole code point) that the handset's code page (GBK) cannot
// hold, or an empty text when it holds them all.
QString firstUnholdableChar(const QString& text);

// Why value cannot be the value of an item of code (a PbFieldCode) of a handset record, with the
// value named; nothing when it can. An info text ends an item at a ";" followed by an item label
// (of either language) and ":", so such a ";" would split any value but the note's (the last
// item, whose text runs to the end of the info); and the handset's phonebook file holds a
// record on one line, so a line break would come back as a blank.
std::optional<TextPair> infoValueFault(int code, const QString& value);

// Widths of the handset record file's text fields, in UTF-8 bytes without the ending zero:
// the name, and the item values that are no numbers (0 for any other code: no width of its own).
inline constexpr int kHandsetNameBytes = 60;
int itemValueBytes(int code);

// The name as a store keeps it: a SIM card 12 single-byte characters, or 6 when the name holds
// a double-byte one (the card keeps it in UCS-2); a handset record 60 UTF-8 bytes.
QString nameAsStored(const QString& name, bool sim);

// text cut at a character boundary so that its UTF-8 form takes at most maxBytes bytes.
QString cutToUtf8Bytes(const QString& text, int maxBytes);

}  // namespace corvane
