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
// Concerns the file's name alone; corruptFile() is the text for damaged content.
inline QString invalidName() {
    return tr2("无效的备份文件名，无法恢复信息！", "Invalid backup file name, can't restore info!");
}
inline QString corruptFile() {
    return tr2("备份文件已损坏，无法恢复信息!", "Backup file corrupt, cannot restore info!");
}
// A plain statement, since nothing is left to restore; kindsMissing() asks, because other kinds
// remain.
inline QString kindsMissingAll() {
    return tr2("备份文件中不存在指定的备份信息！", "Appointed backup info does not exist in backup file!");
}
// labels is put in as it comes, with no blank added after it in the English text:
// labelPhonebook()'s own closing blank is what gives "No PhoneBook in file".
inline QString kindsMissing(const QString& labels) {
    return tr2("文件中没有 " + labels + "的备份信息，是否继续恢复其它内容?",
               "No " + labels + "in file，continue to restore other infomation?");
}
inline QString labelWallpaper() { return tr2("墙纸", "Wallpaper"); }
inline QString labelRinger() { return tr2("铃声", "Ringer"); }
// The closing blank belongs to the label, as kindsMissing() joins it directly to the words that
// follow; trimming it would run them together.
inline QString labelSms() { return tr2("短消息 ", "Short message "); }
inline QString labelPhonebook() { return tr2("电话簿", "PhoneBook "); }

inline QString collecting() { return tr2("正在搜集手机中的备份信息...", "Collecting backup info, please wait..."); }
inline QString noBackupInfo() { return tr2("手机中没有可备份的信息！", "No info can be backupe!"); }
inline QString preparing() { return tr2("正在准备...", "Preparing..."); }
inline QString backuping() { return tr2("正在备份", "Backuping"); }
inline QString restoring() { return tr2("正在恢复", "Restoring"); }
inline QString checking() { return tr2("正在检查备份文件...", "Checking the backup file..."); }
inline QString deleting() { return tr2("正在删除手机中的文件...", "Deleting file in handset..."); }
inline QString backupCompleted() { return tr2("备份完成!", "Backup completed!"); }
// Carries its own request to restart the handset; the messages for a partly failed restore append
// restartHandset() instead.
inline QString restoreCompleted() {
    return tr2("恢复完成!请先关闭手机，然后重新开机，使恢复的信息生效！",
               "Restore completed! Please turn off your handset first, and turn it on again to make the "
               "restored info take effect!");
}

// Names of handset files in a message: the first ten, then how many more.
inline QString nameList(const QStringList& paths) {
    constexpr int kShown = 10;
    // mid() takes what there is when the list is shorter than ten, and an empty list gives an
    // empty text, so callers decide whether a heading is wanted at all.
    QString list = paths.mid(0, kShown).join(QStringLiteral("\r\n"));
    // Exactly ten names get no extra line; twelve give ten names and then "... and 2 more".
    if (paths.size() > kShown) {
        const QString more = QString::number(paths.size() - kShown);
        list += QStringLiteral("\r\n") + tr2("……另有 " + more + " 个文件", "... and " + more + " more");
    }
    return list;
}

// Failures that the backup and restore report instead of a false success.
inline QString backupFetchFailed(const QString& path) {
    // The text promises that no file was written, so it fits only a backup whose unfinished file
    // never took the place of the chosen one.
    return tr2("备份失败：无法从手机读取 " + path + "。没有写出备份文件，同名的原有文件保持不变。",
               "Backup failed: " + path + " could not be read from the handset. No backup file was written; "
               "an older file of that name was left as it was.");
}
inline QString backupWriteFailed(const QString& file) {
    return tr2("备份失败：无法写入备份文件 " + file + "。同名的原有文件保持不变。",
               "Backup failed: the backup file " + file + " cannot be written. An older file of that name was "
               "left as it was.");
}
// Handset files whose names the link cannot carry (outside GBK) or a restore could not write.
inline QString backupLeftOut(const QStringList& paths) {
    // The list is joined after tr2, so it is built once for both languages. An empty list would
    // leave the heading standing alone; call this only with names to show.
    return tr2("以下手机文件的文件名无法经数据线传送，未备份：\r\n",
               "These handset files were not backed up, as their names cannot be carried over the link:\r\n") +
           nameList(paths);
}
// True only during the folder walk, before the first put: from then on "nothing was changed" could
// no longer be said.
inline QString restoreListFailed(const QString& folder) {
    return tr2("恢复已停止：无法读取手机文件夹 " + folder + "，手机中的文件未作任何改动。",
               "Restore stopped: the handset folder " + folder + " could not be read; nothing on the "
               "handset was changed.");
}
inline QString restartHandset() {
    return tr2("请先关闭手机，然后重新开机，使恢复的信息生效！",
               "Please turn off your handset first, and turn it on again to make the restored info take effect!");
}
// Deletions begin only once every put has succeeded, which is why one failed put is enough to say
// that no file was deleted. The named files may be partial because a put replaces the handset's
// file.
inline QString restoreNotAllWritten(const QStringList& paths) {
    return tr2("恢复结束，但以下文件未能完整写入手机，手机中的这些文件可能只写入了一部分：\r\n" + nameList(paths) +
                   "\r\n备份中没有的手机文件都没有删除。\r\n",
               "Restore finished, but these files could not be written whole to the handset; the handset may "
               "hold them in part:\r\n" + nameList(paths) + "\r\nNo file was deleted from the handset.\r\n") +
           restartHandset();
}
// The counterpart of restoreNotAllWritten(): it states that all puts succeeded, so it must not be
// used while any put has failed.
inline QString restoreNotAllDeleted(const QStringList& paths) {
    return tr2("备份中的文件都已写入手机，但以下不在备份中的文件未能从手机删除：\r\n" + nameList(paths) + "\r\n",
               "Every file of the backup was written to the handset, but these files that are not in the "
               "backup could not be deleted from it:\r\n" + nameList(paths) + "\r\n") +
           restartHandset();
}
// For paths judged StoredPathUse::NotSendable: the folder is being restored, but the name may not
// go into a command. Foreign folders have restoreNotThisHandset().
inline QString restorePassedOver(const QStringList& paths) {
    return tr2("以下文件名不能写入手机，已跳过：\r\n", "These file names cannot be written to the handset and "
               "were passed over:\r\n") + nameList(paths);
}
// Records of a backup of another handset model (or of a path that climbs out of its folder):
// this handset has no such folder.
inline QString restoreNotThisHandset(const QStringList& paths) {
    return tr2("以下文件所在的文件夹不是本手机的文件夹，未恢复，已跳过：\r\n",
               "These files are in folders this handset does not have; they were passed over:\r\n") +
           nameList(paths);
}
// Ends without a line break, so that it can close a message; restoreCutWhileDeleting() adds the
// break itself when more text follows.
inline QString restoreRemoved(const QStringList& paths) {
    return tr2("以下手机文件不在备份中，已从手机删除：\r\n", "These handset files, which the backup does not hold, "
               "were deleted from the handset:\r\n") + nameList(paths);
}
// Files of the restored folders, not in the backup, that were not removed: a command naming
// them could do something else or reach another folder.
inline QString restoreLeftUnsent(const QStringList& paths) {
    // Here no removal was ever requested, unlike restoreNotAllDeleted(), where the deletion was
    // wanted but did not succeed.
    return tr2("以下手机文件不在备份中，但其文件名不能放入手机命令，未删除，仍在手机中：\r\n",
               "These handset files, which the backup does not hold, were left on it: their names cannot "
               "be sent to the handset in a command:\r\n") + nameList(paths);
}
// The check before the restore does not cover this case: records are copied from the file again
// later, and it can change in between. The text does not say how much had been written by then.
inline QString restoreSourceChanged(const QString& file) {
    return tr2("恢复已停止：备份文件 " + file + " 在恢复过程中被改动或无法读取。",
               "Restore stopped: the backup file " + file + " was changed, or could no longer be read, while it "
               "was being restored.");
}
// The question before a restore from a file that carries no seal.
inline QString unsealedQuestion() {
    // A missing seal proves no damage, so the user gets a choice here, where corruptFile()
    // refuses.
    return tr2("该备份文件没有校验封记，无法确认其内容完好无损。仍要用它恢复手机中的文件吗？",
               "This backup file carries no seal, so its content cannot be verified. Restore the handset from "
               "it anyway?");
}
// What a restore cut short had done.
inline QString restoreCutBeforeWriting() {
    // For a restore cut short before any put has begun; once one has, restoreCutWhileWriting()
    // applies, as the handset may already hold part of a file.
    return tr2("手机中的文件未作任何改动。", "Nothing on the handset was changed.");
}
// begun: files whose put had begun and did not end well (a handset that writes a file as it
// comes may hold them in part); notBegun: files whose put never began.
inline QString restoreCutWhileWriting(int written, int total, const QStringList& begun, const QStringList& notBegun) {
    // The counts read the same in both languages and are built once: 3 of 10 files give "3 / 10".
    const QString counts = QString::number(written) + " / " + QString::number(total);
    QString text = tr2("已写入手机的文件：" + counts + "。", "Files written to the handset: " + counts + ".");
    // Each section appears only with names to show, so no heading stands over an empty list. The
    // two lists must stay apart: a begun file may be damaged on the handset, while one not begun
    // still has its old content.
    if (!begun.isEmpty()) {
        text += tr2("以下文件未写完，手机中的这些文件可能只写入了一部分：\r\n",
                    " Not written whole (the handset may hold them in part):\r\n") + nameList(begun) + "\r\n";
    }
    if (!notBegun.isEmpty()) {
        text += tr2("以下文件未写入（手机保留了原有的文件）：\r\n", " Not written (the handset keeps its own copies):\r\n") +
                nameList(notBegun) + "\r\n";
    }
    // Holds for every cut in the writing stage, since deletions wait for the last successful put.
    return text + tr2("没有删除任何手机文件。", "No file was deleted from the handset.");
}
// For the deleting stage only, because its first sentence says that every put succeeded. removed
// may be empty and is then left out; notDeleted is listed without a test and must hold at least
// one name.
inline QString restoreCutWhileDeleting(const QStringList& removed, const QStringList& notDeleted) {
    QString text = tr2("备份中的文件都已写入手机。", "Every file of the backup was written to the handset.");
    if (!removed.isEmpty()) text += QStringLiteral(" ") + restoreRemoved(removed) + QStringLiteral("\r\n");
    return text + tr2("以下不在备份中的文件仍在手机中：\r\n", " These files that are not in the backup are still on "
                      "it:\r\n") + nameList(notDeleted);
}

// The dialog's own messages.
inline QString selectBackupContent() { return tr2("请选择要备份的内容！", "Please select content to backup!"); }
inline QString selectRestoreContent() { return tr2("请选择要恢复的内容！", "Please select content to restore!"); }
inline QString selectSavePath() {
    return tr2("请选择备份文件的保存路径！", "Please select save path for backup file!");
}
// Agreeing does not give up the old file at once: a backup that is cut off or fails leaves it as
// it was.
inline QString overwriteQuestion() {
    return tr2("该文件已经存在，是否覆盖已有文件？", "This file already exists, do you overwrite the existing file?");
}

}  // namespace corvane::baktext
