// ContactStore.h - the contact store the sync commands work on: an application, its "MAPI"
// namespace, the default contacts folder, its items and contact items, backed by a folder of
// vCard files (one card a file, the layout desktop address books and CardDAV sync tools use).
//
// Each contact field stands for one field of the desktop contact model; the vCard property
// behind it is named beside it. Errors are ContactStoreError exceptions.
//
// Numbers: each of the five number fields first takes the first TEL typed for it. A TEL typed
// for none of them (no type, VOICE, MAIN, OTHER, PREF, a home fax, ...) then goes, in file
// order, to the first free field in this order: mobile, home, business, pager, fax. Further
// numbers of one type (a second CELL) are the field's further numbers (numbers()); the field's
// value is the first. A change to one field never moves a number into or out of another: a
// number typed for no field keeps the field it had, taking that field's type when it must.
//
// A file may hold several cards (an address-book export): each card is its own contact, and a
// malformed card among them is passed over (named) while its neighbours are read. Such a file
// is never rewritten in place: before one of its cards is saved or deleted, every card of it,
// a malformed one included, is written to a file of its own and only then is the original
// removed.
#pragma once

#include "outlook/VCard.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace corvane {

struct ContactStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class ContactField {
    FullName,               // FN (setting it also fills N when the name changes)
    FirstName,              // N, given name
    LastName,               // N, family name
    Mobile,                 // first TEL with CELL
    Business,               // first TEL with WORK and without FAX, CELL, PAGER
    Home,                   // first TEL with HOME and without FAX, CELL, PAGER
    BusinessFax,            // first TEL with FAX and without HOME
    Pager,                  // first TEL with PAGER
    Email1,                 // first EMAIL
    HomeAddress,            // ADR;TYPE=HOME (else the first untyped ADR): street, locality, region, country
    MailingPostalCode,      // the postal code of that ADR
    HomeAddressPostalCode,  // the same component, as the contact windows show it
    Storage,                // X-CORVANE-STORAGE: "1" SIM card, "0" handset
    Notes,                  // NOTE (X-CORVANE-NOTES of older cards when there is none)
    Group,                  // the first CATEGORIES word that names a phonebook group, in the
                            // current language (X-CORVANE-GROUP of older cards); the default
                            // group is no category
};

// One file of the folder and the contacts read from it (several for a multi-card file).
struct CardFile;

class ContactItem {
public:
    // A new, unsaved contact with a fresh random UID; it joins its folder's file set on save.
    explicit ContactItem(QString folder);
    ContactItem(QString folder, QString filePath, VCard card);
    ~ContactItem();

    QString get(ContactField field) const;
    // Setting the value a field already reads changes nothing. An empty value removes every
    // property the field reads from (all CELL numbers for the mobile, every NOTE, ...).
    void set(ContactField field, const QString& value);
    // Every number of a number field, the field's own first (all its CELL numbers, ...).
    QStringList numbers(ContactField field) const;
    // Puts values in as the field's first numbers, in order; further numbers stay as they are.
    void setNumbers(ContactField field, const QStringList& values);

    // Writes the card atomically (temporary file, then rename). Returns false when the file
    // already held exactly these bytes, so nothing was written. Throws, writing nothing, when
    // the bytes would not read back as this card. Properties left as read keep their bytes.
    bool save();
    // Deletes the card's file (a card of a multi-card file: its own file after the split).
    void remove();
    // Joins the contact to the file it was read from (ContactItems does this).
    void setCardFile(std::shared_ptr<CardFile> file) { m_file = std::move(file); }

    const QString& filePath() const { return m_filePath; }
    const VCard& card() const { return m_card; }

private:
    void splitSharedFile();
    std::vector<VCardProperty*> telsOf(ContactField field);
    VCardProperty* tel(ContactField field);
    VCardProperty* address();
    QStringList nameParts() const;
    void setNameParts(const QString& family, const QString& given);
    void setText(const QString& name, const QString& params, const QString& value);
    void setTel(ContactField field, const QString& value);
    void keepOtherNumbers(ContactField changed, const std::function<void()>& change);
    void setAddressPart(int part, const QString& value);
    void setGroup(const QString& word);

    QString m_folder;
    QString m_filePath;  // empty until the first save
    QString m_uid;
    VCard m_card;
    QByteArray m_asRead;  // the card as it was read (or last saved), serialized
    std::shared_ptr<CardFile> m_file;
};

struct CardFile {
    QString path;
    std::vector<ContactItem*> members;  // in card order
    std::vector<QByteArray> unreadable;  // malformed cards, as they stand in the file
    std::shared_ptr<QStringList> splitLog;  // file names split into one file per card
};

// The folder's cards as they were when the collection was made, numbered 1..count in file-name
// order, so that a number names the same contact for a whole command.
class ContactItems {
public:
    explicit ContactItems(QString folder);

    int count() const { return static_cast<int>(m_items.size()); }
    ContactItem& item(int number);  // 1-based
    ContactItem& add();             // a new contact, not yet saved
    int skippedFiles() const { return static_cast<int>(m_skipped.size()); }
    // The .vcf files that were not read (too large, no complete card), by name.
    const QStringList& skippedNames() const { return m_skipped; }
    // Malformed cards passed over in files whose other cards were read: "file #n (FN)".
    const QStringList& skippedCards() const { return m_skippedCards; }
    // Contacts that could not be saved, by name (noted by the sync that passed them over).
    const QStringList& unsaved() const { return m_unsaved; }
    void noteUnsaved(const QString& name) { m_unsaved << name; }
    // Multi-card files split so far into one file per card, by name.
    QStringList splitFiles() const { return *m_splitLog; }

private:
    QString m_folder;
    std::vector<std::unique_ptr<ContactItem>> m_items;
    std::vector<std::unique_ptr<ContactItem>> m_added;
    QStringList m_skipped;
    QStringList m_skippedCards;
    QStringList m_unsaved;
    std::shared_ptr<QStringList> m_splitLog = std::make_shared<QStringList>();
};

class ContactFolder {
public:
    explicit ContactFolder(QString path) : m_path(std::move(path)) {}
    ContactItems items() const { return ContactItems(m_path); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

class ContactNamespace {
public:
    explicit ContactNamespace(QString root) : m_root(std::move(root)) {}
    // Only kind 10, the contacts folder, exists.
    ContactFolder getDefaultFolder(int kind) const;

private:
    QString m_root;
};

class ContactApplication {
public:
    // Binds the store: the contacts folder is made when missing. Throws when it cannot be used.
    static ContactApplication create();
    ContactNamespace getNamespace(const QString& type) const;  // "MAPI"
    const QString& folder() const { return m_folder; }

private:
    explicit ContactApplication(QString folder) : m_folder(std::move(folder)) {}
    QString m_folder;
};

// $CORVANE_CONTACTS_DIR, else $XDG_DATA_HOME/corvane/contacts (~/.local/share when unset).
QString contactsFolderPath();

// Files larger than this are not read (a card is a few hundred bytes; an address-book export
// of ten thousand cards with photos stays well below it).
inline constexpr qint64 kMaxContactFileBytes = 64 * 1024 * 1024;

}  // namespace corvane
