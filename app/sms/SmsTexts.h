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

}  // namespace corvane::smstext
