#include "files/PendingGameAdds.h"

#include "connection/LinkResults.h"
#include "files/DeleteCommand.h"
#include "files/JavaIndex.h"
#include "files/JavaWorkFiles.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <memory>

namespace corvane {

namespace {

QString recordPath() { return workFile("javapending.txt"); }

bool writeRecord(const QStringList& lines) {
    if (lines.isEmpty()) return !QFile::exists(recordPath()) || QFile::remove(recordPath());
    return writeWhole(recordPath(), (lines.join(u'\n') + u'\n').toUtf8());
}

}  // namespace

QStringList pendingGameAdds() {
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (isWholeIndexLine(line)) lines << line;
    return lines;
}

bool recordPendingGameAdd(const QString& line) {
    QStringList lines = pendingGameAdds();
    const QString jar = GetGameFileName(line, true);
    lines.removeIf([&](const QString& l) { return sameFileName(GetGameFileName(l, true), jar); });
    lines << line;
    return writeRecord(lines);
}

void dropPendingGameAdd(const QString& jarName) {
    QStringList lines = pendingGameAdds();
    if (lines.removeIf([&](const QString& l) { return sameFileName(GetGameFileName(l, true), jarName); }) > 0)
        writeRecord(lines);
}

bool gameAddPending(const QString& jarName) {
    const QStringList lines = pendingGameAdds();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& l) { return sameFileName(GetGameFileName(l, true), jarName); });
}

QString handsetPackagePath(const QString& jarName) {
    return appState().handsetRoot + QStringLiteral("java_dl/") + jarName;
}

void removeUnfinishedPackage(const QString& jarName, std::function<void(bool removed)> done) {
    // Judged once: by the remove's answer (its result block), by a lost link or by the bound,
    // whichever comes first.
    auto judged = std::make_shared<bool>(false);
    auto judge = [judged, jarName, done = std::move(done)](std::optional<LinkResultBlock> block) {
        if (*judged) return;
        *judged = true;
        const bool removed = deleteAnswerOf(block) == DeleteAnswer::Deleted;
        if (removed) dropPendingGameAdd(jarName);
        // A block arrives while the library's thread waits for the program: the rest runs from
        // the event loop once that handler has returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, removed] { done(removed); }, Qt::QueuedConnection);
    };
    linkApi().deleteFile(handsetPackagePath(jarName));
    // A remove cut by a lost link is unanswered: judged as such at once.
    lastQueuedRequest(RAVHELM_CMD_REMOVE).onEnd([judge](const QueuedRequest& removal) {
        judge(removal.cut() ? std::nullopt : removal.block());
    });
    QTimer::singleShot(kDeleteAnswerBoundMs, QCoreApplication::instance(), [judge] { judge(std::nullopt); });
}

}  // namespace corvane
