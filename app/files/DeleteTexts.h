// DeleteTexts.h - what the delete command says about the handset's answer to a contact or
// message delete, in both languages.
#pragma once

#include "files/FileTexts.h"

namespace corvane::filetext {

inline TextPair deleteRefused() {
    return {QStringLiteral("手机没有删除该条目，该条目仍保留在列表中"),
            QStringLiteral("The handset did not delete the entry; it stays in the list")};
}
inline TextPair deleteUnanswered() {
    return {QStringLiteral("手机没有回答删除请求，该条目仍保留在列表中，下次打开此页时将重新读取"),
            QStringLiteral("The handset did not answer the delete; the entry stays in the list and the page "
                           "reads the handset again when next shown")};
}
inline TextPair deleteStillWaiting() {
    return {QStringLiteral("上一个删除请求还在等待手机回答，请稍候"),
            QStringLiteral("The last delete is still waiting for the handset's answer, please wait")};
}

}  // namespace corvane::filetext
