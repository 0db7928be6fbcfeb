// BackupTexts.h - the messages of backup and restore, each a Chinese/English pair.
#pragma once

#include "shell/AppState.h"

#include <QStringList>

namespace corvane::baktext {

inline QString notConnected() { return tr2("手机尚未与PC机相连", "Handset is not connected to PC yet"); }
inline QString backupQuestion() {
    return tr2(QStringLiteral("提示：该功能只能备份保存在手机中的信息，不能备份保存在SIM卡中的信息！\r\n"
                              "如果要将SIM卡中的信息一起备份，请先将SIM卡中的信息转存到手机中，然后再进行备份。是否继续？"),
               QStringLiteral("Prompt: This function can only backup info saved in handset, and can't backup info "
                              "saved in SIM card, continue ？"));
}
inline QString restoreQuestion() {
    return tr2("恢复手机文件将覆盖手机中的现有文件，是否继续？",
               "Restoring file in handset will overwrite existing file in handset, continue?");
}
inline QString findOtherFile() {
    return tr2("该文件不存在，是否查找其他文件？", "This file doesn't exit, do you want to find other files?");
}
inline QString invalidName() {
    return tr2("无效的备份文件名，无法恢复信息！", "Invalid backup file name, can't restore info!");
}
inline QString corruptFile() {
    return tr2("备份文件已损坏，无法恢复信息!", "Backup file corrupt, cannot restore info!");
}
inline QString kindsMissingAll() {
    return tr2("备份文件中不存在指定的备份信息！", "Appointed backup info does not exist in backup file!");
}
inline QString kindsMissing(const QString& labels) {
    return tr2("文件中没有 " + labels + "的备份信息，是否继续恢复其它内容?",
               "No " + labels + "in file，continue to restore other infomation?");
}
inline QString labelWallpaper() { return tr2("墙纸", "Wallpaper"); }
inline QString labelRinger() { return tr2("铃声", "Ringer"); }
inline QString labelSms() { return tr2("短消息 ", "Short message "); }
inline QString labelPhonebook() { return tr2("电话簿", "PhoneBook "); }

inline QString collecting() { return tr2("正在搜集手机中的备份信息...", "Collecting backup info, please wait..."); }
inline QString noBackupInfo() { return tr2("手机中没有可备份的信息！", "No info can be backupe!"); }
inline QString preparing() { return tr2("正在准备...", "Preparing..."); }
inline QString backuping() { return tr2("正在备份", "Backuping"); }
inline QString restoring() { return tr2("正在恢复", "Restoring"); }
inline QString deleting() { return tr2("正在删除手机中的文件...", "Deleting file in handset..."); }
inline QString backupCompleted() { return tr2("备份完成!", "Backup completed!"); }
inline QString restoreCompleted() {
    return tr2("恢复完成!请先关闭手机，然后重新开机，使恢复的信息生效！",
               "Restore completed! Please turn off your handset first, and turn it on again to make the "
               "restored info take effect!");
}

// Failures that the backup and restore report instead of a false success.
inline QString backupFetchFailed(const QString& path) {
    return tr2("备份失败：无法从手机读取 " + path + "。备份文件不完整，不能用于恢复。",
               "Backup failed: " + path + " could not be read from the handset. The backup file is "
               "incomplete and cannot be restored.");
}
inline QString backupWriteFailed(const QString& file) {
    return tr2("备份失败：无法写入备份文件 " + file + "。", "Backup failed: the backup file " + file +
               " cannot be written.");
}
inline QString restoreListFailed(const QString& folder) {
    return tr2("恢复已停止：无法读取手机文件夹 " + folder + "，手机中的文件未作任何改动。",
               "Restore stopped: the handset folder " + folder + " could not be read; nothing on the "
               "handset was changed.");
}
inline QString restorePartlyFailed(const QStringList& paths) {
    const QString list = paths.join(QStringLiteral("\r\n"));
    return tr2("恢复结束，但以下文件未能写入手机：\r\n" + list + "\r\n请先关闭手机，然后重新开机，使恢复的信息生效！",
               "Restore finished, but these files could not be written to the handset:\r\n" + list +
               "\r\nPlease turn off your handset first, and turn it on again to make the restored info take effect!");
}

// The dialog's own messages.
inline QString selectBackupContent() { return tr2("请选择要备份的内容！", "Please select content to backup!"); }
inline QString selectRestoreContent() { return tr2("请选择要恢复的内容！", "Please select content to restore!"); }
inline QString selectSavePath() {
    return tr2("请选择备份文件的保存路径！", "Please select save path for backup file!");
}
inline QString overwriteQuestion() {
    return tr2("该文件已经存在，是否覆盖已有文件？", "This file already exists, do you overwrite the existing file?");
}

}  // namespace corvane::baktext
