#include "outlook/HandsetForm.h"

#include "outlook/ContactFieldMap.h"
#include "phonebook/PbListRow.h"
#include "phonebook/RecordCodes.h"

#include <vector>

namespace corvane {

namespace {

// The width of the handset's field for an item of that label, 0 when it has none (numbers,
// which are refused rather than cut, and labels the handset does not know).
int widthOf(const QString& label) {
    const int code = itemCodeOfAnyLabel(label.trimmed());
    return code < 0 ? 0 : itemValueBytes(code);
}

bool longerThan(const QString& value, int width) { return width > 0 && value.toUtf8().size() > width; }

// The value of the first item of that label, or nothing.
const PbInfoItem* firstOf(const std::vector<PbInfoItem>& items, const QString& label) {
    for (const PbInfoItem& item : items)
        if (item.label == label) return &item;
    return nullptr;
}

QString numberKey(QString number) { return number.remove(QLatin1Char(' ')); }

}  // namespace

QString handsetName(const QString& name, bool sim) {
    // A name cut after a blank reads back without it.
    const QString kept = nameAsStored(name, sim);
    return kept == name ? name : trimBlanks(kept);
}

bool isCutFormOf(const QString& label, const QString& held, const QString& whole) {
    const int width = widthOf(label);
    // The record writer takes the item line trimmed, then cuts the value to its field.
    const QString value = trimBlanks(whole);
    if (held == whole || !longerThan(value, width)) return false;
    return trimBlanks(held) == trimBlanks(cutToUtf8Bytes(value, width));
}

QString withWholeValues(const QString& entryInfo, const QString& contactInfo) {
    const std::vector<PbInfoItem> contact = splitInfoItems(contactInfo);
    QStringList seen;
    QString out;
    bool given = false;
    for (const PbInfoItem& item : splitInfoItems(entryInfo)) {
        QString value = item.value;
        if (!item.label.isEmpty() && !seen.contains(item.label)) {
            seen << item.label;
            const PbInfoItem* whole = firstOf(contact, item.label);
            if (whole && isCutFormOf(item.label, item.value, whole->value)) {
                value = whole->value;
                given = true;
            }
        }
        out += (item.label.isEmpty() ? QString() : item.label + QLatin1Char(':')) + value + QLatin1Char(';');
    }
    return given ? out : entryInfo;
}

QStringList labelsCut(const QString& info) {
    QStringList labels;
    for (const PbInfoItem& item : splitInfoItems(info))
        if (longerThan(trimBlanks(item.value), widthOf(item.label)) && !labels.contains(item.label)) labels << item.label;
    return labels;
}

QString firstCharNotCarried(const QString& name, const QString& info) {
    QString ch = firstUnholdableChar(name);
    for (const PbInfoItem& item : splitInfoItems(info)) {
        if (!ch.isEmpty()) break;
        ch = firstUnholdableChar(item.value);
    }
    return ch;
}

QStringList numbersNotHeld(const QString& entryInfo, const QString& contactEveryInfo) {
    const std::vector<PbInfoItem> entry = splitInfoItems(entryInfo);
    QStringList missing;
    for (const PbInfoItem& item : splitInfoItems(contactEveryInfo)) {
        if (!isNumberCode(itemCodeOfAnyLabel(item.label))) continue;
        bool held = false;
        for (const PbInfoItem& e : entry)
            held = held || (itemCodeOfAnyLabel(e.label) == itemCodeOfAnyLabel(item.label) &&
                            numberKey(e.value) == numberKey(item.value));
        if (!held) missing << item.label + QLatin1Char(':') + item.value;
    }
    return missing;
}

}  // namespace corvane
