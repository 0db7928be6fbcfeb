#include "sms/ComposeRules.h"

#include "shell/AppState.h"

namespace corvane::compose {

QString tooManyRecipients() { return tr2(QStringLiteral("最多可以有12个收件人"), QStringLiteral("12 recipients maximum")); }
QString numberTooLong() {
    return tr2(QStringLiteral("号码太长，最长为20"), QStringLiteral("Number is too long, max. value 20"));
}
QString badNumber() {
    return tr2(QStringLiteral("请输入正确的电话号码！"), QStringLiteral("Please enter correct phone number!"));
}
QString uploadPhonebookFirst() { return tr2(QStringLiteral("请先上传电话簿"), QStringLiteral("Please upload phonebook first.")); }
QString emptyContent() { return tr2(QStringLiteral("短信内容不能为空"), QStringLiteral("SMS content can't be empty.")); }
QString noRecipient() { return tr2(QStringLiteral("收件人不能为空"), QStringLiteral("Recipient can't be empty")); }
QString noRecipientReply() { return tr2(QStringLiteral("收件人不能为空"), QStringLiteral("Recipient can 't be empty")); }
QString cannotSaveEmpty() { return tr2(QStringLiteral("不能保存全空的短信"), QStringLiteral("Can't save empty SMS")); }
QString saveQuestion() {
    return tr2(QStringLiteral("是否保存这条短消息？"), QStringLiteral("Whether save this short message or not?"));
}

namespace {
// 1-based position of the first of either character, as the larger of the two first positions
// (0 when neither occurs).
int laterFirstPosition(const QString& text, QChar a, QChar b) {
    return std::max(static_cast<int>(text.indexOf(a)) + 1, static_cast<int>(text.indexOf(b)) + 1);
}
}  // namespace

QString numberWarning(const QString& typed) {
    const QString text = typed.left(kMaxNumberLength);
    const int plus = static_cast<int>(text.indexOf(QLatin1Char('+'))) + 1;
    if (plus >= 2) return QStringLiteral("+只能出现在开头位置");
    if (plus == 1 && text.mid(1).contains(QLatin1Char('+'))) return QStringLiteral("+只能出现一次");
    const QString rest = plus == 1 ? text.mid(1) : text;
    const int w = laterFirstPosition(rest, QLatin1Char('w'), QLatin1Char('W'));
    if (w > 0 && (rest.mid(w).contains(QLatin1Char('w')) || rest.mid(w).contains(QLatin1Char('W'))))
        return tr2(QStringLiteral("w只能出现一次"), QStringLiteral("w can only appear once "));
    const int p = laterFirstPosition(text, QLatin1Char('p'), QLatin1Char('P'));
    const int v = laterFirstPosition(text, QLatin1Char('w'), QLatin1Char('W'));
    if (p > 0 && (v == 0 || p < v)) return tr2(QStringLiteral("p只能出现在w之后"), QStringLiteral("p can only be behind w"));
    return QString();
}

QString addRecipientRefusal(int recipientCount, const QString& number, bool phonebookLoaded) {
    if (recipientCount >= kMaxRecipients) return tooManyRecipients();
    if (number.isEmpty()) return phonebookLoaded ? QString() : uploadPhonebookFirst();
    if (number.size() > kMaxNumberLength) return numberTooLong();
    for (QChar c : number)
        if (!QStringLiteral("0123456789*#+WPwp").contains(c)) return badNumber();
    return QString();
}

bool libraryAcceptsNumber(const QString& number) {
    if (number.isEmpty()) return false;
    for (QChar c : number)
        if (!QStringLiteral("0123456789+").contains(c)) return false;
    return true;
}

QString fittedText(const QString& text, bool editable) { return editable ? text.left(kMaxTextLength) : text; }

}  // namespace corvane::compose
