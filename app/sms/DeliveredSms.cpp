#include "sms/DeliveredSms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    const QJsonDocument doc = understood ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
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
        // Nothing in it is lost: it stays beside the new store for whoever can read it.
        QFile::remove(m_path + QStringLiteral(".damaged"));
        QFile::rename(m_path, m_path + QStringLiteral(".damaged"));
        return;
    }
    m_messages = std::move(messages);
    for (const DeliveredMessage& m : m_messages) m_nextId = std::max(m_nextId, m.id + 1);
}

const std::vector<DeliveredMessage>& DeliveredSmsStore::messages() {
    loadOnce();
    return m_messages;
}

bool DeliveredSmsStore::save() const {
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QJsonArray list;
    for (const DeliveredMessage& m : m_messages) list.append(toJson(m));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = QJsonDocument(QJsonObject{{"messages", list}}).toJson();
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
