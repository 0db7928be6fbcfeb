#include "files/FileNames.h"

#include "shell/AppState.h"

#include <QDir>

#include <algorithm>

namespace corvane {

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString pageFileFolder(int page, const QString& name) {
    switch (page) {
    case PagePictures: return QStringLiteral("picture/");
    case PagePhotos: return QStringLiteral("photo/");
    case PageRingtones: return name.endsWith(QLatin1String(".mp3")) ? QStringLiteral("mp3/") : QStringLiteral("melody/");
    default: return {};
    }
}

QString handsetFilePath(const QString& handsetRoot, int page, const QString& name) {
    const QString folder = pageFileFolder(page, name);
    return folder.isEmpty() ? QString() : handsetRoot + folder + name;
}

QString listFolder(const QString& handsetRoot, int listRequest) {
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
    if (folder.isEmpty() || folder.endsWith(sep)) return folder + name;
    return folder + sep + name;
}

int fetchProgressMax(const QString& sizeText, bool firstPhoto) {
    bool ok = false;
    const qlonglong size = sizeText.trimmed().toLongLong(&ok);
    if (ok && size > 5000) return static_cast<int>(std::min<qlonglong>(size / 5000, 1 << 30));
    return firstPhoto ? 3 : 1;
}

}  // namespace corvane
