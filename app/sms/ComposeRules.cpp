/*
 * Decides what the compose window takes as a number, a recipient and a text, and supplies its
 * messages in the current language. The functions keep no state: the caller passes in what its
 * boxes hold and acts on the answer. From numberWarning and addRecipientRefusal an empty string
 * means no objection, and other text is the message to show.
 */
#include "sms/ComposeRules.h"

#include "phonebook/RecordCodes.h"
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
QString textTooLong(int length) {
    return tr2(QStringLiteral("短信内容超过70个字（现有%1个字），请删减后再发送").arg(length),
               QStringLiteral("The SMS text is longer than 70 characters (it has %1); please shorten it before sending")
                   .arg(length));
}

QString numberWarning(const QString& typed) {
    const std::optional<TextPair> fault = numberPlacementFault(typed.left(kMaxNumberLength));
    return fault ? tr2(fault->chinese, fault->english) : QString();
}

// The limit is tested first, so with 12 recipients even an empty box, which would otherwise open
// the phonebook, is refused. Length comes before characters: 21 letters give numberTooLong(), not
// badNumber().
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

// A change that goes past the limit is dropped whole, not cut to fit: 65 characters plus a pasted
// 10 go back to the 65. From 90 characters, 89 stands and 91 goes back to 90.
QString acceptedText(const QString& before, const QString& after) {
    if (after.size() <= kMaxTextLength || after.size() <= before.size()) return after;
    return before;
}

}  // namespace corvane::compose
