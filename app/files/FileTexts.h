// FileTexts.h - the file pages' messages, progress texts and toolbar tips, in both languages.
#pragma once

#include "shell/AppState.h"

namespace corvane::filetext {

inline QString notConnected() { return tr2(QStringLiteral("手机尚未与PC机相连"), QStringLiteral("Handset is not connected to PC yet")); }
inline QString diskNotReady() { return tr2(QStringLiteral("手机上的硬盘驱动器未准备好"), QStringLiteral("Disk in handset is not ready")); }
inline QString noEffectiveItem() { return tr2(QStringLiteral("没有选中有效项"), QStringLiteral("No effective item is selected")); }
inline QString overwriteQuestion() {
    return tr2(QStringLiteral("是否覆盖同名文件？"), QStringLiteral("Whether overwrite files with the same name or not? "));
}
inline QString uploadCompleted() { return tr2(QStringLiteral("上传文件完成"), QStringLiteral("Upload file completed.")); }
// A fetch that the library did not report as done: the PC keeps what it had.
inline QString uploadFailed() {
    return tr2(QStringLiteral("上传文件失败，PC上的同名文件未被改动"),
               QStringLiteral("Upload file failed, the file on the PC was left unchanged."));
}
inline QString deleteQuestion() { return tr2(QStringLiteral("是否要进行删除操作？"), QStringLiteral("Whether conduct delete operation or not?")); }
inline QString listEmptyCannotExport() {
    return tr2(QStringLiteral("列表内容为空，无法导出"), QStringLiteral("List content is empty, can't export."));
}
inline QString smsBoxEmpty() { return tr2(QStringLiteral("短信信箱为空"), QStringLiteral("SMS box is empty")); }
inline QString smsExported(const QString& base) {
    return tr2(QStringLiteral("短信已经导出到:") + base + QStringLiteral(".in(out)"),
               QStringLiteral("SMS have been exported to:") + base + QStringLiteral(".in(out) successfully."));
}
// An export file that could not be written completely; nothing half-written is left.
inline QString exportFailed() { return tr2(QStringLiteral("导出失败"), QStringLiteral("Export failed.")); }

inline QString readingPictures() {
    return tr2(QStringLiteral("正在读取图片列表，请稍候..."), QStringLiteral("Reading picture list, please wait..."));
}
inline QString readingRingers() {
    return tr2(QStringLiteral("正在读取铃声列表，请稍候..."), QStringLiteral("Reading ringer list, please wait..."));
}
inline QString readingPhotos() {
    return tr2(QStringLiteral("正在读取照片列表，请稍候..."), QStringLiteral("Reading photo list, please wait..."));
}

}  // namespace corvane::filetext
