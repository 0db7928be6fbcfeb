#include "sms/DeliveredSms.h"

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

namespace corvane {

namespace {

QJsonObject toJson(const DeliveredMessage& m) {
    return QJsonObject{{"id", QString::number(m.id)},
                       {"number", m.number},
                       {"time", m.time},
                       {"text", m.text},
                       {"read", m.read}};
}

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

// The largest id the bytes of a damaged file still show, 0 when none.
quint64 largestIdIn(const QByteArray& bytes) {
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
    static std::unique_ptr<DeliveredSmsStore> store;
    return store;
}

}  // namespace

void DeliveredSmsStore::loadOnce() {
    if (m_loaded) return;
    m_loaded = true;
    QFile file(m_path);
    if (!file.exists()) return;
    bool understood = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = understood ? file.readAll() : QByteArray();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    file.close();
    understood = understood && doc.isObject() && doc.object().value("messages").isArray();
    std::vector<DeliveredMessage> messages;
    if (understood) {
        for (const QJsonValue& value : doc.object().value("messages").toArray()) {
            DeliveredMessage m;
            if (!fromJson(value, m)) {
                understood = false;
                break;
            }
            messages.push_back(m);
        }
    }
    if (!understood) {
        setDamagedFileAside(bytes);
        return;
    }
    m_messages = std::move(messages);
    m_nextId = std::max<quint64>(m_nextId, doc.object().value("nextId").toString().toULongLong());
    for (const DeliveredMessage& m : m_messages) m_nextId = std::max(m_nextId, m.id + 1);
}

void DeliveredSmsStore::setDamagedFileAside(const QByteArray& bytes) {
    // Ids go on above whatever the damaged file and the clock show, so no id comes back.
    m_nextId = std::max({m_nextId, largestIdIn(bytes) + 1, static_cast<quint64>(QDateTime::currentMSecsSinceEpoch())});
    const QString aside = freeSetAsideName(m_path);
    if (!QFile::rename(m_path, aside)) {
        m_blocked = true;
        showMessage(QStringLiteral("收到的短信文件已损坏，且无法移开：%1。在它被移开之前，新收到的短信只保存在本次运行中。").arg(m_path),
                    QStringLiteral("The file of messages delivered to the PC is damaged and cannot be moved: %1. "
                                   "Until it is moved, new messages are kept for this run only.")
                        .arg(m_path));
        return;
    }
    // Nothing in it is lost: it stays beside the new store for whoever can read it. The new,
    // empty store is written at once, so the next run counts on from the same id.
    m_setAside = aside;
    save();
    showMessage(QStringLiteral("收到的短信文件已损坏，已原样移至：%1。新收到的短信保存在新文件中。").arg(aside),
                QStringLiteral("The file of messages delivered to the PC was damaged; it was moved whole to %1. "
                               "New messages go into a new file.")
                    .arg(aside));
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
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DeliveredSmsStore::add(const QString& number, const QString& time, const QString& text) {
    loadOnce();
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
    return true;
}

bool DeliveredSmsStore::remove(const std::vector<quint64>& ids) {
    loadOnce();
    const auto gone = std::remove_if(m_messages.begin(), m_messages.end(), [&](const DeliveredMessage& m) {
        return std::find(ids.begin(), ids.end(), m.id) != ids.end();
    });
    if (gone == m_messages.end()) return true;
    m_messages.erase(gone, m_messages.end());
    return save();
}

QString deliveredSmsPath() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/corvane/delivered-sms.json");
}

DeliveredSmsStore& deliveredSms() {
    std::unique_ptr<DeliveredSmsStore>& store = programStore();
    if (!store) store = std::make_unique<DeliveredSmsStore>(deliveredSmsPath());
    return *store;
}

void resetDeliveredSms() { programStore().reset(); }

void keepDeliveredSms(const QString& number, const QString& time, const QString& text) {
    deliveredSms().add(number, time, text);
}

}  // namespace corvane
