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
// is never rewritten in place card by card: a card of it that is saved goes into a file of its
// own (with a UID), and once the command is done the file is rewritten without the cards that
// left it, every other byte as it was (ContactItems::flush).
//
// Memory: a file is read whole and its cards are found by a scan that builds none of them; a
// contact's card is parsed when a field is first read and, while the program has not changed
// it, dropped again when the next contact is taken (ContactItems::item), so the contacts of an
// export cost little beyond the export's bytes.
#pragma once

#include "outlook/VCard.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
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

// One file of the folder as it was read, shared by the contacts read from it.
struct CardFile {
public:
    QString path;
    QByteArray bytes;     // the file as it was read
    std::vector<QByteArrayView> onDisk;  // the pieces of bytes the file on disk holds (all, until rewritten)
    int cards = 0;        // cards read from it
    int unreadable = 0;   // malformed cards kept in it
    std::vector<VCard::CardSpan> movedOut;  // cards saved (or deleted) into files of their own
    size_t rewritten = 0;                   // how many of them the file on disk has dropped
    std::shared_ptr<QStringList> splitLog;  // names of files cards moved out of

    bool several() const { return cards + unreadable > 1; }
    // Rewrites the file without the cards that moved out (deletes it when nothing but blank
    // lines is left). Throws, the file left as it was, when it cannot, or when another program
    // changed it since it was read.
    void rewrite();
    // True when the file still holds what the program read (or last wrote) there.
    bool unchangedOnDisk() const;
    // The digest by which the folder's move log names the card at span (CardMoves.h).
    QByteArray digestOf(VCard::CardSpan span) const;

private:
    void noteRewrite(const std::vector<VCard::CardSpan>& gone);
};

class ContactItem {
public:
    // A new, unsaved contact with a fresh random UID; it joins its folder's file set on save.
    explicit ContactItem(QString folder);
    ContactItem(QString folder, QString filePath, VCard card);
    // The card at span of a file read by ContactItems, parsed when first needed.
    ContactItem(QString folder, std::shared_ptr<CardFile> file, VCard::CardSpan span);
    ~ContactItem();

    QString get(ContactField field) const;
    // Setting the value a field already reads changes nothing. An empty value removes every
    // property the field reads from (all CELL numbers for the mobile, every NOTE, ...).
    void set(ContactField field, const QString& value);
    // Every number of a number field, the field's own first (all its CELL numbers, ...).
    QStringList numbers(ContactField field) const;
    // Puts values in as the field's first numbers, in order; further numbers stay as they are.
    void setNumbers(ContactField field, const QStringList& values);

    // Writes the card atomically (temporary file, then rename), with a UID (a card read without
    // one gets one; one it had stays as it was). A card of a file holding several goes into a
    // file of its own. Returns false when the file already held exactly these bytes, so nothing
    // was written. Throws, writing nothing, when the bytes would not read back as this card.
    // Properties left as read keep their bytes.
    bool save();
    // Deletes the card's file (a card of a multi-card file: rewrites that file without it).
    void remove();
    // Drops the parsed card when it is as its file holds it (it is parsed again when needed).
    void release();

    const QString& filePath() const { return m_filePath; }
    const VCard& card() const { return doc(); }

private:
    const VCard& doc() const;
    VCard& doc();
    QByteArray asRead() const;
    void ensureUid();
    void moveOutOfSharedFile(const QByteArray& bytes);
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
    mutable std::optional<VCard> m_card;  // empty until parsed from m_file
    QByteArray m_asRead;  // the card as it was last saved (or given), serialized; see asRead()
    std::shared_ptr<CardFile> m_file;     // the file it is read from, until it is saved elsewhere
    VCard::CardSpan m_span;
    bool m_changed = false;
};

// The folder's cards as they were when the collection was made, numbered 1..count in file-name
// order, so that a number names the same contact for a whole command.
class ContactItems {
public:
    // eachFile, when given, is called after each file is read (a long read lets the window's
    // events in there).
    explicit ContactItems(QString folder, const std::function<void()>& eachFile = {});
    ContactItems(ContactItems&&) noexcept = default;
    ContactItems& operator=(ContactItems&&) noexcept = default;
    // Flushes what flush() has not (quietly: a failure there has no one to tell).
    ~ContactItems();

    int count() const { return static_cast<int>(m_items.size()); }
    // 1-based. Takes a contact: the one taken before drops its parsed card if unchanged.
    ContactItem& item(int number);
    // Rewrites every file some of whose cards were saved into files of their own. Throws
    // ContactStoreError for a file it could not rewrite (after trying the others).
    void flush();
    ContactItem& add();             // a new contact, not yet saved
    int skippedFiles() const { return static_cast<int>(m_skipped.size()); }
    // The .vcf files that were not read (too large, no complete card), by name.
    const QStringList& skippedNames() const { return m_skipped; }
    // Malformed cards passed over in files whose other cards were read: "file #n (FN)", the
    // first kListedMalformedCards of each file; skippedCardsUnlisted() counts the others.
    const QStringList& skippedCards() const { return m_skippedCards; }
    int skippedCardsUnlisted() const { return m_unlistedCards; }
    // Contacts that could not be saved, by name (noted by the sync that passed them over).
    const QStringList& unsaved() const { return m_unsaved; }
    void noteUnsaved(const QString& name) { m_unsaved << name; }
    // Multi-card files some of whose cards moved into files of their own, by name.
    QStringList splitFiles() const { return *m_splitLog; }
    // Multi-card files still holding cards that an earlier sync, cut short, had moved into files
    // of their own: the old copies are not read, and flush() drops them.
    const QStringList& finishedMoves() const { return m_finishedMoves; }

private:
    struct MoveNotes;
    void addCards(const std::shared_ptr<CardFile>& file, const std::vector<VCard::CardSpan>& cards, MoveNotes& moves);

    QString m_folder;
    std::vector<std::unique_ptr<ContactItem>> m_items;
    std::vector<std::unique_ptr<ContactItem>> m_added;
    std::vector<std::shared_ptr<CardFile>> m_files;
    ContactItem* m_taken = nullptr;
    QStringList m_skipped;
    QStringList m_skippedCards;
    QStringList m_unsaved;
    QStringList m_finishedMoves;
    int m_unlistedCards = 0;
    std::shared_ptr<QStringList> m_splitLog = std::make_shared<QStringList>();
};

class ContactFolder {
public:
    explicit ContactFolder(QString path) : m_path(std::move(path)) {}
    ContactItems items(const std::function<void()>& eachFile = {}) const { return ContactItems(m_path, eachFile); }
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

// Malformed cards of one file named one by one; further ones are counted.
inline constexpr size_t kListedMalformedCards = 1000;

// Files larger than this are not read (a card is a few hundred bytes; an address-book export
// of ten thousand cards with photos stays well below it).
inline constexpr qint64 kMaxContactFileBytes = 64 * 1024 * 1024;

}  // namespace corvane
