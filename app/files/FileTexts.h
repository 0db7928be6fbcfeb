// FileTexts.h - the file pages' messages and progress texts, in both languages.
#pragma once

#include "shell/AppState.h"
#include "shell/MessageBox.h"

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

inline TextPair readingPictures() {
    return {QStringLiteral("正在读取图片列表，请稍候..."), QStringLiteral("Reading picture list, please wait...")};
}
inline TextPair readingRingers() {
    return {QStringLiteral("正在读取铃声列表，请稍候..."), QStringLiteral("Reading ringer list, please wait...")};
}
inline TextPair readingPhotos() {
    return {QStringLiteral("正在读取照片列表，请稍候..."), QStringLiteral("Reading photo list, please wait...")};
}

}  // namespace corvane::filetext
