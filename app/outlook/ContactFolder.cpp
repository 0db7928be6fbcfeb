// ContactFolder.cpp - the contacts folder as the sync binds it: the application, its namespace,
// the default contacts folder and the items read from its files.
#include "outlook/ContactStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

namespace corvane {

ContactItems::ContactItems(QString folder) : m_folder(std::move(folder)) {
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        if (info.fileName().startsWith('.')) continue;  // another tool's work file
        auto file = std::make_shared<CardFile>();
        file->path = info.filePath();
        file->splitLog = m_splitLog;
        QFile f(info.filePath());
        VCard::FileScan scan;
        if (info.size() <= kMaxContactFileBytes && f.open(QIODevice::ReadOnly)) {
            file->bytes = f.readAll();
            file->onDisk = {QByteArrayView(file->bytes)};
            scan = VCard::scanFile(file->bytes);
        }
        if (scan.cards.empty()) {
            m_skipped << info.fileName();
            continue;
        }
        file->cards = static_cast<int>(scan.cards.size());
        file->unreadable = static_cast<int>(scan.unreadable.size());
        for (const VCard::Unreadable& bad : scan.unreadable) {
            const QString card = info.fileName() + QStringLiteral(" #") + QString::number(bad.number);
            m_skippedCards << (bad.name.isEmpty() ? card : card + QStringLiteral(" (") + bad.name + ')');
        }
        for (const VCard::CardSpan& span : scan.cards) m_items.push_back(std::make_unique<ContactItem>(m_folder, file, span));
        m_files.push_back(std::move(file));
    }
}

ContactItems::~ContactItems() {
    try {
        flush();
    } catch (const ContactStoreError&) {
        // The cards that moved out stand in their own files and, still, in the old one.
    }
}

void ContactItems::flush() {
    QString failed;
    for (const std::shared_ptr<CardFile>& file : m_files) {
        try {
            file->rewrite();
        } catch (const ContactStoreError& e) {
            if (failed.isEmpty()) failed = QString::fromUtf8(e.what());
        }
    }
    if (!failed.isEmpty()) throw ContactStoreError(failed.toStdString());
}

ContactItem& ContactItems::item(int number) {
    if (number < 1 || number > count())
        throw ContactStoreError(QStringLiteral("no contact number %1").arg(number).toStdString());
    ContactItem& taken = *m_items[number - 1];
    if (m_taken && m_taken != &taken) m_taken->release();
    m_taken = &taken;
    return taken;
}

ContactItem& ContactItems::add() {
    m_added.push_back(std::make_unique<ContactItem>(m_folder));
    return *m_added.back();
}

ContactFolder ContactNamespace::getDefaultFolder(int kind) const {
    if (kind != 10) throw ContactStoreError("only the contacts folder exists");
    return ContactFolder(m_root);
}

ContactNamespace ContactApplication::getNamespace(const QString& type) const {
    if (type != QLatin1String("MAPI")) throw ContactStoreError("unknown namespace");
    return ContactNamespace(m_folder);
}

QString contactsFolderPath() {
    const QString own = qEnvironmentVariable("CORVANE_CONTACTS_DIR");
    if (!own.isEmpty()) return own;
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/corvane/contacts");
}

ContactApplication ContactApplication::create() {
    const QString path = contactsFolderPath();
    QFileInfo info(path);
    if (info.exists() && !info.isDir())
        throw ContactStoreError(QStringLiteral("%1 is not a folder").arg(path).toStdString());
    if (!info.exists()) {
        if (!QDir().mkpath(path))
            throw ContactStoreError(QStringLiteral("cannot make %1").arg(path).toStdString());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QFileInfo made(path);
    if (!made.isReadable() || !made.isWritable())
        throw ContactStoreError(QStringLiteral("%1 cannot be read and written").arg(path).toStdString());
    return ContactApplication(path);
}

}  // namespace corvane
