/*
 * Answers name and number lookups by scanning the rows in order, splitting each info text into
 * labelled items and keeping those whose label marks a phone number. Nothing is cached, so a
 * result reflects the rows passed in.
 */
#include "phonebook/PhonebookLookups.h"

#include "shell/CaptionTable.h"

namespace corvane {

QString withoutChinaPrefix(const QString& number) {
    // "+8612345" becomes "12345", while "8612345" stays as it is.
    return number.startsWith(QStringLiteral("+86")) ? number.mid(3) : number;
}

// SeekName passes true for pagerToo, so a pager number can still be named; SeekPCode passes false.
bool isPhoneNumberLabel(const QString& label, bool pagerToo) {
    static const QString sms[] = {
        QStringLiteral("移动电话"),      QStringLiteral("办公电话"),     QStringLiteral("家庭号码"),
        QStringLiteral("传真号码"),      QStringLiteral("电话"),         QStringLiteral("Phone"),
        QStringLiteral("Mobile phone"), QStringLiteral("Office number"), QStringLiteral("Family number"),
        QStringLiteral("Fax number"),   QStringLiteral("默认号码类型"), QStringLiteral("Default number type")};
    for (const QString& word : sms)
        if (label == word) return true;
    if (!pagerToo) return false;
    return label == QStringLiteral("传呼机号码") || label == QStringLiteral("Pager number");
}

QString SeekName(const std::vector<PbListRow>& rows, const QString& number) {
    // Trimming comes first, as a leading space would hide the prefix.
    const QString wanted = withoutChinaPrefix(number.trimmed());
    // A bare "+86" also ends here; otherwise it would match an item with an empty value.
    if (wanted.isEmpty()) return QString();
    for (const PbListRow& row : rows) {
        if (row.filler) continue;
        for (const PbInfoItem& item : splitInfoItems(row.info)) {
            if (!isPhoneNumberLabel(item.label, true)) continue;
            if (withoutChinaPrefix(item.value.trimmed()) == wanted) return row.name;
        }
    }
    return QString();
}

QString SeekPCode(const std::vector<PbListRow>& rows, const QString& name) {
    if (name.isEmpty()) return QString();
    for (const PbListRow& row : rows) {
        // A row with the right name but no usable number does not end the search; a later row of
        // the same name can still answer.
        if (row.filler || row.name != name) continue;
        for (const PbInfoItem& item : splitInfoItems(row.info))
            if (isPhoneNumberLabel(item.label, false) && !item.value.isEmpty()) return item.value;
    }
    return QString();
}

}  // namespace corvane
