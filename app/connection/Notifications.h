// Notifications.h - the texts the link library sets on the notification box, and the order in
// which the dispatcher tries them.
#pragma once

#include <QString>
#include <QStringList>

namespace corvane::notify {

// Recognised by prefix before anything else.
inline const QString ConnectOk = QStringLiteral("W_CONNECTOK");
inline const QString Disconnect = QStringLiteral("W_DISCONNECT");
// Picture-slot rows, recognised by prefix.
inline const QString SlotPrefix = QStringLiteral("WT_");
// The free-space answer, recognised by prefix in the tail.
inline const QString FreeSize = QStringLiteral("WT_FREE_SIZE");

inline const QString CountOk = QStringLiteral("W_CountOK");
inline const QString Count = QStringLiteral("W_Count");
inline const QString Error = QStringLiteral("W_ERROR");
inline const QString SendSmsFail = QStringLiteral("W_SENDSMS_FAIL");
inline const QString GetDirList = QStringLiteral("W_CMD_GET_DIR_LIST");
inline const QString MoreCmds = QStringLiteral("W_MORE_CMDS");
inline const QString ResearchMobile = QStringLiteral("W_RESERCH_MOBILE");
inline const QString FoundMobile = QStringLiteral("W_FOUND_MOBILE");
inline const QString NoFoundMobile = QStringLiteral("W_NO_FOUND_MOBILE");
inline const QString Syph = QStringLiteral("W_CMD_SYPH");
inline const QString DefaultProcess = QStringLiteral("W_DEFAULT_PROCESS");
inline const QString DownloadFile = QStringLiteral("W_CMD_DWLOAD_FILE");
inline const QString GetSimPhonebook = QStringLiteral("W_CMD_GET_SIM_PHONEBOOK");
inline const QString UploadFile = QStringLiteral("W_CMD_UPLOAD_FILE");
inline const QString NewSms = QStringLiteral("W_IS_A_NEW_SMS");
inline const QString GetSimSms = QStringLiteral("W_CMD_GET_SIM_SMS");
inline const QString SmsFailed = QStringLiteral("W_SMSFAILED");
inline const QString SendSms = QStringLiteral("W_CMD_SEND_SMS");
// A scan step; only the frame runs for it.
inline const QString ScanStep = QStringLiteral("W_0");

// The texts recognised by whole-text equality, in the order they are tried; the first equal
// one wins.
inline const QStringList& equalityOrder() {
    static const QStringList order{CountOk,       Count,          Error,      SendSmsFail,  GetDirList,
                                   MoreCmds,      ResearchMobile, FoundMobile, NoFoundMobile, Syph,
                                   DefaultProcess, DownloadFile,  GetSimPhonebook, UploadFile, NewSms,
                                   GetSimSms,     SmsFailed,      SendSms};
    return order;
}

// True for the texts that only say the link is alive: the heartbeat (and the empty text the
// dispatcher answers it with) and a scan step. They do not count as progress of an operation.
inline bool isHeartbeatNoise(const QString& text) {
    return text.isEmpty() || text.startsWith(ConnectOk) || text == ScanStep;
}

}  // namespace corvane::notify
