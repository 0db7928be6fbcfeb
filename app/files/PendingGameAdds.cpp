/*
 * Keeps the unfinished adds in a text file that is read anew for each query and rewritten whole on
 * a change, with no copy held in memory. Recording an add stores enough about the sent package to
 * judge later whether a shorter file on the handset is its beginning. A removal queues the delete,
 * takes the first of answer, lost link or time limit as the outcome, and drops the record only
 * when the delete is confirmed.
 */
#include "files/PendingGameAdds.h"

#include "connection/LinkResults.h"
#include "files/DeleteCommand.h"
#include "files/JavaIndex.h"
#include "files/JavaWorkFiles.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTimer>

#include <memory>
#include <optional>

namespace corvane {

namespace {

QString recordPath() { return workFile("javapending.txt"); }

// One add a line: the index line, then its size, digest, first bytes and PC path, separated by
// tabs (no index line holds a control character). A line without them is an older record.
QByteArray recordLine(const PendingGameAdd& add) {
    // An older record is written back in its short form, so rewriting the list does not give it a
    // size it never had.
    if (add.size < 0) return add.line.toUtf8();
    // Digest, head and path are encoded because raw bytes could hold a tab or a line break and
    // split the record wrongly.
    return add.line.toUtf8() + '\t' + QByteArray::number(add.size) + '\t' + add.sha256.toHex() + '\t' +
           add.head.toBase64() + '\t' + add.pcPath.toUtf8().toBase64();
}

std::optional<PendingGameAdd> parseRecord(const QByteArray& text) {
    const QList<QByteArray> fields = text.split('\t');
    PendingGameAdd add;
    add.line = QString::fromUtf8(fields.value(0));
    // Such a record is left out of the list and so disappears from the file at the next rewrite.
    if (!isWholeIndexLine(add.line)) return std::nullopt;
    // A wrong field count or an unreadable size still keeps the add, with size -1, so it stays
    // listed but is judged Unknown.
    if (fields.size() != 5) return add;
    bool ok = false;
    const qint64 size = fields[1].toLongLong(&ok);
    if (!ok || size < 0) return add;
    add.size = size;
    add.sha256 = QByteArray::fromHex(fields[2]);
    add.head = QByteArray::fromBase64(fields[3]);
    add.pcPath = QString::fromUtf8(QByteArray::fromBase64(fields[4]));
    return add;
}

bool writeRecords(const QList<PendingGameAdd>& adds) {
    // An empty list is stored as no file at all; a file that was already absent counts as success.
    if (adds.isEmpty()) return !QFile::exists(recordPath()) || QFile::remove(recordPath());
    QByteArray bytes;
    for (const PendingGameAdd& add : adds) bytes += recordLine(add) + '\n';
    return writeWhole(recordPath(), bytes);
}

bool sameJar(const PendingGameAdd& add, const QString& jarName) {
    return sameFileName(GetGameFileName(add.line, true), jarName);
}

QByteArray sha256Of(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

}  // namespace

LeftoverVerdict judgeLeftover(const PendingGameAdd& add, const QByteArray& handsetBytes) {
    if (add.size < 0) return LeftoverVerdict::Unknown;
    if (handsetBytes.size() >= add.size) return LeftoverVerdict::NotLeftover; // whole or longer
    // With a 4096-byte head and 1000 bytes on the handset, the head alone decides and the PC file
    // is not needed. An empty handset file counts as a leftover, since nothing is a prefix of
    // anything.
    if (handsetBytes.size() <= add.head.size())
        return add.head.startsWith(handsetBytes) ? LeftoverVerdict::Leftover : LeftoverVerdict::NotLeftover;
    // A difference within the head settles the matter before the PC file is read.
    if (!add.head.isEmpty() && !handsetBytes.startsWith(add.head)) return LeftoverVerdict::NotLeftover;
    QFile file(add.pcPath);
    if (add.pcPath.isEmpty() || !file.open(QIODevice::ReadOnly)) return LeftoverVerdict::Unknown;
    const QByteArray sent = file.readAll();
    // The PC file may have been replaced since the put; comparing with other content could give a
    // false verdict either way.
    if (sent.size() != add.size || sha256Of(sent) != add.sha256) return LeftoverVerdict::Unknown;
    return sent.startsWith(handsetBytes) ? LeftoverVerdict::Leftover : LeftoverVerdict::NotLeftover;
}

QList<PendingGameAdd> pendingGameAddRecords() {
    QFile file(recordPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<PendingGameAdd> adds;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (const std::optional<PendingGameAdd> add = parseRecord(line)) adds << *add;
    }
    return adds;
}

QStringList pendingGameAdds() {
    QStringList lines;
    for (const PendingGameAdd& add : pendingGameAddRecords()) lines << add.line;
    return lines;
}

bool recordPendingGameAdd(const QString& line, const QString& pcPath) {
    QFile file(pcPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray sent = file.readAll();
    PendingGameAdd add{line, sent.size(), sha256Of(sent), sent.left(kPendingHeadBytes), pcPath};
    QList<PendingGameAdd> adds = pendingGameAddRecords();
    const QString jar = GetGameFileName(line, true);
    // An add of the same package replaces its older record and moves to the newest place. With 32
    // other packages recorded, the new one makes 33 and the oldest is dropped.
    adds.removeIf([&](const PendingGameAdd& a) { return sameJar(a, jar); });
    adds << add;
    while (adds.size() > kMaxPendingAdds) adds.removeFirst();
    return writeRecords(adds);
}

void dropPendingGameAdd(const QString& jarName) {
    QList<PendingGameAdd> adds = pendingGameAddRecords();
    // The file is rewritten only when a record matched.
    if (adds.removeIf([&](const PendingGameAdd& a) { return sameJar(a, jarName); }) > 0) writeRecords(adds);
}

bool gameAddPending(const QString& jarName) {
    const QList<PendingGameAdd> adds = pendingGameAddRecords();
    return std::any_of(adds.begin(), adds.end(), [&](const PendingGameAdd& a) { return sameJar(a, jarName); });
}

QString handsetPackagePath(const QString& jarName) {
    return appState().handsetRoot + QStringLiteral("java_dl/") + jarName;
}

void removeUnfinishedPackage(const QString& jarName, std::function<void(bool removed)> done) {
    // Judged once: by the remove's answer (its result block), by a lost link or by the bound,
    // whichever comes first.
    auto judged = std::make_shared<bool>(false);
    // The answer handler and the timer hold copies of this function; the shared flag lets the
    // first call through and makes the later one return, so done runs once.
    auto judge = [judged, jarName, done = std::move(done)](std::optional<LinkResultBlock> block) {
        if (*judged) return;
        *judged = true;
        const bool removed = deleteAnswerOf(block) == DeleteAnswer::Deleted;
        // After a refusal or silence the record stays, so the leftover can still be recognised
        // later.
        if (removed) dropPendingGameAdd(jarName);
        // A block arrives while the library's thread waits for the program: the rest runs from
        // the event loop once that handler has returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, removed] { done(removed); }, Qt::QueuedConnection);
    };
    // Queued before the lookup below, which takes the last queued remove; another remove queued in
    // between would be watched instead.
    linkApi().deleteFile(handsetPackagePath(jarName));
    // A remove cut by a lost link is unanswered: judged as such at once.
    lastQueuedRequest(RAVHELM_CMD_REMOVE).onEnd([judge](const QueuedRequest& removal) {
        judge(removal.cut() ? std::nullopt : removal.block());
    });
    // The timer is not cancelled by an answer; it then fires later and finds the matter already
    // judged.
    QTimer::singleShot(kDeleteAnswerBoundMs, QCoreApplication::instance(), [judge] { judge(std::nullopt); });
}

}  // namespace corvane
