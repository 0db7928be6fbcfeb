#include "outlook/ContactStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QtGlobal>

#include <algorithm>

namespace corvane {

namespace {

const QString kStorage = QStringLiteral("X-CORVANE-STORAGE");
const QString kNotes = QStringLiteral("X-CORVANE-NOTES");
const QString kGroup = QStringLiteral("X-CORVANE-GROUP");

enum AdrPart { PoBox = 0, Extended, Street, Locality, Region, PostalCode, Country, AdrParts };

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool telMatches(ContactField field, const QStringList& t) {
    auto has = [&t](const char* w) { return t.contains(QLatin1String(w)); };
    switch (field) {
    case ContactField::Mobile: return has("CELL");
    case ContactField::Business: return has("WORK") && !has("FAX") && !has("CELL") && !has("PAGER");
    case ContactField::Home: return has("HOME") && !has("FAX") && !has("CELL") && !has("PAGER");
    case ContactField::BusinessFax: return has("FAX") && !has("HOME");
    case ContactField::Pager: return has("PAGER");
    default: return false;
    }
}

QString newTelParams(ContactField field) {
    switch (field) {
    case ContactField::Mobile: return QStringLiteral(";TYPE=CELL");
    case ContactField::Business: return QStringLiteral(";TYPE=WORK,VOICE");
    case ContactField::Home: return QStringLiteral(";TYPE=HOME,VOICE");
    case ContactField::BusinessFax: return QStringLiteral(";TYPE=WORK,FAX");
    default: return QStringLiteral(";TYPE=PAGER");
    }
}

QStringList padded(QStringList parts, int size) {
    while (parts.size() < size) parts << QString();
    return parts;
}

VCard newCard(const QString& uid) {
    VCard card;
    card.properties = {{{}, "BEGIN", {}, "VCARD"}, {{}, "VERSION", {}, "3.0"}, {{}, "UID", {}, uid}, {{}, "END", {}, "VCARD"}};
    return card;
}

}  // namespace

ContactItem::ContactItem(QString folder)
    : m_folder(std::move(folder)), m_uid(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_card(newCard(m_uid)) {}

ContactItem::ContactItem(QString folder, QString filePath, VCard card)
    : m_folder(std::move(folder)), m_filePath(std::move(filePath)), m_card(std::move(card)) {}

QStringList ContactItem::nameParts() const {
    const VCardProperty* n = m_card.find(QStringLiteral("N"));
    return padded(n ? vcardSplitStructured(n->value) : QStringList(), 5);
}

void ContactItem::setNameParts(const QString& family, const QString& given) {
    QStringList parts = nameParts();
    parts[0] = family;
    parts[1] = given;
    VCardProperty* n = m_card.find(QStringLiteral("N"));
    const QString value = vcardJoinStructured(parts);
    if (n) n->value = value;
    else m_card.append(QStringLiteral("N"), QString(), value);
}

VCardProperty* ContactItem::tel(ContactField field) {
    for (VCardProperty& p : m_card.properties)
        if (p.name == QLatin1String("TEL") && telMatches(field, p.types())) return &p;
    return nullptr;
}

VCardProperty* ContactItem::address() {
    VCardProperty* untyped = nullptr;
    for (VCardProperty& p : m_card.properties) {
        if (p.name != QLatin1String("ADR")) continue;
        const QStringList t = p.types();
        if (t.contains(QLatin1String("HOME"))) return &p;
        if (t.isEmpty() && !untyped) untyped = &p;
    }
    return untyped;
}

QString ContactItem::get(ContactField field) const {
    auto* self = const_cast<ContactItem*>(this);  // the finders do not change the card
    auto text = [this](const QString& name) {
        const VCardProperty* p = m_card.find(name);
        return p ? vcardUnescape(p->value) : QString();
    };
    switch (field) {
    case ContactField::FullName: return text(QStringLiteral("FN"));
    case ContactField::FirstName: return nameParts()[1];
    case ContactField::LastName: return nameParts()[0];
    case ContactField::Email1: return text(QStringLiteral("EMAIL"));
    case ContactField::Storage: return text(kStorage);
    case ContactField::Notes: return text(kNotes);
    case ContactField::Group: return text(kGroup);
    case ContactField::HomeAddress: {
        const VCardProperty* adr = self->address();
        if (!adr) return {};
        const QStringList parts = padded(vcardSplitStructured(adr->value), AdrParts);
        QStringList shown;
        for (int i : {Street, Locality, Region, Country})
            if (!parts[i].isEmpty()) shown << parts[i];
        return shown.join(QStringLiteral(", "));
    }
    case ContactField::MailingPostalCode:
    case ContactField::HomeAddressPostalCode: {
        const VCardProperty* adr = self->address();
        return adr ? padded(vcardSplitStructured(adr->value), AdrParts)[PostalCode] : QString();
    }
    default: {
        const VCardProperty* p = self->tel(field);
        return p ? vcardUnescape(p->value) : QString();
    }
    }
}

void ContactItem::setText(const QString& name, const QString& params, const QString& value) {
    VCardProperty* p = m_card.find(name);
    if (value.isEmpty()) {
        if (p) m_card.properties.erase(m_card.properties.begin() + (p - m_card.properties.data()));
        return;
    }
    if (p) p->value = vcardEscape(value);
    else m_card.append(name, params, vcardEscape(value));
}

void ContactItem::setTel(ContactField field, const QString& value) {
    VCardProperty* p = tel(field);
    if (value.isEmpty()) {
        if (p) m_card.properties.erase(m_card.properties.begin() + (p - m_card.properties.data()));
        return;
    }
    if (p) p->value = vcardEscape(value);
    else m_card.append(QStringLiteral("TEL"), newTelParams(field), vcardEscape(value));
}

void ContactItem::setAddressPart(int part, const QString& value) {
    VCardProperty* adr = address();
    QStringList parts = padded(adr ? vcardSplitStructured(adr->value) : QStringList(), AdrParts);
    if (part == Street) {
        // The whole text is the street, so reading it back gives exactly what was written.
        parts[PoBox] = parts[Extended] = parts[Locality] = parts[Region] = parts[Country] = QString();
    }
    parts[part] = value;
    const bool empty = std::all_of(parts.begin(), parts.end(), [](const QString& s) { return s.isEmpty(); });
    if (empty) {
        if (adr) m_card.properties.erase(m_card.properties.begin() + (adr - m_card.properties.data()));
        return;
    }
    if (adr) adr->value = vcardJoinStructured(parts);
    else m_card.append(QStringLiteral("ADR"), QStringLiteral(";TYPE=HOME"), vcardJoinStructured(parts));
}

void ContactItem::set(ContactField field, const QString& value) {
    switch (field) {
    case ContactField::FullName: {
        if (get(ContactField::FullName) == value) return;  // keep a name the user split by hand
        setText(QStringLiteral("FN"), QString(), value);
        const QString trimmed = value.trimmed();
        if (!isAscii(trimmed)) {
            setNameParts(trimmed, QString());
        } else {
            const int blank = trimmed.lastIndexOf(' ');
            if (blank < 0) setNameParts(QString(), trimmed);
            else setNameParts(trimmed.mid(blank + 1), trimmed.left(blank).trimmed());
        }
        return;
    }
    case ContactField::FirstName: setNameParts(nameParts()[0], value); return;
    case ContactField::LastName: setNameParts(value, nameParts()[1]); return;
    case ContactField::Email1: setText(QStringLiteral("EMAIL"), QStringLiteral(";TYPE=INTERNET"), value); return;
    case ContactField::Storage: setText(kStorage, QString(), value); return;
    case ContactField::Notes: setText(kNotes, QString(), value); return;
    case ContactField::Group: setText(kGroup, QString(), value); return;
    case ContactField::HomeAddress: setAddressPart(Street, value); return;
    case ContactField::MailingPostalCode:
    case ContactField::HomeAddressPostalCode: setAddressPart(PostalCode, value); return;
    default: setTel(field, value); return;
    }
}

bool ContactItem::save() {
    // vCard 3.0 needs FN and N; a contact given only a given name is named after it.
    if (get(ContactField::FullName).isEmpty()) {
        const QString family = get(ContactField::LastName).trimmed(), given = get(ContactField::FirstName).trimmed();
        const QString full = isAscii(family + given) ? (given + ' ' + family).trimmed() : family + given;
        setText(QStringLiteral("FN"), QString(), full);
    }
    if (!m_card.find(QStringLiteral("N"))) setNameParts(QString(), QString());
    if (m_filePath.isEmpty()) m_filePath = QDir(m_folder).filePath(m_uid + QStringLiteral(".vcf"));

    const QByteArray bytes = m_card.serialize();
    QFile current(m_filePath);
    if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return false;
    current.close();

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ContactStoreError(QStringLiteral("cannot write %1: %2").arg(m_filePath, file.errorString()).toStdString());
    return true;
}

void ContactItem::remove() {
    if (m_filePath.isEmpty()) return;
    if (!QFile::remove(m_filePath) && QFile::exists(m_filePath))
        throw ContactStoreError(QStringLiteral("cannot delete %1").arg(m_filePath).toStdString());
}

ContactItems::ContactItems(QString folder) : m_folder(std::move(folder)) {
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& info : files) {
        if (info.fileName().startsWith('.') || info.size() > kMaxCardBytes) {
            ++m_skipped;
            continue;
        }
        QFile f(info.filePath());
        std::optional<VCard> card;
        if (f.open(QIODevice::ReadOnly)) card = VCard::parse(f.read(kMaxCardBytes + 1));
        if (!card) {
            ++m_skipped;
            continue;
        }
        m_items.push_back(std::make_unique<ContactItem>(m_folder, info.filePath(), std::move(*card)));
    }
}

ContactItem& ContactItems::item(int number) {
    if (number < 1 || number > count())
        throw ContactStoreError(QStringLiteral("no contact number %1").arg(number).toStdString());
    return *m_items[number - 1];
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
