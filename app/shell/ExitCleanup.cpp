/*
 * Does two separate clean-ups: one deletes a fixed set of names from a folder, the other works
 * from a list file of paths that lie elsewhere. noteOutsideTemp, forgetOutsideTemp and
 * sweepOutsideTemps each read the whole list afresh and hold nothing in memory, so the list
 * outlives a run that is cut short. For that, a path has to be noted before its file is created
 * and forgotten only after the rename.
 */
#include "shell/ExitCleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace corvane {

const QStringList& exitCleanupFiles() {
    static const QStringList names = [] {
        QStringList list;
        // Only the second name is padded: 7 gives "smpb7" and "sms0007".
        for (int n = 0; n <= 49; ++n) {
            list << QStringLiteral("smpb%1").arg(n);
            list << QStringLiteral("sms%1").arg(n, 4, 10, QLatin1Char('0'));
        }
        list << "sms.sim" << "sms.temp" << "smstab" << "smpbtab" << "sms" << "pb" << "bigpicture"
             << "pb.sim" << "FPB.txt" << "0jaridx.txt" << "0newjaridx.txt" << "0ascjad.jad" << "sypb0"
             << "BakFileNameList.tmp" << "List.temp" << "msbakfile.tmp" << "jaridx.txt" << "ascjad.jad"
             << "temp.bmp" << "morv_jpeg.jpg";
        // The backup pre-pass fetches its copies as "SMS" and "PB"; on a case-sensitive file
        // system the lower-case names above would not reach them.
        list << "SMS" << "PB";
        return list;
    }();
    return names;
}

QStringList deleteExitCleanupFiles(const QString& folder) {
    QStringList deleted;
    // An empty path makes QDir mean the current directory, and the files would be deleted there.
    if (folder.isEmpty()) return deleted;
    const QDir dir(folder);
    for (const QString& name : exitCleanupFiles()) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        // isFile follows links and is true for a link to a file, hence the separate test. Where
        // case is ignored, "SMS" is already gone once "sms" was deleted, so it is not reported
        // twice.
        if (info.isSymLink() || !info.isFile()) continue;
        if (QFile::remove(path)) deleted << name;
    }
    return deleted;
}

namespace {

QString outsideTempList(const QString& workFolder) { return QDir(workFolder).filePath(QStringLiteral("OutsideTemp.lst")); }

// One UTF-8 path per line; a list that is absent or cannot be opened reads as empty.
QStringList readOutsideTemps(const QString& workFolder) {
    QFile file(outsideTempList(workFolder));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void writeOutsideTemps(const QString& workFolder, const QStringList& paths) {
    if (paths.isEmpty()) {
        QFile::remove(outsideTempList(workFolder));
        return;
    }
    // QSaveFile replaces the list only on commit, so an interrupted write leaves the old list
    // rather than half of a new one.
    QSaveFile file(outsideTempList(workFolder));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write((paths.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.commit();
}

bool removeRegularFile(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && QFile::remove(path);
}

// The path and the library's copies under it that exist.
QStringList existingTempFiles(const QString& path) {
    QStringList found;
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink()) found << path;
    const QDir dir = info.dir();
    // The escaped name and the anchors keep similar files out: for "a.jar", "a.jar.part-x9Yz01"
    // matches and "a.jar.part-x9" does not.
    const QRegularExpression copy(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.part-[A-Za-z0-9]{6}$"));
    for (const QString& name : dir.entryList({info.fileName() + QStringLiteral(".part-*")}, QDir::Files | QDir::Hidden))
        if (copy.match(name).hasMatch()) found << dir.filePath(name);
    return found;
}

}  // namespace

void noteOutsideTemp(const QString& workFolder, const QString& path) {
    QStringList paths = readOutsideTemps(workFolder);
    if (!paths.contains(path)) writeOutsideTemps(workFolder, paths << path);
}

void forgetOutsideTemp(const QString& workFolder, const QString& path) {
    QStringList paths = readOutsideTemps(workFolder);
    if (paths.removeAll(path) > 0) writeOutsideTemps(workFolder, paths);
}

void removeOutsideTemp(const QString& path) {
    for (const QString& file : existingTempFiles(path)) removeRegularFile(file);
}

QStringList sweepOutsideTemps(const QString& workFolder) {
    QStringList removed;
    QStringList left;
    for (const QString& path : readOutsideTemps(workFolder)) {
        for (const QString& file : existingTempFiles(path))
            if (removeRegularFile(file)) removed << file;
        // Looks again after the removal: a file that could not be deleted keeps its entry, and the
        // next sweep tries it once more.
        if (!existingTempFiles(path).isEmpty()) left << path;
    }
    writeOutsideTemps(workFolder, left);
    return removed;
}

}  // namespace corvane
