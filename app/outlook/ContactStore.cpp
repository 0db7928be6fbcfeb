#include "outlook/ContactStore.h"

#include "outlook/CardMoves.h"

#include "shell/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>
#include <QtGlobal>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

const QString kStorage = QStringLiteral("X-CORVANE-STORAGE");
const QString kOldNotes = QStringLiteral("X-CORVANE-NOTES");
const QString kOldGroup = QStringLiteral("X-CORVANE-GROUP");
const QString kNote = QStringLiteral("NOTE");
const QString kCategories = QStringLiteral("CATEGORIES");

enum AdrPart { PoBox = 0, Extended, Street, Locality, Region, PostalCode, Country, AdrParts };

// The phonebook's six groups, Chinese and English; 0 is the default group.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 6> kGroupWords{{
    {u"默认", u"Default"}, {u"家庭", u"Family"}, {u"朋友", u"Friend"},
    {u"同事", u"Colleague"}, {u"社会", u"Society"}, {u"私人", u"Private"},
}};

int groupIndex(const QString& word) {
    for (size_t i = 0; i < kGroupWords.size(); ++i)
        if (word == QString::fromUtf16(kGroupWords[i].first) || word == QString::fromUtf16(kGroupWords[i].second))
            return static_cast<int>(i);
    return -1;
}

QString groupWord(int index) {
    return tr2(QString::fromUtf16(kGroupWords[index].first), QString::fromUtf16(kGroupWords[index].second));
}

// The order in which numbers typed for no field take the free fields.
constexpr std::array<ContactField, 5> kFreeFieldOrder{ContactField::Mobile, ContactField::Home, ContactField::Business,
                                                      ContactField::Pager, ContactField::BusinessFax};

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

bool typedForAField(const QStringList& types) {
    return std::any_of(kFreeFieldOrder.begin(), kFreeFieldOrder.end(),
                       [&types](ContactField f) { return telMatches(f, types); });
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

void eraseProperty(VCard& card, const VCardProperty* p) {
    card.properties.erase(card.properties.begin() + (p - card.properties.data()));
}

// An address as the contact field shows it: street, locality, region and country.
QString shownAddress(const QStringList& parts) {
    QStringList shown;
    for (int i : {Street, Locality, Region, Country})
        if (!parts[i].isEmpty()) shown << parts[i];
    return shown.join(QStringLiteral(", "));
}

bool isHomeOrUntypedAdr(const VCardProperty& p) {
    if (p.name != QLatin1String("ADR")) return false;
    const QStringList t = p.types();
    return t.isEmpty() || t.contains(QLatin1String("HOME"));
}

void writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ContactStoreError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

// True when the bytes read back as the card: every property with its name, parameters and text.
bool readsBackAs(const QByteArray& bytes, const VCard& card) {
    const std::optional<VCard> back = VCard::parse(bytes);
    if (!back || back->properties.size() != card.properties.size()) return false;
    for (size_t i = 0; i < card.properties.size(); ++i) {
        const VCardProperty &a = card.properties[i], &b = back->properties[i];
        if (a.group != b.group || a.name != b.name || a.decoded() != b.decoded()) return false;
    }
    return true;
}

QString freshCardPath(const QString& folder) {
    return QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".vcf"));
}

}  // namespace

ContactItem::ContactItem(QString folder)
    : m_folder(std::move(folder)), m_uid(QUuid::createUuid().toString(QUuid::WithoutBraces)), m_card(newCard(m_uid)) {}

ContactItem::ContactItem(QString folder, QString filePath, VCard card)
    : m_folder(std::move(folder)), m_filePath(std::move(filePath)), m_card(std::move(card)), m_asRead(m_card->serialize()) {}

ContactItem::ContactItem(QString folder, std::shared_ptr<CardFile> file, VCard::CardSpan span)
    : m_folder(std::move(folder)), m_filePath(file->path), m_file(std::move(file)), m_span(span) {}

ContactItem::~ContactItem() = default;

const VCard& ContactItem::doc() const {
    if (!m_card) m_card = VCard::parseSpan(m_file->bytes, m_span);
    return *m_card;
}

VCard& ContactItem::doc() { return const_cast<VCard&>(std::as_const(*this).doc()); }

void ContactItem::release() {
    if (!m_file || m_changed) return;
    m_card.reset();
}

QByteArray ContactItem::asRead() const {
    // A card read from a file serializes as read until it is changed: the file's card is what
    // it is compared with.
    return m_file ? VCard::parseSpan(m_file->bytes, m_span).serialize() : m_asRead;
}

QStringList ContactItem::nameParts() const {
    const VCardProperty* n = doc().find(QStringLiteral("N"));
    return padded(n ? n->decodedParts() : QStringList(), 5);
}

void ContactItem::setNameParts(const QString& family, const QString& given) {
    QStringList parts = nameParts();
    parts[0] = family;
    parts[1] = given;
    VCardProperty* n = doc().find(QStringLiteral("N"));
    const QString value = vcardJoinStructured(parts);
    if (n) n->setRawValue(value);
    else doc().append(QStringLiteral("N"), QString(), value);
}

// Every TEL the field reads from: its typed ones, or the untyped one it took as a free field.
std::vector<VCardProperty*> ContactItem::telsOf(ContactField field) {
    std::vector<VCardProperty*> typed;
    std::vector<VCardProperty*> loose;
    std::array<bool, kFreeFieldOrder.size()> taken{};
    for (VCardProperty& p : doc().properties) {
        if (p.name != QLatin1String("TEL")) continue;
        const QStringList types = p.types();
        if (telMatches(field, types)) typed.push_back(&p);
        for (size_t i = 0; i < kFreeFieldOrder.size(); ++i)
            if (telMatches(kFreeFieldOrder[i], types)) taken[i] = true;
        if (!typedForAField(types)) loose.push_back(&p);
    }
    if (!typed.empty()) return typed;
    size_t next = 0;
    for (size_t i = 0; i < kFreeFieldOrder.size() && next < loose.size(); ++i) {
        if (taken[i]) continue;
        if (kFreeFieldOrder[i] == field) return {loose[next]};
        ++next;
    }
    return {};
}

VCardProperty* ContactItem::tel(ContactField field) {
    const std::vector<VCardProperty*> tels = telsOf(field);
    return tels.empty() ? nullptr : tels.front();
}

VCardProperty* ContactItem::address() {
    VCardProperty* untyped = nullptr;
    for (VCardProperty& p : doc().properties) {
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
        const VCardProperty* p = doc().find(name);
        return p ? p->decoded() : QString();
    };
    switch (field) {
    case ContactField::FullName: return text(QStringLiteral("FN"));
    case ContactField::FirstName: return nameParts()[1];
    case ContactField::LastName: return nameParts()[0];
    case ContactField::Email1: return text(QStringLiteral("EMAIL"));
    case ContactField::Storage: return text(kStorage);
    case ContactField::Notes: return doc().find(kNote) ? text(kNote) : text(kOldNotes);
    case ContactField::Group: {
        for (const VCardProperty& p : doc().properties) {
            if (p.name != kCategories) continue;
            for (const QString& word : p.decodedList()) {
                const int index = groupIndex(word.trimmed());
                if (index > 0) return groupWord(index);
            }
        }
        const QString old = text(kOldGroup);
        const int index = groupIndex(old);
        return index >= 0 ? groupWord(index) : old;
    }
    case ContactField::HomeAddress: {
        const VCardProperty* adr = self->address();
        return adr ? shownAddress(padded(adr->decodedParts(), AdrParts)) : QString();
    }
    case ContactField::MailingPostalCode:
    case ContactField::HomeAddressPostalCode: {
        const VCardProperty* adr = self->address();
        return adr ? padded(adr->decodedParts(), AdrParts)[PostalCode] : QString();
    }
    default: {
        const VCardProperty* p = self->tel(field);
        return p ? p->decoded() : QString();
    }
    }
}

void ContactItem::setText(const QString& name, const QString& params, const QString& value) {
    if (value.isEmpty()) {
        doc().removeAll(name);
        return;
    }
    VCardProperty* p = doc().find(name);
    if (p) p->setRawValue(vcardEscape(value));
    else doc().append(name, params, vcardEscape(value));
}

QStringList ContactItem::numbers(ContactField field) const {
    QStringList out;
    for (const VCardProperty* p : const_cast<ContactItem*>(this)->telsOf(field)) out << p->decoded();
    return out;
}

void ContactItem::setNumbers(ContactField field, const QStringList& values) {
    if (numbers(field).mid(0, values.size()) == values) return;
    m_changed = true;
    keepOtherNumbers(field, [&] {
        std::vector<VCardProperty*> tels = telsOf(field);
        // A loose number that takes the field stays its first number once the field has more.
        if (values.size() > 1 && tels.size() == 1 && !typedForAField(tels.front()->types()))
            tels.front()->params += newTelParams(field);
        for (qsizetype i = 0; i < values.size(); ++i) {
            tels = telsOf(field);
            if (i < static_cast<qsizetype>(tels.size())) {
                if (tels[i]->decoded() != values[i]) tels[i]->setRawValue(vcardEscape(values[i]));
            } else {
                doc().append(QStringLiteral("TEL"), newTelParams(field), vcardEscape(values[i]));
            }
        }
    });
}

// Runs a change of one number field so that every other number field reads as before: when
// the change would move a number typed for no field, each such number first takes the type of
// the field it stands in.
void ContactItem::keepOtherNumbers(ContactField changed, const std::function<void()>& change) {
    std::vector<QStringList> before;
    for (ContactField f : kFreeFieldOrder) before.push_back(numbers(f));
    const VCard asItWas = doc();
    change();
    bool moved = false;
    for (size_t i = 0; i < kFreeFieldOrder.size(); ++i)
        moved = moved || (kFreeFieldOrder[i] != changed && numbers(kFreeFieldOrder[i]) != before[i]);
    if (!moved) return;
    doc() = asItWas;
    for (ContactField f : kFreeFieldOrder) {
        if (f == changed) continue;
        for (VCardProperty* p : telsOf(f))
            if (!typedForAField(p->types())) p->params += newTelParams(f);
    }
    change();
}

void ContactItem::setTel(ContactField field, const QString& value) {
    const std::vector<VCardProperty*> tels = telsOf(field);
    if (value.isEmpty()) {
        // From the last, so the earlier pointers stay valid.
        for (auto it = tels.rbegin(); it != tels.rend(); ++it) eraseProperty(doc(), *it);
        return;
    }
    if (!tels.empty()) tels.front()->setRawValue(vcardEscape(value));
    else doc().append(QStringLiteral("TEL"), newTelParams(field), vcardEscape(value));
}

void ContactItem::setAddressPart(int part, const QString& value) {
    VCardProperty* adr = address();
    QStringList parts = padded(adr ? adr->decodedParts() : QStringList(), AdrParts);
    if (part == Street) {
        // The whole text is the street, so reading it back gives exactly what was written.
        parts[PoBox] = parts[Extended] = parts[Locality] = parts[Region] = parts[Country] = QString();
    }
    parts[part] = value;
    const bool empty = std::all_of(parts.begin(), parts.end(), [](const QString& s) { return s.isEmpty(); });
    if (empty) {
        std::erase_if(doc().properties, isHomeOrUntypedAdr);
        return;
    }
    if (adr) adr->setRawValue(vcardJoinStructured(parts));
    else doc().append(QStringLiteral("ADR"), QStringLiteral(";TYPE=HOME"), vcardJoinStructured(parts));
}

void ContactItem::setGroup(const QString& word) {
    const int index = word.isEmpty() ? 0 : groupIndex(word);
    const QString current = get(ContactField::Group);
    if (index >= 0 && index == (current.isEmpty() ? 0 : groupIndex(current))) return;  // already that group
    // Other categories the user gave the contact stay; only the group words are replaced.
    QStringList kept;
    for (const VCardProperty& p : doc().properties) {
        if (p.name != kCategories) continue;
        for (const QString& w : p.decodedList()) {
            const QString category = w.trimmed();
            if (!category.isEmpty() && groupIndex(category) < 0) kept << category;
        }
    }
    if (index != 0) kept.prepend(index > 0 ? groupWord(index) : word);
    QStringList escaped;
    for (const QString& category : kept) escaped << vcardEscape(category);
    VCardProperty* first = doc().find(kCategories);
    if (escaped.isEmpty()) {
        doc().removeAll(kCategories);
    } else if (first) {
        first->setRawValue(escaped.join(','));
        std::erase_if(doc().properties,
                      [&](const VCardProperty& p) { return p.name == kCategories && &p != first; });
    } else {
        doc().append(kCategories, QString(), escaped.join(','));
    }
    doc().removeAll(kOldGroup);
}

void ContactItem::set(ContactField field, const QString& value) {
    if (get(field) == value) return;  // keeps the user's own form of what the field already says
    m_changed = true;
    switch (field) {
    case ContactField::FullName: {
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
    case ContactField::Notes:
        setText(kNote, QString(), value);
        doc().removeAll(kOldNotes);
        return;
    case ContactField::Group: setGroup(value); return;
    case ContactField::HomeAddress: setAddressPart(Street, value); return;
    case ContactField::MailingPostalCode:
    case ContactField::HomeAddressPostalCode: setAddressPart(PostalCode, value); return;
    default: keepOtherNumbers(field, [&] { setTel(field, value); }); return;
    }
}

void ContactItem::ensureUid() {
    const VCardProperty* uid = doc().find(QStringLiteral("UID"));
    if (uid && !uid->decoded().trimmed().isEmpty()) return;
    doc().removeAll(QStringLiteral("UID"));
    doc().append(QStringLiteral("UID"), QString(),
                 m_uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : m_uid);
}

bool ContactItem::save() {
    // A card the program did not change is not written, whatever form its file has.
    if (!m_filePath.isEmpty() && doc().serialize() == asRead()) return false;
    // vCard 3.0 needs FN and N; a contact given only a given name is named after it.
    if (get(ContactField::FullName).isEmpty()) {
        const QString family = get(ContactField::LastName).trimmed(), given = get(ContactField::FirstName).trimmed();
        const QString full = isAscii(family + given) ? (given + ' ' + family).trimmed() : family + given;
        setText(QStringLiteral("FN"), QString(), full);
    }
    if (!doc().find(QStringLiteral("N"))) setNameParts(QString(), QString());
    // Address books and CardDAV sync tools list a card by its UID: one that had none gets one.
    ensureUid();
    const QByteArray bytes = doc().serialize();
    if (!readsBackAs(bytes, doc()))
        throw ContactStoreError(QStringLiteral("the card of %1 would not read back").arg(get(ContactField::FullName)).toStdString());

    if (m_file && m_file->several()) {
        moveOutOfSharedFile(bytes);
    } else {
        if (m_filePath.isEmpty()) m_filePath = QDir(m_folder).filePath(m_uid + QStringLiteral(".vcf"));
        QFile current(m_filePath);
        const bool same = current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes;
        current.close();
        if (!same) writeAtomically(m_filePath, bytes);
        m_file.reset();  // the card is what the file holds now
        if (same) {
            m_asRead = bytes;
            return false;
        }
    }
    m_asRead = bytes;
    return true;
}

// The card goes into a file of its own; the file it shared keeps every other card and byte,
// and drops this card when it is rewritten (CardFile::rewrite, once for all its cards that
// moved out). Until then the card stands in both files: a copy too many, never one too few.
void ContactItem::moveOutOfSharedFile(const QByteArray& bytes) {
    const QString path = freshCardPath(m_folder);
    // Noted first: a program killed before the shared file drops the card leaves a note by
    // which the next read hides the old copy and the next rewrite drops it.
    const VCardProperty* uid = doc().find(QStringLiteral("UID"));
    CardMoveLog(m_folder).append(CardMove{QFileInfo(m_file->path).fileName(), m_file->digestOf(m_span),
                                          QFileInfo(path).fileName(), uid ? uid->decoded().trimmed() : QString()});
    writeAtomically(path, bytes);
    m_file->movedOut.push_back(m_span);
    const QString name = QFileInfo(m_file->path).fileName();
    if (m_file->splitLog && !m_file->splitLog->contains(name)) *m_file->splitLog << name;
    m_file.reset();
    m_filePath = path;
}

void ContactItem::remove() {
    if (m_filePath.isEmpty()) return;
    if (m_file && m_file->several()) {
        // The card leaves the file it shares; its other cards stay as they are.
        CardMoveLog(m_folder).append(CardMove{QFileInfo(m_file->path).fileName(), m_file->digestOf(m_span), {}, {}});
        m_file->movedOut.push_back(m_span);
        m_file->rewrite();
        m_file.reset();
        m_filePath.clear();
        return;
    }
    if (!QFile::remove(m_filePath) && QFile::exists(m_filePath))
        throw ContactStoreError(QStringLiteral("cannot delete %1").arg(m_filePath).toStdString());
    m_filePath.clear();
}

void CardFile::rewrite() {
    if (movedOut.size() == rewritten) return;
    if (!unchangedOnDisk())
        throw ContactStoreError(QStringLiteral("%1 was changed by another program while the sync ran; the cards the "
                                               "sync moved out of it into files of their own are still in it too")
                                    .arg(QFileInfo(path).fileName())
                                    .toStdString());
    // A card whose cut would change how a neighbour reads stays (hidden by its note).
    const std::vector<VCard::CardSpan> gone = spansSafeToCut(bytes, movedOut);
    if (gone.empty()) {
        rewritten = movedOut.size();
        noteRewrite(gone);
        return;
    }
    std::vector<QByteArrayView> kept;
    qsizetype at = 0;
    for (const VCard::CardSpan& span : gone) {
        kept.emplace_back(bytes.constData() + at, span.begin - at);
        at = span.end;
    }
    kept.emplace_back(bytes.constData() + at, bytes.size() - at);
    const bool onlyBlanks = std::all_of(kept.begin(), kept.end(), [](QByteArrayView piece) {
        return piece.trimmed().isEmpty();
    });
    if (onlyBlanks) {
        if (!QFile::remove(path) && QFile::exists(path))
            throw ContactStoreError(QStringLiteral("cannot delete %1").arg(path).toStdString());
    } else {
        QSaveFile file(path);
        bool ok = file.open(QIODevice::WriteOnly);
        for (QByteArrayView piece : kept) ok = ok && file.write(piece.data(), piece.size()) == piece.size();
        if (!ok || !file.commit())
            throw ContactStoreError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
    }
    onDisk = kept;
    rewritten = movedOut.size();
    noteRewrite(gone);
}

QByteArray CardFile::digestOf(VCard::CardSpan span) const {
    return cardDigest(QByteArrayView(bytes).sliced(span.begin, span.end - span.begin));
}

// The notes of the cards the file dropped go; those of the cards that had to stay are marked as
// kept, so a later read hides them without calling them a move cut short.
void CardFile::noteRewrite(const std::vector<VCard::CardSpan>& gone) {
    const CardMoveLog log(QFileInfo(path).absolutePath());
    std::vector<CardMove> notes = log.read();
    const QString name = QFileInfo(path).fileName();
    std::vector<bool> drop(notes.size(), false);
    for (const VCard::CardSpan& span : movedOut) {
        const bool cut = std::any_of(gone.begin(), gone.end(), [&](const VCard::CardSpan& g) { return g.begin == span.begin; });
        const QByteArray digest = digestOf(span);
        for (size_t i = 0; i < notes.size(); ++i) {
            if (drop[i] || notes[i].file != name || notes[i].digest != digest || (!cut && notes[i].kept)) continue;
            if (cut) drop[i] = true;
            else notes[i].kept = true;
            break;
        }
    }
    std::vector<CardMove> left;
    for (size_t i = 0; i < notes.size(); ++i)
        if (!drop[i]) left.push_back(notes[i]);
    try {
        log.write(left);
    } catch (const ContactStoreError&) {
        // The file has dropped the cards: a note left over names no card of it, and the next
        // read drops it.
    }
}

bool CardFile::unchangedOnDisk() const {
    QFile file(path);
    qint64 expected = 0;
    for (QByteArrayView piece : onDisk) expected += piece.size();
    if (file.size() != expected || !file.open(QIODevice::ReadOnly)) return false;
    // Compared a piece at a time, so the check holds no second copy of a large file.
    for (QByteArrayView piece : onDisk) {
        for (qsizetype at = 0; at < piece.size();) {
            const QByteArray read = file.read(std::min<qsizetype>(piece.size() - at, 1 << 20));
            if (read.isEmpty() || QByteArrayView(read) != piece.sliced(at, read.size())) return false;
            at += read.size();
        }
    }
    return true;
}

}  // namespace corvane
