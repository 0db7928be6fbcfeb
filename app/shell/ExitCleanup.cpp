#include "shell/ExitCleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

const QStringList& exitCleanupFiles() {
    static const QStringList names = [] {
        QStringList list;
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
    if (folder.isEmpty()) return deleted;
    const QDir dir(folder);
    for (const QString& name : exitCleanupFiles()) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile()) continue;
        if (QFile::remove(path)) deleted << name;
    }
    return deleted;
}

}  // namespace corvane
