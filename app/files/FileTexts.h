// FileTexts.h - the file pages' messages and progress texts, in both languages.
#pragma once

#include "shell/AppState.h"
#include "files/JavaIndex.h"
#include "shell/MessageBox.h"

#include <QStringList>

namespace corvane::filetext {

struct TextPair {
    QString chinese;
    QString english;
    QString text() const { return tr2(chinese, english); }
};

// A message box with the text of the current language.
inline MessageAnswer show(const TextPair& pair, MessageButtons buttons = MessageButtons::Ok) {
    return showMessage(pair.chinese, pair.english, buttons);
}

inline TextPair notConnected() { return {QStringLiteral("手机尚未与PC机相连"), QStringLiteral("Handset is not connected to PC yet")}; }
inline TextPair diskNotReady() { return {QStringLiteral("手机上的硬盘驱动器未准备好"), QStringLiteral("Disk in handset is not ready")}; }
inline TextPair noEffectiveItem() { return {QStringLiteral("没有选中有效项"), QStringLiteral("No effective item is selected")}; }
// Selected handset files whose names may not go into a command (isPlainFileName): nothing is
// sent for them, and they stay on the handset as they are.
inline TextPair namesNotSendable(const QStringList& names) {
    return {QStringLiteral("以下手机文件的文件名不能放入手机命令，未对其进行任何操作：\r\n") + names.join(QStringLiteral("\r\n")),
            QStringLiteral("These handset file names cannot be sent to the handset in a command; nothing was done with "
                           "them:\r\n") + names.join(QStringLiteral("\r\n"))};
}
inline TextPair overwriteQuestion() {
    return {QStringLiteral("是否覆盖同名文件？"), QStringLiteral("Whether overwrite files with the same name or not? ")};
}
inline TextPair uploadCompleted() { return {QStringLiteral("上传文件完成"), QStringLiteral("Upload file completed.")}; }
// A fetch that the library did not report as done: the PC keeps what it had.
inline TextPair uploadFailed() {
    return {QStringLiteral("上传文件失败，PC上的同名文件未被改动"),
            QStringLiteral("Upload file failed, the file on the PC was left unchanged.")};
}
inline TextPair deleteQuestion() {
    return {QStringLiteral("是否要进行删除操作？"), QStringLiteral("Whether conduct delete operation or not?")};
}
inline TextPair listEmptyCannotExport() {
    return {QStringLiteral("列表内容为空，无法导出"), QStringLiteral("List content is empty, can't export.")};
}
inline TextPair smsBoxEmpty() { return {QStringLiteral("短信信箱为空"), QStringLiteral("SMS box is empty")}; }
inline TextPair smsExported(const QString& base) {
    return {QStringLiteral("短信已经导出到:") + base + QStringLiteral(".in(out)"),
            QStringLiteral("SMS have been exported to:") + base + QStringLiteral(".in(out) successfully.")};
}
// An export file that could not be written completely; the writer leaves no partial file.
inline TextPair exportFailed() { return {QStringLiteral("导出失败"), QStringLiteral("Export failed.")}; }

// A folder listing that the handset refused or that was cut: the page's list is not known.
inline TextPair listUnread() {
    return {QStringLiteral("文件列表读取失败，手机中有哪些文件未知"),
            QStringLiteral("The file list could not be read, the files on the handset are not known.")};
}
inline TextPair readingPictures() {
    return {QStringLiteral("正在读取图片列表，请稍候..."), QStringLiteral("Reading picture list, please wait...")};
}
inline TextPair readingRingers() {
    return {QStringLiteral("正在读取铃声列表，请稍候..."), QStringLiteral("Reading ringer list, please wait...")};
}
inline TextPair readingPhotos() {
    return {QStringLiteral("正在读取照片列表，请稍候..."), QStringLiteral("Reading photo list, please wait...")};
}

// The Send command (ringtones and Java games).
inline TextPair linkLost() { return {QStringLiteral("PC与手机断开"), QStringLiteral("PC and handset disconnected")}; }
inline TextPair openFileTitle() { return {QStringLiteral("打开文件"), QStringLiteral("Open a file")}; }
inline TextPair supportedFormats() { return {QStringLiteral("支持格式"), QStringLiteral("Supported formats")}; }
inline TextPair fileMissing() { return {QStringLiteral("该文件不存在！"), QStringLiteral("Can't find the file!")}; }
inline TextPair storageFull() {
    return {QStringLiteral("手机的存储空间不足!"), QStringLiteral("Handset's storage space isn't enough!")};
}
inline TextPair ringtoneNamePrompt(const QString& name) {
    return {QStringLiteral("请输入将存入手机铃声名字：\r\n(不写名字将使用缺省名字)\r\n") + name,
            QStringLiteral("Please enter name of the ringtone to save to handset：\r\n(Use default name if no new file "
                           "name:)\r\n") + name};
}
// A typed ringtone name that is no plain file name, or holds ",".
inline TextPair invalidRingtoneName() {
    return {QStringLiteral("无效的文件名，请重新输入！"), QStringLiteral("Invalid file name, please enter it again!")};
}
inline TextPair overwriteOnHandset() {
    return {QStringLiteral("是否覆盖手机上的同名文件？"),
            QStringLiteral("Whether overwrite files with the same name on handset or not?")};
}
inline TextPair downloadingFile() { return {QStringLiteral("正在下载文件,请稍候"), QStringLiteral("Downloading file, please wait...")}; }
inline TextPair downloadCompleted() { return {QStringLiteral("下传文件完成"), QStringLiteral("Download file completed.")}; }
// A put without "W_CountOK": the handset did not take the file.
inline TextPair downloadFailed() {
    return {QStringLiteral("下传文件失败，手机未接收该文件"),
            QStringLiteral("Download file failed, the handset did not take the file.")};
}

inline TextPair javaFilter() { return {QStringLiteral("Java 文件 (*.jar)"), QStringLiteral("Java file (*.jar)")}; }
inline TextPair jadMissing(const QString& jadName) {
    return {QStringLiteral("未找到 ") + jadName + QStringLiteral(" 文件!"), QStringLiteral("Not find ") + jadName + u'!'};
}
inline TextPair jadCorrupt(const QString& baseName) {
    return {QStringLiteral("未找到 ") + baseName + QStringLiteral(".jad文件或该文件信息不足！"),
            QStringLiteral("Not find ") + baseName + QStringLiteral(".jad or file corrupted！")};
}
inline TextPair jarTooBig() {
    return {QStringLiteral("文件太大，不允许下载到手机上!"),
            QStringLiteral("File is too big, it is not allowed to dowload on handset!")};
}
inline TextPair gameExists(const QString& game) {
    return {QStringLiteral("手机中已有 ") + game + QStringLiteral(" 文件，是否要继续下载该文件？"),
            game + QStringLiteral(" already exists in handset, continue？")};
}
inline TextPair renameGame() { return {QStringLiteral("请重新命名Java文件："), QStringLiteral("Please rename the file：")}; }
// The game list's fields are separated by commas: a name in it cannot hold one.
inline TextPair commaInGameName(const QString& name) {
    return {QStringLiteral("Java游戏列表用逗号分隔各项，游戏名和Java文件名中不能有逗号：") + name,
            QStringLiteral("The Java game list separates its fields with commas; a game or package name cannot hold "
                           "one: ") + name};
}
inline TextPair invalidGameName() {
    return {QStringLiteral("无效的文件名，请重新命名Java文件！"), QStringLiteral("Invalid file name, please rename the file！")};
}
inline TextPair downloadingGame() {
    return {QStringLiteral("正在下载Java文件,请稍候"), QStringLiteral("Downloading file, please wait...")};
}
inline TextPair deletingGame() {
    return {QStringLiteral("正在删除Java文件,请稍候"), QStringLiteral("Deleting file, please wait... ")};
}
inline TextPair gameDownloaded() { return {QStringLiteral("下载成功！"), QStringLiteral("Download successfully！")}; }
inline TextPair gameDeleted() { return {QStringLiteral("删除成功！"), QStringLiteral("Delete successfully!")}; }
// The index fetch failed: add and delete wait until the page has been read again.
inline TextPair gameIndexUnread() {
    return {QStringLiteral("Java游戏列表读取失败，请重新打开Java页面"),
            QStringLiteral("The Java game list could not be read, please open the Java page again.")};
}
// The package did not reach the handset; its index was not touched.
inline TextPair gameDownloadFailed() {
    return {QStringLiteral("下载失败，手机中的游戏列表未改变"),
            QStringLiteral("Download failed, the game list in the handset was not changed.")};
}
// The new index did not reach the handset; the old one was put back.
inline TextPair gameDeleteFailed() {
    return {QStringLiteral("删除失败，手机中的游戏列表未改变"),
            QStringLiteral("Delete failed, the game list in the handset was not changed.")};
}
// The new index did not reach the handset, nor could the old one be put back.
inline TextPair gameIndexWriteFailed() {
    return {QStringLiteral("游戏列表写入手机失败，请重新打开Java页面"),
            QStringLiteral("Writing the game list to the handset failed, please open the Java page again.")};
}
// A put, fetch or delete with the handset still runs: a second one would take its answers.
inline TextPair transferRunning() {
    return {QStringLiteral("手机正在传送文件，请等当前操作结束后再试"),
            QStringLiteral("A transfer with the handset is still running, please try again when it has ended.")};
}
// The handset answered a file delete with an error: the row comes back.
inline TextPair fileDeleteFailed() {
    return {QStringLiteral("删除失败，手机中的文件没有删除"), QStringLiteral("Delete failed, the file is still on the handset.")};
}
// Names of the game index's lines and packages in a message.
inline QString listed(const QStringList& items) { return items.join(QStringLiteral("; ")); }
// Dropped lines as text; a line of which nothing can be shown by its position.
inline TextPair listed(const QList<DroppedLine>& lines) {
    QStringList chinese, english;
    for (const DroppedLine& line : lines) {
        chinese << (line.text.isEmpty() ? QStringLiteral("第%1行").arg(line.number) : line.text);
        english << (line.text.isEmpty() ? QStringLiteral("line %1").arg(line.number) : line.text);
    }
    return {listed(chinese), listed(english)};
}
// The game index is to be rebuilt from its intact lines and the program's copy: asked first.
inline TextPair gameIndexRepairQuestion(const QList<DroppedLine>& dropped, const QStringList& fromCopy) {
    TextPair pair{QStringLiteral("手机中的Java游戏列表不完整。是否用其完好的行和程序保存的副本修复，并写回手机？"),
                  QStringLiteral("The Java game list in the handset is incomplete. Repair it from its intact lines "
                                 "and the copy the program keeps, and write it back to the handset?")};
    if (!dropped.isEmpty()) {
        pair.chinese += QStringLiteral("\r\n去掉的行：") + listed(dropped).chinese;
        pair.english += QStringLiteral("\r\nLines dropped: ") + listed(dropped).english;
    }
    if (!fromCopy.isEmpty()) {
        pair.chinese += QStringLiteral("\r\n从副本恢复的游戏：") + listed(fromCopy);
        pair.english += QStringLiteral("\r\nGames taken from the copy: ") + listed(fromCopy);
    }
    return pair;
}
// The game index was rebuilt and put back. fromCopy: the games whose line came from the
// program's copy; replaced: the damaged lines those lines took the place of; dropped: the
// damaged lines left out without a line in their place.
inline TextPair gameIndexRepaired(const QList<DroppedLine>& dropped, const QStringList& fromCopy = {},
                                  const QList<DroppedLine>& replaced = {}) {
    TextPair pair = fromCopy.isEmpty()
                        ? TextPair{QStringLiteral("手机中的Java游戏列表不完整，已按手机中的文件修复。"),
                                   QStringLiteral("The Java game list in the handset was incomplete and has been "
                                                  "repaired from the files the handset holds.")}
                        : TextPair{QStringLiteral("手机中的Java游戏列表不完整，已按手机中的文件和程序保存的副本修复。"),
                                   QStringLiteral("The Java game list in the handset was incomplete and has been "
                                                  "repaired from the files the handset holds and the copy the "
                                                  "program keeps.")};
    if (!fromCopy.isEmpty()) {
        pair.chinese += QStringLiteral("\r\n从副本恢复的游戏：") + listed(fromCopy);
        pair.english += QStringLiteral("\r\nGames taken from the copy: ") + listed(fromCopy);
    }
    if (!replaced.isEmpty()) {
        pair.chinese += QStringLiteral("\r\n由副本中的行替换的损坏行：") + listed(replaced).chinese;
        pair.english += QStringLiteral("\r\nDamaged lines replaced by the copy's line: ") + listed(replaced).english;
    }
    if (!dropped.isEmpty()) {
        pair.chinese += QStringLiteral("\r\n去掉的损坏行：") + listed(dropped).chinese;
        pair.english += QStringLiteral("\r\nDamaged lines dropped: ") + listed(dropped).english;
    }
    return pair;
}
// The user chose not to repair the game index: it stays as it is, and no game can be added or
// deleted until it has been repaired.
inline TextPair gameIndexNotRepaired() {
    return {QStringLiteral("手机中的Java游戏列表未修复，修复前不能下载或删除游戏。重新打开Java页面可以修复。"),
            QStringLiteral("The Java game list in the handset was not repaired; no game can be added or deleted "
                           "until it is. Open the Java page again to repair it.")};
}
// Damaged lines left out of the list when the folder could not be read to repair the index.
inline TextPair gameIndexLinesDropped(const QList<DroppedLine>& dropped) {
    return {QStringLiteral("Java游戏列表中有损坏的行，未列出：") + listed(dropped).chinese,
            QStringLiteral("The Java game list holds damaged lines, not listed: ") + listed(dropped).english};
}
// Packages in java_dl that neither the index nor its copy names: not listed, not indexed.
inline TextPair packagesNotListed(const QStringList& packages) {
    return {QStringLiteral("手机中有游戏列表里没有的游戏包，未列出：") + listed(packages),
            QStringLiteral("Packages on the handset that no game list names, not listed: ") + listed(packages)};
}
// Packages of adds whose put did not finish, removed by the check.
inline TextPair unfinishedPackagesRemoved(const QStringList& packages) {
    return {QStringLiteral("下载未完成的游戏包已从手机删除：") + listed(packages),
            QStringLiteral("Packages whose download did not finish were removed from the handset: ") + listed(packages)};
}
// Packages a cut add left, removed once the user agrees to the repair.
inline TextPair unfinishedPackagesToRemove(const QStringList& packages) {
    return {QStringLiteral("并删除下载未完成的游戏包：") + listed(packages),
            QStringLiteral("And remove the packages whose download did not finish: ") + listed(packages)};
}
// Packages of adds whose put did not finish that could not be removed: not listed.
inline TextPair unfinishedPackagesLeft(const QStringList& packages) {
    return {QStringLiteral("下载未完成的游戏包未能删除，手机上的这些文件可能不完整，未列出：") + listed(packages),
            QStringLiteral("Packages whose download did not finish could not be removed; these files on the handset "
                           "may be incomplete, not listed: ") + listed(packages)};
}
// An add that did not finish left (a part of) its package on the handset.
inline TextPair unfinishedPackageLeft(const QString& jar) {
    return {QStringLiteral("游戏包%1可能不完整地留在手机上，下次连接时将被删除").arg(jar),
            QStringLiteral("The package %1 may be left incomplete on the handset; it is removed at the next connect.")
                .arg(jar)};
}
// An add whose package reached the handset whole but whose game list was not written.
inline TextPair wholePackageLeft(const QString& jar) {
    return {QStringLiteral("游戏包%1已完整存入手机，但游戏列表中没有它，未列出").arg(jar),
            QStringLiteral("The package %1 is on the handset whole, but the game list does not name it; it is not "
                           "listed.")
                .arg(jar)};
}
inline TextPair withLine(TextPair pair, const TextPair& line) {
    pair.chinese += QStringLiteral("\r\n") + line.chinese;
    pair.english += QStringLiteral("\r\n") + line.english;
    return pair;
}
inline TextPair gameNameColumn() { return {QStringLiteral("Java名称"), QStringLiteral("File name")}; }
inline TextPair gameFileColumn() { return {QStringLiteral("Java文件"), QStringLiteral("Java file")}; }

}  // namespace corvane::filetext
