/*
 * Vets file names before they go into handset commands and builds the handset and PC paths that
 * listing, fetch and delete use. It also scales the fetch progress bar.
 */
#include "files/FileNames.h"

#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include "ravhelm.h"

#include <QDir>

#include <algorithm>

namespace corvane {

bool isPlainFileName(const QString& name) {
    const QByteArray gbk = toGbk(name);
    // The library sees the name up to its first 0 byte: a name holding one is not the name sent.
    // A character GBK lacks is never put into a command.
    return !name.isEmpty() && !gbk.contains('\0') && gbkHolds(name) && IsSendableHandsetName(gbk.constData()) == 1;
}

QString pageFileFolder(int page, const QString& name) {
    switch (page) {
    case PagePictures: return QStringLiteral("picture/");
    case PagePhotos: return QStringLiteral("photo/");
    // The match is case-sensitive: "a.mp3" lies in mp3/, but "a.MP3" is looked for in melody/.
    case PageRingtones: return name.endsWith(QLatin1String(".mp3")) ? QStringLiteral("mp3/") : QStringLiteral("melody/");
    default: return {};
    }
}

QString handsetFilePath(const QString& handsetRoot, int page, const QString& name) {
    const QString folder = pageFileFolder(page, name);
    return folder.isEmpty() ? QString() : handsetRoot + folder + name;
}

QString listFolder(const QString& handsetRoot, int listRequest) {
    // These request numbers are not page numbers, and the folders carry no final slash, unlike
    // those of pageFileFolder.
    switch (listRequest) {
    case 1: return handsetRoot + QStringLiteral("picture");
    case 2: return handsetRoot + QStringLiteral("melody");
    case 3: return handsetRoot + QStringLiteral("photo");
    default: return {};
    }
}

QString mp3Folder(const QString& handsetRoot) { return handsetRoot + QStringLiteral("mp3"); }

QString pcFilePath(const QString& folder, const QString& name) {
    const QChar sep = QDir::separator();
    // An empty folder gives the bare name; a separator in front would make it a path from the
    // root.
    if (folder.isEmpty() || folder.endsWith(sep)) return folder + name;
    return folder + sep + name;
}

int fetchProgressMax(const QString& sizeText, bool firstPhoto) {
    bool ok = false;
    const qlonglong size = sizeText.trimmed().toLongLong(&ok);
    // One step per 5000 bytes: 12000 gives 2. The cap keeps the value within int; 5000 or less, or
    // unreadable text, takes the fallback below.
    if (ok && size > 5000) return static_cast<int>(std::min<qlonglong>(size / 5000, 1 << 30));
    return firstPhoto ? 3 : 1;
}

}  // namespace corvane
