// VCard.h - a vCard 3.0 codec that keeps what it does not understand.
//
// A card is its content lines in file order. A property keeps the bytes it was read from, and
// as long as the program leaves it as read it is written back byte for byte (folds, line ends,
// encoding and all), so a card edited by another address book loses nothing when the program
// saves it. Text is read by its CHARSET parameter (GB2312, GBK, GB18030, Big5, ISO-8859-x,
// UTF-8, ...); 8-bit text without one is taken as UTF-8 when it is valid UTF-8, else as
// GB18030. Older vCard 2.1 values in quoted-printable (with their "=" soft line breaks) are
// decoded when read. A property the program writes is plain UTF-8 text without
// quoted-printable, folded at 75 octets with a blank, never inside a UTF-8 sequence; in a card
// that keeps 8-bit text in another charset, its non-ASCII text goes in quoted-printable UTF-8
// (so the file holds one 8-bit encoding), folded with a blank between characters, never with
// an "=" soft break.
// Byte-order marks at the start of a line or in a property name are dropped on reading.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

struct VCardProperty {
    QString group;    // "item1" in "item1.TEL", usually empty
    QString name;     // upper case, e.g. "TEL"
    QString params;   // everything between the name and ":", as read (";TYPE=CELL"), or empty
    QString value;    // the value as it stands in the file (still escaped), as text
    QByteArray raw = {};     // the physical lines it was read from, line ends included
    // Group, name, parameters and value as read (sharing their text); raw stands for them.
    struct Read {
        QString group, name, params, value;
        bool kept = false;   // false when the bytes read are not the property's own
    } readAs = {};

    // True while the property is as it was read, so its raw bytes are what it writes.
    bool asRead() const;

    // The TYPE parameter's words in upper case (TYPE=CELL,VOICE and the bare 2.1 form "CELL").
    QStringList types() const;
    // True for a 2.1 value in quoted-printable (ENCODING=QUOTED-PRINTABLE or the bare word).
    bool quotedPrintable() const;
    // The value as text: quoted-printable decoded in its CHARSET (UTF-8 when none), then
    // unescaped; decodedParts() splits a structured value (N, ADR) into its components.
    QString decoded() const;
    QStringList decodedParts() const;
    // A list value (CATEGORIES) split at its unescaped "," into unescaped words.
    QStringList decodedList() const;
    // Replaces the value with plain escaped text (already escaped by the caller) and drops the
    // quoted-printable and CHARSET parameters that no longer describe it.
    void setRawValue(const QString& escaped);
};

class VCard {
public:
    std::vector<VCardProperty> properties;

    // The first card in the text; nullopt with a reason when the text holds no complete card.
    static std::optional<VCard> parse(const QByteArray& bytes, QString* error = nullptr);
    // Every card in the text (an address-book export holds many); nullopt with a reason when
    // the text holds no card or any of its cards is incomplete.
    static std::optional<std::vector<VCard>> parseAll(const QByteArray& bytes, QString* error = nullptr);

    // Where a card stands in a text: from its BEGIN line to the end of its END line (blank
    // lines after it included).
    struct CardSpan {
        qsizetype begin = 0;
        qsizetype end = 0;
    };
    // A card of a multi-card text that could not be read: its number in the text (1-based), its
    // FN when one was read, the reason and the bytes it stands in, kept whole (raw is filled by
    // readFile only; span says where they are).
    struct Unreadable {
        int number = 0;
        QString name;
        QString why;
        QByteArray raw;
        CardSpan span = {};
    };
    struct FileRead {
        std::vector<VCard> cards;
        std::vector<Unreadable> unreadable;
    };
    // Every card of the text, card by card: a malformed card is passed over (and listed), the
    // cards around it are read.
    static FileRead readFile(const QByteArray& bytes);
    // Where the cards of the text are, read or passed over as readFile() would, without building
    // them: one content line is held at a time, so the scan of an address-book export costs
    // little beyond the export itself.
    // Past `listed` malformed cards, further ones are only counted (unlisted), so a text of
    // millions of them costs no more than its bytes.
    struct FileScan {
        std::vector<CardSpan> cards;
        std::vector<Unreadable> unreadable;
        qsizetype unlisted = 0;
    };
    static FileScan scanFile(const QByteArray& bytes, size_t listed = SIZE_MAX);
    // The card at a span scanFile() found readable.
    static VCard parseSpan(const QByteArray& bytes, CardSpan span);
    QByteArray serialize() const;

    // The first property of that name, or null.
    VCardProperty* find(const QString& name);
    const VCardProperty* find(const QString& name) const;
    // Removes every property of that name.
    void removeAll(const QString& name);
    // Appends a property before "END".
    VCardProperty& append(const QString& name, const QString& params, const QString& value);
};

// Text values: "\\", "\;", "\,", "\n" escapes.
QString vcardEscape(const QString& text);
QString vcardUnescape(const QString& value);
// Quoted-printable text ("=E5=BC=A0") to its bytes; "=" with no two hex digits stays.
QByteArray decodeQuotedPrintable(const QString& value);
// A structured value (N, ADR) split at unescaped ";" into its unescaped components.
QStringList vcardSplitStructured(const QString& value);
QString vcardJoinStructured(const QStringList& parts);

// One content line folded at 75 octets, each line ended with CRLF.
QByteArray vcardFoldLine(const QByteArray& line);

}  // namespace corvane
