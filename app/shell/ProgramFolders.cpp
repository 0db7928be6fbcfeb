/*
 * Works out the program's folders from the environment, the executable's place and Qt's standard
 * paths, anew on each call. Only ensureWorkFolder changes the disk.
 */
#include "shell/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

QString withSlash(QString path) {
    if (!path.endsWith('/')) path += '/';
    return path;
}

}  // namespace

QString ensureWorkFolder() {
    QString folder = qEnvironmentVariable("CORVANE_WORK_DIR");
    if (folder.isEmpty()) {
        QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
        if (cache.isEmpty()) cache = QDir::homePath() + "/.cache";
        folder = cache + "/corvane";
    }
    // cleanPath also drops a trailing "/", with which lstat would follow a symbolic link instead
    // of looking at the link itself.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QDir().mkpath(folder)) return {};
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    // A symbolic link fails S_ISDIR here even when it points to a folder, and a folder owned by
    // another user is refused before its mode is touched.
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
    if ((info.st_mode & 0777) != 0700 && chmod(native.constData(), 0700) != 0) return {};
    return withSlash(folder);
}

QString resourceFolder() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {exeDir + "/res", exeDir + "/../share/corvane/res"}) {
        if (QFileInfo(candidate).isDir()) return withSlash(QDir::cleanPath(candidate));
    }
    // With neither folder present the answer is still a path, not an empty string.
    return withSlash(exeDir + "/res");
}

QString defaultChosenFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    // The size test in the loop keeps the root folder "/" whole.
    return folder;
}

}  // namespace corvane
