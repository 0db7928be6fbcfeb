// PictureTexts.h - the picture editor's and the picture download's texts, in both languages.
#pragma once

#include "shell/AppState.h"

namespace corvane::picturetext {

// The GIF road reports this only after the name prompt; the other roads test the link before the
// prompt and again once the file is prepared.
inline QString noLink() { return tr2(QStringLiteral("PC与手机断开"), QStringLiteral("PC and handset disconnected")); }
inline QString notFound() { return tr2(QStringLiteral("该文件不存在！"), QStringLiteral("Can't find the file!")); }
inline QString openTitle() { return tr2(QStringLiteral("打开文件"), QStringLiteral("Open a file")); }
inline QString openFilter() {
    // The patterns stand outside the translated part, so both languages offer the same files. Qt's
    // file dialogs read the patterns from inside the parentheses.
    return tr2(QStringLiteral("所有支持的格式"), QStringLiteral("All supported formats")) +
           QStringLiteral(" (*.bmp *.jpg *.jpeg *.jpe *.gif)");
}
inline QString caption() { return tr2(QStringLiteral("图片预览"), QStringLiteral("Picture preview")); }
inline QString fullPicture() { return tr2(QStringLiteral("全图下传"), QStringLiteral("Full picture download")); }
inline QString namePrompt() {
    return tr2(QStringLiteral("请输入将存入手机的该图片的名字："),
               QStringLiteral("Please enter name of the picture to save to handset："));
}
// Shown under namePrompt, with the default name, the chosen file's own in lower case, on the line
// below.
inline QString nameHint() {
    return tr2(QStringLiteral("(不写名字将使用缺省名字)"), QStringLiteral("(Use default name if no new file name:)"));
}
inline QString nothingCut() {
    return tr2(QStringLiteral("请先截取要下载的图片"), QStringLiteral("Please intercept picture to download first."));
}
inline QString noPicture() {
    return tr2(QStringLiteral("还没有选择需要下载的文件"), QStringLiteral("File to download hasn't been selected yet."));
}
// Cancel here does not abandon the send: askName goes back to the name prompt.
inline QString overwrite() {
    return tr2(QStringLiteral("是否覆盖手机上的同名文件？"),
               QStringLiteral("Whether overwrite files with the same name on handset or not?"));
}
// Shown when the file is larger than the free space; an exact fit passes.
inline QString noSpace() {
    return tr2(QStringLiteral("手机的存储空间不足!"), QStringLiteral("Handset's storage space isn't enough!"));
}
// The full road has no such limit; on the others a file of exactly 1048576 bytes still passes.
inline QString tooBig() {
    return tr2(QStringLiteral("文件太大，不允许下载到手机上!"),
               QStringLiteral("File is too big, it is not allowed to dowload on handset!"));
}
inline QString sending() {
    return tr2(QStringLiteral("正在下传图片到手机..."), QStringLiteral("Downloading picture to handset..."));
}
inline QString completed() { return tr2(QStringLiteral("下传文件完成"), QStringLiteral("Download file completed.")); }

// The program's own texts for what the handset's tools left unsaid.
inline QString unreadable() {
    return tr2(QStringLiteral("无法读取该图片文件，文件可能已损坏！"),
               QStringLiteral("Can't read the picture file, it may be damaged!"));
}
// "Nothing was sent" holds because sendPicture prepares the file before it changes the row, the
// free space or the link's queue.
inline QString prepareFailed() {
    return tr2(QStringLiteral("无法准备要下传的图片，没有发送任何文件！"),
               QStringLiteral("Can't prepare the picture to download, nothing was sent!"));
}
// A name that is not empty but not plain gets a different message first, so this one is left for
// an empty name or a handset path that is too long.
inline QString badName() {
    return tr2(QStringLiteral("文件名无效或太长，请重新输入！"),
               QStringLiteral("The file name is invalid or too long, please enter another one!"));
}
// endPut uses this only when the put cannot have left a part of the file behind; otherwise the
// text would be untrue, and another message says the file may be incomplete.
inline QString sendFailed() {
    return tr2(QStringLiteral("图片下传失败，手机上的图片没有改变！"),
               QStringLiteral("Picture download failed, the handset's pictures are unchanged!"));
}

}  // namespace corvane::picturetext
