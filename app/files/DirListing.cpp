/*
 * Turns raw listing text into file rows, then pads and orders the page's list. The whole-text
 * parser hands each entry line to the line parser and drops those it rejects.
 */
#include "files/DirListing.h"

#include <QStringList>

#include <algorithm>

namespace corvane {

namespace {
const QString kFileType = QStringLiteral("0");
}

std::optional<FileListRow> parseListingLine(const QString& line, const QString& usedWord) {
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() < 3 || fields.front() != kFileType) return std::nullopt;
    FileListRow row;
    // Everything between type and size is rejoined: "0,a,b.jpg,120" splits into four fields, and
    // the middle two give "a,b.jpg".
    row.name = fields.mid(1, fields.size() - 2).join(QLatin1Char(','));
    row.status = usedWord;
    row.size = fields.back().trimmed();
    return row;
}

std::vector<FileListRow> parseDirListing(const QString& text, const QString& usedWord) {
    std::vector<FileListRow> files;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        if (line.trimmed() == QLatin1String("OK")) break;
        if (auto row = parseListingLine(line, usedWord)) files.push_back(std::move(*row));
    }
    return files;
}

void appendListing(std::vector<FileListRow>& list, const std::vector<FileListRow>& files) {
    list.insert(list.end(), files.begin(), files.end());
    // Counts only this listing's files, not the whole list: 3 files bring 38 fillers, even when
    // list already held rows.
    for (auto added = files.size(); added < static_cast<size_t>(kListingRows); ++added) list.push_back({});
}

void sortByNameDescending(std::vector<FileListRow>& list) {
    // Case-sensitive; equal names keep their order.
    std::stable_sort(list.begin(), list.end(),
                     [](const FileListRow& a, const FileListRow& b) { return QString::compare(a.name, b.name) > 0; });
}

}  // namespace corvane
