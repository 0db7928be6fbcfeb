/*
 * Translates between caption words and record codes, and checks or shortens numbers, names and
 * item values. The word tables hold pointers to caption members indexed by code, so lookups
 * through them follow the current UI language; itemCodeOfAnyLabel uses a hash of both languages
 * instead, built once. Number checks run through one ordered rule table, which placementWarning
 * applies to the text before and after a change. The fault functions return a message in both
 * languages or nothing and leave their input alone; shortening is done by nameAsStored and
 * cutToUtf8Bytes.
 */
#include "phonebook/RecordCodes.h"

#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QHash>

#include <array>

namespace corvane {

namespace {

using Word = QString CaptionTable::*;

// Index = PbFieldCode 0..11.
constexpr std::array<Word, 12> kFieldWords{
    &CaptionTable::CapDefaultNumberType, &CaptionTable::CapMobilePhone, &CaptionTable::CapOfficeNumber,
    &CaptionTable::CapFamilyNumber,      &CaptionTable::CapFaxNumber,   &CaptionTable::CapPagerNumber,
    &CaptionTable::CapEmail,             &CaptionTable::CapAddress,     &CaptionTable::CapPostalCode,
    &CaptionTable::CapNotes,             &CaptionTable::CapQQNickname,  &CaptionTable::CapQQNumber,
};

// Index = PbGroupCode 0..5.
constexpr std::array<Word, 6> kGroupWords{
    &CaptionTable::CapDefault, &CaptionTable::CapFamily,  &CaptionTable::CapFriend,
    &CaptionTable::CapColleague, &CaptionTable::CapSociety, &CaptionTable::CapPrivate,
};

// A missing character gives -1, which would win the min, so it is sorted out first. The result is
// -1 only when both are missing.
qsizetype firstOfEither(const QString& text, QChar a, QChar b, qsizetype from = 0) {
    const qsizetype i = text.indexOf(a, from);
    const qsizetype j = text.indexOf(b, from);
    if (i < 0) return j;
    if (j < 0) return i;
    return std::min(i, j);
}

}  // namespace

int pbFieldCode(const QString& label) {
    // Without this an empty label would match any caption that happens to be empty.
    if (label.isEmpty()) return -1;
    const CaptionTable& c = captions();
    for (size_t code = 0; code < kFieldWords.size(); ++code)
        if (c.*kFieldWords[code] == label) return static_cast<int>(code);
    return -1;
}

int itemCodeOfAnyLabel(const QString& label) {
    // Built on the first call and kept. Since it holds the words of both languages, a switch of
    // the UI language does not make it stale.
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> out;
        // The position in this array is the code, so the order must match PbFieldCode.
        const char* const names[] = {"CapDefaultNumberType", "CapMobilePhone", "CapOfficeNumber", "CapFamilyNumber",
                                     "CapFaxNumber",         "CapPagerNumber", "CapEmail",        "CapAddress",
                                     "CapPostalCode",        "CapNotes",       "CapQQNickname",   "CapQQNumber"};
        for (const CaptionEntry& e : captionEntries()) {
            const QLatin1String name(e.name);
            int code = name == QLatin1String("CapPhone") ? CodeMobile : -1;
            for (int i = 0; i < 12; ++i)
                if (name == QLatin1String(names[i])) code = i;
            if (code < 0) continue;
            // insert replaces an existing key, so if two captions share a text, the later one in
            // the caption table decides the code.
            out.insert(QString::fromUtf8(e.chinese), code);
            out.insert(QString::fromUtf8(e.english), code);
        }
        return out;
    }();
    return label.isEmpty() ? -1 : codes.value(label, -1);
}

// Code 0 gives an empty word although kFieldWords has an entry for it.
QString pbFieldWord(int code) {
    if (code < 1 || code >= static_cast<int>(kFieldWords.size())) return {};
    return captions().*kFieldWords[static_cast<size_t>(code)];
}

bool isNumberCode(int code) { return code >= CodeMobile && code <= CodePager; }

// The result 0 does not tell the default group from an unknown word. A numeric group such as "17"
// gives 0 too, so ask keptGroupByte first where that byte must survive.
int pbGroupCode(const QString& groupWord) {
    const CaptionTable& c = captions();
    for (size_t code = 0; code < kGroupWords.size(); ++code)
        if (!groupWord.isEmpty() && c.*kGroupWords[code] == groupWord) return static_cast<int>(code);
    return 0;
}

QString pbGroupWord(int code) {
    if (code < 0 || code >= static_cast<int>(kGroupWords.size())) code = 0;
    return captions().*kGroupWords[static_cast<size_t>(code)];
}

std::optional<int> keptGroupByte(const QString& groupField) {
    // Three digits at most keep toInt far from overflow. Leading zeros pass: "007" gives 7, while
    // "5" and "256" give nothing.
    if (groupField.isEmpty() || groupField.size() > 3) return std::nullopt;
    for (const QChar c : groupField)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int value = groupField.toInt();
    if (value < 6 || value > 255) return std::nullopt;
    return value;
}

QString defaultMark() { return QLatin1Char('(') + captions().CapDefault + QLatin1Char(')'); }
QString defaultMarker() { return QLatin1Char(' ') + defaultMark(); }

// An empty number passes, so callers that need a number must test for that themselves.
bool hasOnlyNumberChars(const QString& number) {
    const QString allowed = QString::fromLatin1(kNumberChars);
    for (const QChar c : number)
        if (!allowed.contains(c)) return false;
    return true;
}

QString packableNumber(const QString& number) {
    QString out = number;
    out.replace(QLatin1Char('P'), QLatin1Char('p'));
    out.replace(QLatin1Char('W'), QLatin1Char('w'));
    return out;
}

namespace {

// Looks at the first "+" only: "1+2" breaks this rule, while "+1+2" passes it and is caught by
// secondPlus.
bool plusNotFirst(const QString& n) { return n.indexOf(QLatin1Char('+')) >= 1; }
bool secondPlus(const QString& n) { return n.startsWith(QLatin1Char('+')) && n.indexOf(QLatin1Char('+'), 1) >= 0; }
// One wait in either case: "1w2W" holds two.
bool secondWait(const QString& n) { return n.count(QLatin1Char('w'), Qt::CaseInsensitive) > 1; }
// Every pause comes after the wait: "1p2w3P" has one before it.
bool pauseBeforeWait(const QString& n) {
    const qsizetype p = firstOfEither(n, QLatin1Char('p'), QLatin1Char('P'));
    const qsizetype w = firstOfEither(n, QLatin1Char('w'), QLatin1Char('W'));
    // A pause without any wait breaks the rule as well: "1p2" gives p = 1 and w = -1.
    return p >= 0 && (w < 0 || p < w);
}

// The rules in the order they are checked; the "+" messages have one text in both languages.
struct PlacementRule {
    const char* chinese;
    const char* english;
    bool (*broken)(const QString& number);
};
// The order decides which message appears when several rules are broken: "1+2p3" reports the "+"
// and not the "p".
constexpr PlacementRule kPlacementRules[] = {
    {"+只能出现在开头位置", "+只能出现在开头位置", plusNotFirst},
    {"+只能出现一次", "+只能出现一次", secondPlus},
    {"w只能出现一次", "w can only appear once ", secondWait},
    {"p只能出现在w之后", "p can only be behind w", pauseBeforeWait},
};

}  // namespace

std::optional<TextPair> numberPlacementFault(const QString& number) {
    for (const PlacementRule& rule : kPlacementRules)
        if (rule.broken(number)) return TextPair{QString::fromUtf8(rule.chinese), QString::fromUtf8(rule.english)};
    return std::nullopt;
}

std::optional<TextPair> placementWarning(const QString& before, const QString& after) {
    const std::optional<TextPair> fault = numberPlacementFault(after);
    if (!fault) return std::nullopt;
    const std::optional<TextPair> earlier = numberPlacementFault(before);
    // The message pair serves as the rule's identity, so each rule needs its own texts. Going from
    // "1p" to "1p2" stays silent; going from "1p" to "1+p" warns about the "+".
    if (earlier && earlier->english == fault->english && earlier->chinese == fault->chinese) return std::nullopt;
    return fault;
}

bool isDoubleByte(QChar c) { return c.unicode() >= 0x80; }

bool hasDoubleByte(const QString& text) {
    for (const QChar c : text)
        if (isDoubleByte(c)) return true;
    return false;
}

QString firstUnholdableChar(const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, since half of it could not be converted. A
        // high surrogate at the very end counts as a single unit.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        i += len;
        // ASCII is the same in GBK, so these characters need no conversion test.
        if (ch.at(0).unicode() < 0x80) continue;
        if (!gbkHolds(ch)) return ch;
    }
    return {};
}

int itemValueBytes(int code) {
    switch (code) {
    case CodeEmail: return 48;
    case CodeNotes: return 72;
    case CodeAddress: return 90;
    case CodePostalCode: return 10;
    default: return 0;
    }
}

QString nameAsStored(const QString& name, bool sim) {
    constexpr int kSimNameMax = 12;
    constexpr int kSimDbcsNameMax = 6;
    if (!sim) return cutToUtf8Bytes(name, kHandsetNameBytes);
    // The limit is chosen from the whole name before it is cut: "abcdefg张" becomes "abcdef",
    // although what remains has single-byte characters only.
    return name.left(hasDoubleByte(name) ? kSimDbcsNameMax : kSimNameMax);
}

QString cutToUtf8Bytes(const QString& text, int maxBytes) {
    if (text.toUtf8().size() <= maxBytes) return text;
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, len);
        const int pieceBytes = static_cast<int>(piece.toUtf8().size());
        // Stopping here, rather than skipping the character, keeps the result a prefix of text.
        // With a limit of 60, 21 Chinese characters of 3 bytes each (63) are cut to 20.
        if (bytes + pieceBytes > maxBytes) break;
        out += piece;
        bytes += pieceBytes;
        i += len;
    }
    return out;
}

namespace {

// The ";", label and ":" in value that would begin another item, or an empty text.
QString itemBeginningInside(const QString& value) {
    // Each ";" is tried in turn. In "a;地址:b" it stands at 1 and the colon at 2 within the piece,
    // so the 4 characters ";地址:" are returned. A ";" not followed by a known label and colon is
    // ordinary text.
    for (qsizetype at = value.indexOf(QLatin1Char(';')); at >= 0; at = value.indexOf(QLatin1Char(';'), at + 1)) {
        const qsizetype end = value.indexOf(QLatin1Char(';'), at + 1);
        const QString piece = value.mid(at + 1, end < 0 ? -1 : end - at - 1);
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        // The label is trimmed first, so blanks around it do not hide it. Both languages count,
        // whichever the UI shows.
        if (colon >= 0 && itemCodeOfAnyLabel(piece.left(colon).trimmed()) >= 0) return value.mid(at, colon + 2);
    }
    return {};
}

// A value as a message names it: line breaks, which a box would show as breaks, by their codes.
QString namedValue(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('\r'), QStringLiteral("<U+000D>")).replace(QLatin1Char('\n'), QStringLiteral("<U+000A>"));
    return out;
}

}  // namespace

std::optional<TextPair> infoValueFault(int code, const QString& value) {
    const QString shown = namedValue(value);
    // Tested before the exemption for notes, because a line break is refused in a note as well.
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        return TextPair{QStringLiteral("“%1”含有换行，手机的电话簿读回时换行会变成空格").arg(shown),
                        QStringLiteral("\"%1\" holds a line break, which the handset's phonebook reads back as a blank").arg(shown)};
    if (code == CodeNotes) return std::nullopt;
    const QString inside = itemBeginningInside(value);
    if (inside.isEmpty()) return std::nullopt;
    // The two-argument arg fills both places in one pass, so a "%2" inside the value itself is not
    // taken for a placeholder.
    return TextPair{QStringLiteral("“%1”中的“%2”会被读成另一项").arg(shown, inside),
                    QStringLiteral("\"%1\": its \"%2\" would read as another item").arg(shown, inside)};
}

}  // namespace corvane
