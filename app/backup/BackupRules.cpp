/*
 * Works out which handset folders a backup or restore covers and judges, by plain text comparison,
 * which stored paths may be written and which listed files may be removed. The folder strings of
 * bakKindFolders are the measure for the other rules, so both sides must be spelled alike, without
 * a closing "/". storedPathUse and kindsInBackup both rest on IsRestoreItem and therefore agree on
 * what is restorable. Nothing changeable is kept between calls.
 */
#include "backup/BackupRules.h"

#include "files/DirListing.h"
#include "files/FileNames.h"

#include <algorithm>
#include <cmath>

namespace corvane {

QStringList bakKindFolders(const BakKinds& k, const QString& handsetRoot, const QString& pbSmsRoot) {
    QStringList folders;
    // The roots are joined with no separator, so both must already end in "/".
    if (k.wallpaper) folders << handsetRoot + "picture";
    if (k.midi) folders << handsetRoot + "melody" << handsetRoot + "mp3";
    if (k.sms) folders << pbSmsRoot + "sms" << pbSmsRoot + "sms/dt";
    if (k.phonebook) folders << pbSmsRoot + "dir" << pbSmsRoot + "dir/dt";
    return folders;
}

QList<ListedFile> parseBackupListing(const QString& text, const QString& requestedFolder) {
    static const QString listTag = QStringLiteral("*LIST:");
    QString folder = requestedFolder;
    QList<ListedFile> files;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(listTag)) {
            // Handsets put a blank after the colon, as in their other answers.
            folder = line.mid(listTag.size()).trimmed();
            continue;
        }
        const std::optional<FileListRow> row = parseListingLine(line, QString());
        if (!row || row->name.isEmpty()) continue;
        ListedFile file;
        file.folder = folder;
        file.name = row->name;
        file.path = folder + QLatin1Char('/') + row->name;
        file.sizeText = row->size;
        bool ok = false;
        const qint64 size = file.sizeText.toLongLong(&ok);
        // -1 keeps an unreadable size apart from a real empty file, whose size is 0.
        file.size = ok && size >= 0 ? size : -1;
        files.append(file);
    }
    return files;
}

int GetPackNum(qint64 size, bool restoring) {
    if (size <= 1080) return 2;
    const double divisor = restoring ? 1080.0 : 5000.0;
    const double count = std::nearbyint(static_cast<double>(size) / divisor); // half to even
    // The cap is tested before the cast, as a huge quotient would not fit an int. Example: 12500
    // bytes in a backup give 2.5 and so 2; 17500 give 3.5 and so 4.
    return count > 32767.0 ? 32767 : static_cast<int>(count);
}

bool IsRestoreItem(const QString& path, const QStringList& walkedFolders) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 && walkedFolders.contains(path.left(slash)) && isPlainFileName(path.mid(slash + 1));
}

StoredPathUse storedPathUse(const QString& path, bool exact, const QStringList& handsetFolders,
                            const QStringList& walkedFolders) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash);
    // The folder is tested before the name, so a bad name in a foreign folder counts as foreign. A
    // path without "/" has an empty folder and ends here too.
    if (!handsetFolders.contains(folder)) return StoredPathUse::NotThisHandset;
    if (!walkedFolders.contains(folder)) return StoredPathUse::OtherKind;
    if (!exact || !IsRestoreItem(path, walkedFolders)) return StoredPathUse::NotSendable;
    return StoredPathUse::Write;
}

bool isRemovableListedFile(const ListedFile& file, const QStringList& walkedFolders) {
    return walkedFolders.contains(file.folder) && isPlainFileName(file.name);
}

QStringList listedFolders(const QString& text) {
    QStringList names;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const int last = line.lastIndexOf(QLatin1Char(','));
        // last > 1 demands a second comma. In "1,picture,0" the last comma is at 9, so the 7
        // characters from 2 on give "picture".
        if (line.startsWith(QLatin1String("1,")) && last > 1) names << line.mid(2, last - 2);
    }
    return names;
}

QString parentFolder(const QString& folder) {
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || folder == QLatin1String("/")) return {};
    // For "/app3" the slash is at 0 and left(0) would be empty, hence the explicit "/".
    return slash == 0 ? QStringLiteral("/") : folder.left(slash);
}

bool pbTableHasEntry(const QByteArray& table) {
    for (char byte : table) {
        // Where char is signed, 0xFF reads as -1; without the cast every blank byte would count as
        // an entry.
        if (static_cast<unsigned char>(byte) != 0xFF) return true;
    }
    return false;
}

BakKinds kindsInBackup(const QStringList& paths, const QString& handsetRoot, const QString& pbSmsRoot) {
    auto held = [&](const BakKinds& kind) {
        const QStringList folders = bakKindFolders(kind, handsetRoot, pbSmsRoot);
        return std::any_of(paths.begin(), paths.end(), [&folders](const QString& p) { return IsRestoreItem(p, folders); });
    };
    BakKinds k;
    k.wallpaper = held(BakKinds{true, false, false, false});
    k.midi = held(BakKinds{false, true, false, false});
    k.sms = held(BakKinds{false, false, true, false});
    k.phonebook = held(BakKinds{false, false, false, true});
    return k;
}

}  // namespace corvane

namespace corvane {

int bakBarWidthTwips(int value, int maximum, int barWidth) {
    int width = 0;
    if (maximum > 0) width = static_cast<int>(std::nearbyint(double(value) / maximum * barWidth));
    // The inner max keeps the upper bound from falling below 100, which std::clamp requires.
    return std::clamp(width, 100, std::max(100, barWidth));
}

}  // namespace corvane

namespace corvane {

QString withBakSuffix(const QString& path) {
    // The test is case-sensitive: "a.BAK" becomes "a.BAK.bak". An empty path stays empty instead
    // of turning into a file named ".bak".
    if (path.isEmpty() || path.endsWith(QLatin1String(".bak"))) return path;
    return path + QStringLiteral(".bak");
}

}  // namespace corvane
