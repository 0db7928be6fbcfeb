// ContactFolder.cpp - the contacts folder as the sync binds it: the application, its namespace,
// the default contacts folder and the items read from its files.
#include "outlook/ContactStore.h"

#include "outlook/CardMoves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>

namespace corvane {

namespace {

// True when the note's own file holds the card it names (a deleted card has none to hold).
bool moveHeld(const QString& folder, const CardMove& move) {
    if (move.movedTo.isEmpty()) return true;
    QFile file(QDir(folder).filePath(move.movedTo));
    if (move.movedTo.contains('/') || !file.open(QIODevice::ReadOnly) || file.size() > kMaxContactFileBytes) return false;
    const std::optional<VCard> card = VCard::parse(file.readAll());
    const VCardProperty* uid = card ? card->find(QStringLiteral("UID")) : nullptr;
    return uid && uid->decoded().trimmed() == move.uid;
}

}  // namespace

// The notes of the folder's move log, as a read of the folder uses them: each hides at most one
// card, and a note that hides none is dropped from the log.
struct ContactItems::MoveNotes {
    QString folder;
    std::vector<CardMove> notes = CardMoveLog(folder).read();
    std::vector<bool> used = std::vector<bool>(notes.size(), false);

    bool nameFile(const QString& name) const {
        return std::any_of(notes.begin(), notes.end(), [&](const CardMove& m) { return m.file == name; });
    }
    // The note that hides the card with digest in file name, or -1.
    int hiding(const QString& name, const QByteArray& digest) {
        for (size_t i = 0; i < notes.size(); ++i) {
            if (used[i] || notes[i].file != name || notes[i].digest != digest || !moveHeld(folder, notes[i])) continue;
            used[i] = true;
            return static_cast<int>(i);
        }
        return -1;
    }
    void dropUnused() const {
        std::vector<CardMove> left;
        for (size_t i = 0; i < notes.size(); ++i)
            if (used[i]) left.push_back(notes[i]);
        if (left.size() == notes.size()) return;
        try {
            CardMoveLog(folder).write(left);
        } catch (const ContactStoreError&) {
            // Tried again at the next read; a note that hides no card changes nothing.
        }
    }
};

// Adds the contacts of a file's cards; a card a note of the move log hides is not one of them
// (it is dropped from the file when the file is next rewritten).
void ContactItems::addCards(const std::shared_ptr<CardFile>& file, const std::vector<VCard::CardSpan>& cards,
                            MoveNotes& moves) {
    const QString name = QFileInfo(file->path).fileName();
    const bool noted = file->several() && moves.nameFile(name);
    for (const VCard::CardSpan& span : cards) {
        const int note = noted ? moves.hiding(name, file->digestOf(span)) : -1;
        if (note < 0) {
            m_items.push_back(std::make_unique<ContactItem>(m_folder, file, span));
            continue;
        }
        file->movedOut.push_back(span);
        if (!moves.notes[note].kept && !m_finishedMoves.contains(name)) m_finishedMoves << name;
    }
}

ContactItems::ContactItems(QString folder, const std::function<void()>& eachFile) : m_folder(std::move(folder)) {
    MoveNotes moves{m_folder};
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        if (eachFile) eachFile();
        if (info.fileName().startsWith('.')) continue;  // another tool's work file
        auto file = std::make_shared<CardFile>();
        file->path = info.filePath();
        file->splitLog = m_splitLog;
        QFile f(info.filePath());
        VCard::FileScan scan;
        if (info.size() <= kMaxContactFileBytes && f.open(QIODevice::ReadOnly)) {
            file->bytes = f.readAll();
            file->onDisk = {QByteArrayView(file->bytes)};
            scan = VCard::scanFile(file->bytes, kListedMalformedCards);
        }
        if (scan.cards.empty()) {
            m_skipped << info.fileName();
            continue;
        }
        file->cards = static_cast<int>(scan.cards.size());
        file->unreadable = static_cast<int>(scan.unreadable.size() + scan.unlisted);
        m_unlistedCards += static_cast<int>(scan.unlisted);
        for (const VCard::Unreadable& bad : scan.unreadable) {
            const QString card = info.fileName() + QStringLiteral(" #") + QString::number(bad.number);
            m_skippedCards << (bad.name.isEmpty() ? card : card + QStringLiteral(" (") + bad.name + ')');
        }
        addCards(file, scan.cards, moves);
        m_files.push_back(std::move(file));
    }
    moves.dropUnused();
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
