// LinkTexts.h - the messages and status texts of the connection, in both languages.
#pragma once

#include "shell/AppState.h"

namespace corvane::linktext {

// connectedBranch puts this in the status line on a heartbeat, but only while driveReady is set.
inline QString connected() { return tr2(QStringLiteral("手机与PC已连接"), QStringLiteral("Handset and PC connected already")); }
inline QString disconnected() { return tr2(QStringLiteral("PC与手机断开"), QStringLiteral("PC and handset disconnected")); }
// scanError picks this text when simReadPending is set at the moment of the error, and
// cannotConnect otherwise.
inline QString handsetBusy() {
    return tr2(QStringLiteral("手机忙，请稍后先按清除列表键，然后再试"),
               QStringLiteral("Handset is busy, please press empty list button first and try later."));
}
inline QString cannotConnect() {
    return tr2(QStringLiteral("未正常连接到手机，请稍后再试"), QStringLiteral("Can't connect with Handset\uFF0Cplease try later."));
}
// Reached only while a link session is active, since the step that shows it is registered with
// that condition.
inline QString notFound() {
    return tr2(QStringLiteral("没有找到手机，请检查是否正确连接"),
               QStringLiteral("Handset not found, please check whether connected correctly."));
}
// OK interrupts every running operation and unloads the other windows before the read starts;
// Cancel leaves both alone and drops the question.
inline QString newSmsQuestion() {
    return tr2(QStringLiteral("有新短信，是否中止当前操作，阅读新短信？"),
               QStringLiteral("Incoming SMS, stop current operation and read new SMS?"));
}
inline QString connecting() { return tr2(QStringLiteral("正在与手机连接中..."), QStringLiteral("Connecting to handset...")); }
inline QString modemInUse() {
    return tr2(QStringLiteral("手机正用作调制解调器拨号上网，请断开拨号网络连接后重试！"),
               QStringLiteral("Handset is being used as modem for dial-up networking, please disconnect dial-up "
                              "network connection and try again\uFF01"));
}
// A put that ended without being stored, on a handset that writes a put as it arrives.
inline QString handsetFileMayBeIncomplete(const QString& name) {
    // The name goes into both languages before tr2 receives them, so each text needs its own %1.
    return tr2(QStringLiteral("传送没有完成，手机上的文件%1可能不完整").arg(name),
               QStringLiteral("The transfer did not finish, the file %1 on the handset may be incomplete.").arg(name));
}
// Quitting while a transfer runs; file: the handset path of the file being written, when known.
inline QString quitDuringTransfer(const QString& doingChinese, const QString& doingEnglish, const QString& file = {}) {
    if (file.isEmpty())
        return tr2(QStringLiteral("正在%1，现在退出，手机上的文件可能不完整。是否退出？").arg(doingChinese),
                   QStringLiteral("The program is %1; if it quits now, the file on the handset may be left "
                                  "incomplete. Quit anyway?").arg(doingEnglish));
    // The two-argument arg fills %1 and %2 in one pass, so a percent sequence inside the path, as
    // in a%1.jpg, stays as it is; chained calls would search the inserted text again.
    return tr2(QStringLiteral("正在%1，现在退出，手机上的文件%2可能不完整。是否退出？").arg(doingChinese, file),
               QStringLiteral("The program is %1; if it quits now, the file %2 on the handset may be left "
                              "incomplete. Quit anyway?").arg(doingEnglish, file));
}
// The label a progress window starts with: ProgressModel loads it afresh after each close, and
// setLabel replaces it.
inline QString processing() { return tr2(QStringLiteral("正在进行中"), QStringLiteral("Processing...")); }

}  // namespace corvane::linktext
