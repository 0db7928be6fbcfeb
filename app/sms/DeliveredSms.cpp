/*
 * Keeps messages handed over by the dispatcher in memory and in one JSON file, and rescues what it
 * can when that file is damaged. Every public operation on the messages goes through loadOnce, so
 * the file is read on first use; the changes then alter the list in memory and write the whole
 * file again with save. When the file is not whole, loadOnce passes it to keepDamagedCopy, which
 * must secure the old bytes before save may replace them. If that fails, m_blocked turns every
 * later save into a refusal and the list lives in memory only.
 */
#include "sms/DeliveredSms.h"

#include "phonebook/ExchangeFiles.h"
#include "shell/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDateTime>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace corvane {

namespace {

// The id is written as a string because a JSON number read as a double is exact only up to 2^53,
// while the id uses 64 bits.
QJsonObject toJson(const DeliveredMessage& m) {
    return QJsonObject{{"id", QString::number(m.id)},
                       {"number", m.number},
                       {"time", m.time},
                       {"text", m.text},
                       {"read", m.read}};
}

// Id, number and text are required, and id 0 is refused as no id. A missing time becomes empty and
// a missing read flag becomes false, so such an entry still loads. On false m may be partly filled
// and must be dropped.
bool fromJson(const QJsonValue& value, DeliveredMessage& m) {
    if (!value.isObject()) return false;
    const QJsonObject o = value.toObject();
    bool ok = false;
    m.id = o.value("id").toString().toULongLong(&ok);
    if (!ok || m.id == 0 || !o.value("number").isString() || !o.value("text").isString()) return false;
    m.number = o.value("number").toString();
    m.time = o.value("time").toString();
    m.text = o.value("text").toString();
    m.read = o.value("read").toBool();
    return true;
}

// What could be read of the file.
struct ReadBack {
    std::vector<DeliveredMessage> messages;  // in file order
    int unreadable = 0;  // entries of the list that are no message
    bool whole = false;  // the file is the store's document and every entry was read
    quint64 nextId = 0;
};

// The objects of the "messages" list, each as its own bytes, strings respected: what is left of
// the entries when the file as a whole is no JSON document (a stray byte in one entry, a tail
// another program wrote). A list cut short gives the entries before the cut.
std::vector<QByteArray> listedObjects(const QByteArray& bytes) {
    std::vector<QByteArray> objects;
    const qsizetype key = bytes.indexOf("\"messages\"");
    qsizetype i = key < 0 ? -1 : bytes.indexOf('[', key);
    if (i < 0) return objects;
    int depth = 0;
    bool inString = false;
    qsizetype begin = 0;
    for (++i; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote inside a message text does not end
            // the string and braces after it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            // Only the outermost brace marks a start: for [{"a":{}},{"b":1}] the depth runs 1, 2,
            // 1, 0 and the first object is cut out whole. An object whose closing brace is missing
            // never returns to 0 and is not listed.
            if (depth++ == 0) begin = i;
        } else if (c == '}' && depth > 0) {
            if (--depth == 0) objects.push_back(bytes.mid(begin, i - begin + 1));
        } else if (c == ']' && depth == 0) {
            break;
        }
    }
    return objects;
}

// Tries the document as a whole first, and falls back to cutting out single entries only when it
// does not parse or has no "messages" array. The fallback leaves whole false even if every entry
// it finds is readable, so loadOnce still treats the file as damaged.
ReadBack readBack(const QByteArray& bytes) {
    ReadBack out;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject() && doc.object().value("messages").isArray()) {
        for (const QJsonValue& value : doc.object().value("messages").toArray()) {
            DeliveredMessage m;
            if (fromJson(value, m)) out.messages.push_back(m);
            else ++out.unreadable;
        }
        out.whole = out.unreadable == 0;
        out.nextId = doc.object().value("nextId").toString().toULongLong();
        return out;
    }
    for (const QByteArray& object : listedObjects(bytes)) {
        DeliveredMessage m;
        const QJsonDocument one = QJsonDocument::fromJson(object);
        if (one.isObject() && fromJson(one.object(), m)) out.messages.push_back(m);
        else ++out.unreadable;
    }
    return out;
}

// The largest id the bytes of a damaged file still show, 0 when none.
quint64 largestIdIn(const QByteArray& bytes) {
    // At most 19 digits are taken, so the value fits in 64 bits. Reading the bytes as Latin-1
    // gives each byte one character, so broken UTF-8 cannot upset the search. From "id":"12" and
    // "nextId":"40" the result is 40.
    static const QRegularExpression id(QStringLiteral("\"(?:id|nextId)\"\\s*:\\s*\"?(\\d{1,19})"));
    quint64 largest = 0;
    for (auto it = id.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        largest = std::max(largest, it.next().captured(1).toULongLong());
    return largest;
}

// A name beside the file that nothing has yet: ".damaged-" and the time, then "-2", "-3", ...
QString freeSetAsideName(const QString& path) {
    const QString stem = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name); ++n) name = stem + '-' + QString::number(n);
    return name;
}

std::unique_ptr<DeliveredSmsStore>& programStore() {
    // Held by pointer so that resetDeliveredSms can drop the store and the next deliveredSms()
    // builds a new one.
    static std::unique_ptr<DeliveredSmsStore> store;
    return store;
}

}  // namespace

void DeliveredSmsStore::loadOnce() {
    if (m_loaded) return;
    // Set before reading, so a call that arrives while keepDamagedCopy shows its message does not
    // load a second time.
    m_loaded = true;
    QFile file(m_path);
    if (!file.exists()) return;
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    file.close();
    ReadBack back = opened ? readBack(bytes) : ReadBack{};
    m_messages = std::move(back.messages);
    m_nextId = std::max(m_nextId, back.nextId);
    // The stored counter is not relied on alone: with ids 3 and 7 and a nextId of 5, the next
    // message gets 8.
    for (const DeliveredMessage& m : m_messages) m_nextId = std::max(m_nextId, m.id + 1);
    // A file of zero bytes is no JSON document, so it goes the damaged way; a file that does not
    // exist has already returned above, without a message.
    if (opened && back.whole) return;
    keepDamagedCopy(opened ? std::optional<QByteArray>(bytes) : std::nullopt, back.unreadable);
}

void DeliveredSmsStore::keepDamagedCopy(const std::optional<QByteArray>& bytes, int unreadable) {
    // Ids go on above whatever the damaged file and the clock show, so no id comes back.
    m_nextId = std::max({m_nextId, largestIdIn(bytes.value_or(QByteArray())) + 1,
                         static_cast<quint64>(QDateTime::currentMSecsSinceEpoch())});
    // The whole file is kept as it was; a file that could not even be read is moved aside.
    const QString aside = freeSetAsideName(m_path);
    // The copy has to succeed before save() runs below, because save() replaces the file at
    // m_path. On failure m_blocked keeps the damaged file untouched, and m_setAside stays empty.
    if (!(bytes ? writeWholeFile(aside, *bytes) : QFile::rename(m_path, aside))) {
        m_blocked = true;
        showMessage(QStringLiteral("收到的短信文件已损坏，且无法复制或移开：%1。能读取的 %2 条短信显示在收件箱中；"
                                   "在该文件被移开之前，新收到的短信只保存在本次运行中。")
                        .arg(m_path)
                        .arg(m_messages.size()),
                    QStringLiteral("The file of messages delivered to the PC is damaged and can be neither copied nor "
                                   "moved: %1. The %2 message(s) that could be read are in the inbox; until the file "
                                   "is moved, new messages are kept for this run only.")
                        .arg(m_path)
                        .arg(m_messages.size()));
        return;
    }
    // The store keeps what could be read, written at once, so the next run counts on from the
    // same id and says nothing more.
    m_setAside = aside;
    save();
    // The count can be 0 for a damaged file, for example when the list was cut inside its last
    // entry, since listedObjects does not return that piece. The message then speaks of a part and
    // gives no number.
    const QString zhLeft = unreadable > 0 ? QStringLiteral("其中 %1 条无法读取，未放入收件箱；").arg(unreadable)
                                          : QStringLiteral("其中有无法读取的部分；");
    const QString enLeft = unreadable > 0
                               ? QStringLiteral("%1 message(s) in it could not be read and were left out of the inbox; ").arg(unreadable)
                               : QStringLiteral("part of it could not be read; ");
    showMessage(QStringLiteral("收到的短信文件已损坏：") + zhLeft +
                    QStringLiteral("整个文件已原样保存为：%1。能读取的 %2 条短信仍在收件箱中。").arg(aside).arg(m_messages.size()),
                QStringLiteral("The file of messages delivered to the PC was damaged: ") + enLeft +
                    QStringLiteral("the whole file was kept as it was in %1. The %2 message(s) that could be read stay "
                                   "in the inbox.")
                        .arg(aside)
                        .arg(m_messages.size()));
}

const std::vector<DeliveredMessage>& DeliveredSmsStore::messages() {
    loadOnce();
    return m_messages;
}

bool DeliveredSmsStore::save() const {
    if (m_blocked) return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QJsonArray list;
    for (const DeliveredMessage& m : m_messages) list.append(toJson(m));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QJsonObject whole{{"messages", list}, {"nextId", QString::number(m_nextId)}};
    const QByteArray bytes = QJsonDocument(whole).toJson();
    // A short write must not reach commit(), which would put the incomplete file in place of the
    // good one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DeliveredSmsStore::add(const QString& number, const QString& time, const QString& text) {
    loadOnce();
    // The id is used up and the message stays in the list even when save() fails, so a later
    // successful save writes it too.
    m_messages.push_back(DeliveredMessage{m_nextId++, number, time, text, false});
    return save();
}

bool DeliveredSmsStore::markRead(quint64 id) {
    loadOnce();
    for (DeliveredMessage& m : m_messages) {
        if (m.id != id || m.read) continue;
        m.read = true;
        return save();
    }
    // An unknown id or a message already read counts as success, and the file is not written.
    return true;
}

bool DeliveredSmsStore::remove(const std::vector<quint64>& ids) {
    loadOnce();
    const auto gone = std::remove_if(m_messages.begin(), m_messages.end(), [&](const DeliveredMessage& m) {
        return std::find(ids.begin(), ids.end(), m.id) != ids.end();
    });
    // Ids that are not in the list are ignored; when none matches there is nothing to write. The
    // remaining messages keep their order.
    if (gone == m_messages.end()) return true;
    m_messages.erase(gone, m_messages.end());
    return save();
}

QString deliveredSmsPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A variable that is set but empty is handled like one that is not set.
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/corvane/delivered-sms.json");
}

DeliveredSmsStore& deliveredSms() {
    std::unique_ptr<DeliveredSmsStore>& store = programStore();
    if (!store) store = std::make_unique<DeliveredSmsStore>(deliveredSmsPath());
    return *store;
}

// References obtained from deliveredSms() or messages() are invalid after this, and messages that
// could not be saved are gone with the old store.
void resetDeliveredSms() { programStore().reset(); }

void keepDeliveredSms(const QString& number, const QString& time, const QString& text) {
    // The result is not passed on: if the write fails, the message is still in the store's list
    // for this run.
    deliveredSms().add(number, time, text);
}

}  // namespace corvane
