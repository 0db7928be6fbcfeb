// SmsTexts.h - texts of the SMS page that the program adds to its own: each a Chinese and
// English pair, shown in the language the program runs in.
#pragma once

#include <QString>

namespace corvane::smstext {

// A message delivered to the PC could not be taken out of the file that keeps such messages.
inline QString keptMessageNotDeleted_zh() { return QStringLiteral("无法改写本地短信文件，该短信仍保留在列表中"); }
inline QString keptMessageNotDeleted_en() {
    return QStringLiteral("The file of the messages kept on the PC could not be written; the message stays in the list");
}

// A recipient whose message was handed over to the handset when the link was lost or no answer
// came: the handset may or may not have sent it. The outbox row's status, and the end message.
inline QString outcomeUnknown_zh() { return QStringLiteral("结果未知"); }
inline QString outcomeUnknown_en() { return QStringLiteral("Unknown"); }
inline QString sendUnknown_zh() { return QStringLiteral("无法确定短信是否已发出"); }
inline QString sendUnknown_en() { return QStringLiteral("Not known whether the SMS was sent"); }
// A character the handset's code page cannot carry: the text would reach the handset changed.
inline QString cannotSendChar_zh(const QString& ch) { return QStringLiteral("手机不能发送字符“%1”，请修改后再发送").arg(ch); }
inline QString cannotSendChar_en(const QString& ch) {
    return QStringLiteral("The handset cannot send the character \"%1\"; please change it before sending").arg(ch);
}
// Sending again a message whose outcome is unknown.
inline QString resendUnknown_zh() { return QStringLiteral("此短信可能已经发出，是否再次发送？"); }
inline QString resendUnknown_en() { return QStringLiteral("This SMS may already have been sent. Send it again?"); }

// A read of the messages with a part missing (the link lost, a fetch failed): the lists show
// what was read.
inline QString notReadInFull_zh() { return QStringLiteral("短信没有读全，列表只显示已读到的短信。请再读一次。"); }
inline QString notReadInFull_en() {
    return QStringLiteral("The messages were not read in full; the lists show only the messages read. Please read again.");
}

}  // namespace corvane::smstext
