// PictureNaming.h - the rules that name a picture on the handset and pick the list row that
// will show it, without widgets.
//
// Extensions are the text after the last "." of the last path component, lower-cased, with
// "jpeg" and "jpe" taken as "jpg". The edited picture is sent as a BMP (temp.bmp itself) when
// its name ends in ".bmp" and as a JPEG otherwise; a name that ends in neither gets the kind of
// the chosen file appended, or, when it ends in the extension of another picture format
// (".png", ".gif", ...), that extension replaced: a name never carries two. The full picture
// and a GIF are sent unchanged, so their names end in the chosen file's own extension; a full
// picture that is neither a BMP nor a JPEG (a file of another format typed into the open
// dialog) is sent as a JPEG of the whole picture, under a name ending in ".jpg".
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corvane {

// A path component's extension as above ("" when it has none).
QString pictureExtension(const QString& pathOrName);
// The last component of a PC path.
QString pictureFileName(const QString& path);
// A GIF is told by the extension at the end of the file name.
bool isGifPicture(const QString& path);

// The name of the edited picture on the handset and how it is encoded ("jpg" or "bmp").
struct EditedName {
    QString name;
    QString key;
};
// typed: the name from the prompt, or the chosen file's name when nothing was typed.
EditedName editedPictureName(const QString& typed, const QString& sourcePath);
// The full picture keeps its bytes, so its name ends in the chosen file's own extension;
// converted (fullPictureConverted), it ends in ".jpg".
QString fullPictureName(const QString& typed, const QString& sourcePath);
// True when the full picture is not sent as it is but encoded as a JPEG first: the chosen
// file is neither a BMP nor a JPEG.
bool fullPictureConverted(const QString& sourcePath);
// A GIF's name: the file's own when nothing was typed, else the typed one ending in ".gif".
QString gifPictureName(const QString& typed, const QString& sourcePath);

// Handset paths the link library accepts: at most this many UTF-8 bytes.
inline constexpr int kMaxHandsetPathBytes = 131;
// The picture's path on the handset, and whether it is one the library accepts.
QString handsetPicturePath(const QString& handsetRoot, const QString& name);
bool handsetPathFits(const QString& path);

// One row of the pictures list as the row search sees it.
struct PictureRowInfo {
    QString name;
    bool used = false;  // sub-item 1 is CapUsed
};

// Where a new picture goes: an existing row of the same name (after the overwrite question),
// else a free row, else a new row at the end. Rows count from 1.
struct RowChoice {
    int row = 0;             // 0: append a row
    bool sameName = false;   // the row holds a file of this name: ask before overwriting
};
// Free row of the edited and full roads: not used, and no row is named "Pic<i>.jpg" (the
// handset's own name for slot i). GIF road: any unused row.
RowChoice choosePictureRow(const std::vector<PictureRowInfo>& rows, const QString& name, bool gifRoad);

// The largest file the edited and GIF roads send.
inline constexpr int64_t kMaxPictureSendBytes = 1048576;

}  // namespace corvane
