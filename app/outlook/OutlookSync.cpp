#include "outlook/OutlookSync.h"

#include "outlook/ContactFieldMap.h"
#include "phonebook/RecordCodes.h"
#include "shell/CaptionTable.h"

#include <algorithm>

namespace corvane {

namespace {

// One search of the working or phonebook list: from the row after the previous hit to the end,
// then once from the first row. j is 0-based; -1 before the first search.
template <typename Hit>
int searchFrom(int& j, int count, Hit hit) {
    bool wrapped = false;
    for (;;) {
        ++j;
        if (j >= count) {
            if (wrapped) return -1;
            wrapped = true;
            j = 0;
            if (count == 0) return -1;
        }
        if (hit(j)) return j;
    }
}

bool sameName(const QString& a, const QString& b) { return a.toUpper() == b.toUpper(); }

// Saves the contact; one that cannot be written as a card that reads back is passed over and
// noted by name, and the run goes on with the next. 1 when a file was written.
int saveOrNote(ContactItem& contact, ContactItems& items) {
    try {
        return contact.save() ? 1 : 0;
    } catch (const ContactStoreError&) {
        const QString name = contact.get(ContactField::FullName);
        items.noteUnsaved(name.isEmpty() ? contact.get(ContactField::FirstName) : name);
        return 0;
    }
}

}  // namespace

void sortWorkingList(std::vector<SyncRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const SyncRow& a, const SyncRow& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) > 0;
    });
}

std::vector<SyncRow> SyncToOutlook::readContacts(ContactItems& items) {
    const CaptionTable& cap = captions();
    std::vector<SyncRow> rows;
    for (int i = 1; i <= items.count(); ++i) {
        const ContactItem& c = items.item(i);
        SyncRow row{c.get(ContactField::FullName), {}, {}, {}, QString::number(i), MarkUnchanged};
        if (c.get(ContactField::Storage) == QLatin1String("1")) {
            row.info = cap.CapPhone + ':' + trimBlanks(phonebookSafe(c.get(ContactField::Mobile)));
            row.storage = simRowWord();
        } else {
            row.storage = cap.CapHandset;
            row.info = ContactToPBString(c, NumbersOfAKind::Every);
            // A contact without a group category is in the default group.
            row.group = trimBlanks(phonebookSafe(c.get(ContactField::Group)));
            if (row.group.isEmpty()) row.group = cap.CapDefault;
        }
        rows.push_back(row);
    }
    sortWorkingList(rows);
    return rows;
}

bool SyncToOutlook::match(std::vector<SyncRow>& working, const std::vector<PbRow>& phonebook,
                          const std::function<void()>& advance) {
    bool matched = false;
    int j = -1;
    for (const PbRow& k : phonebook) {
        if (k.name.isEmpty()) continue;
        if (advance) advance();
        matched = true;
        const int hit = searchFrom(j, static_cast<int>(working.size()), [&](int r) {
            return working[r].mark == MarkUnchanged && sameName(working[r].name, k.name);
        });
        if (hit < 0) {
            working.push_back(SyncRow{k.name, k.info, k.group, k.storage, QStringLiteral("0"), MarkAdd});
            j = static_cast<int>(working.size());  // past the end: the next search wraps at once
            continue;
        }
        SyncRow& row = working[hit];
        if (row.storage != k.storage || row.info != k.info || row.group != k.group) {
            row.info = k.info;
            row.group = k.group;
            row.storage = k.storage;
            row.mark = MarkModify;
        }
    }
    return matched;
}

void SyncToOutlook::writeFields(const QString& storage, const QString& info, const QString& group,
                                ContactItem& contact) {
    if (isSimRowWord(storage)) {
        contact.set(ContactField::Mobile, simNumberOf(info));
        contact.set(ContactField::Storage, QStringLiteral("1"));
    } else if (storage == captions().CapHandset) {
        contact.set(ContactField::Storage, QStringLiteral("0"));
        contact.set(ContactField::Group, group);
        PBStringToContact(info, contact);
    }
}

int SyncToOutlook::run(const std::vector<PbRow>& phonebook, ContactItems& items, const std::function<void()>& advance) {
    int written = 0;
    std::vector<SyncRow> working = readContacts(items);
    if (working.empty()) {
        for (const PbRow& k : phonebook) {
            if (k.name.isEmpty()) continue;
            if (advance) advance();
            ContactItem& c = items.add();
            c.set(ContactField::FirstName, trimBlanks(k.name));
            writeFields(k.storage, k.info, k.group, c);
            written += saveOrNote(c, items);
        }
        return written;
    }
    if (!match(working, phonebook, advance)) return 0;
    for (const SyncRow& row : working) {
        if (advance) advance();
        if (row.mark == MarkUnchanged) continue;
        ContactItem& c = row.mark == MarkModify ? items.item(row.index.toInt()) : items.add();
        c.set(ContactField::FullName, row.name);
        writeFields(row.storage, row.info, row.group, c);
        written += saveOrNote(c, items);
    }
    return written;
}

std::vector<SyncRow> SyncFromOutlook::readContacts(ContactItems& items) {
    const CaptionTable& cap = captions();
    std::vector<SyncRow> rows;
    for (int i = 1; i <= items.count(); ++i) {
        const ContactItem& c = items.item(i);
        const QString name = ContactToPBName(c);
        if (name.isEmpty()) continue;
        SyncRow row{name, {}, {}, {}, QString::number(i), MarkUnchanged};
        QString tested;
        if (c.get(ContactField::Storage) == QLatin1String("1")) {
            tested = phonebookSafe(c.get(ContactField::Mobile)).remove(' ');
            row.info = cap.CapPhone + ':' + tested;
            row.storage = simRowWord();
        } else {
            tested = numberBlanksRemoved(ContactToPBString(c));
            row.info = tested;
            row.everyNumberInfo = numberBlanksRemoved(ContactToPBString(c, NumbersOfAKind::Every));
            row.storage = cap.CapHandset;
            // The handset files a record under one of its six groups, the default one for any
            // other word: compare with the group the record will have, or such a contact would
            // differ from its entry at every sync.
            row.group = pbGroupWord(pbGroupCode(trimBlanks(phonebookSafe(c.get(ContactField::Group)))));
        }
        if (!tested.isEmpty()) rows.push_back(row);
    }
    sortWorkingList(rows);
    return rows;
}

bool SyncFromOutlook::match(std::vector<SyncRow>& working, const std::vector<PbRow>& phonebook) {
    bool marked = false;
    int j = -1;
    for (SyncRow& row : working) {
        const int hit = searchFrom(j, static_cast<int>(phonebook.size()),
                                   [&](int r) { return sameName(phonebook[r].name, row.name); });
        if (hit < 0) {
            row.mark = MarkAdd;
            j = static_cast<int>(phonebook.size());
        } else if (row.storage != phonebook[hit].storage) {
            row.mark = MarkAdd;  // a new entry in the contact's own storage; the other one stays
        } else if (isSimRowWord(row.storage)) {
            if (row.info != phonebook[hit].info) {
                row.mark = MarkModify;
                row.index = phonebook[hit].index;
            }
        } else {
            const PbRow& entry = phonebook[hit];
            const QString merged = mergeContactIntoEntry(entry.info, row.info);
            // A changed further number of a kind marks the row too: the record loop names the
            // entry it cannot rewrite rather than leave the change unsaid.
            if (merged != mergeContactIntoEntry(entry.info, {}) || row.group != entry.group ||
                furtherNumbersDiffer(entry.info, row.everyNumberInfo)) {
                row.mark = MarkModify;
                row.index = entry.index;
                row.info = merged;
                const int code = pbFieldCode(entry.defaultWord);
                row.defaultCode = isNumberCode(code) ? code : 0;
            }
        }
        marked = marked || row.mark != MarkUnchanged;
    }
    return marked;
}

bool SyncFromOutlook::simCapacityPass(std::vector<SyncRow>& working, int simUsedAtRead, int simTotalAtRead) {
    int added = 0;
    bool full = false;
    for (SyncRow& row : working) {
        if (!isSimRowWord(row.storage) || row.mark != MarkAdd) continue;
        if (added + simUsedAtRead < simTotalAtRead) {
            ++added;
        } else {
            full = true;
            row.storage = captions().CapHandset;
        }
    }
    return full;
}

bool SyncFromOutlook::handsetCapacityPass(const std::vector<SyncRow>& working, int handsetUsedAtRead,
                                          int handsetTotalAtRead) {
    int added = 0;
    for (const SyncRow& row : working) {
        if (row.storage != captions().CapHandset || row.mark != MarkAdd) continue;
        if (handsetUsedAtRead + added >= handsetTotalAtRead) return true;
        ++added;
    }
    return false;
}

}  // namespace corvane
