#include "outlook/OutlookSync.h"

#include "outlook/ContactFieldMap.h"
#include "outlook/HandsetForm.h"
#include "phonebook/RecordCodes.h"
#include "shell/CaptionTable.h"

#include <QHash>

#include <algorithm>

namespace corvane {

namespace {

// The rows of a list by their names in upper case, for the searches of the matching. A search
// finds what a walk of the list finds from the row after the previous hit to the end, then once
// from the first row: the first usable row after j that has one of the names, else the first
// usable row that has one. j is 0-based, -1 before the first search.
class NameIndex {
public:
    void add(const QString& name, int row) {
        if (!name.isEmpty()) m_rows[name.toUpper()].push_back(row);
    }
    template <typename Usable>
    int search(int j, const QStringList& names, Usable usable) const {
        int after = -1, first = -1;
        for (const QString& name : names) {
            const auto it = m_rows.find(name.toUpper());
            if (name.isEmpty() || it == m_rows.end()) continue;
            for (int row : it.value()) {
                if (!usable(row)) continue;
                if (first < 0 || row < first) first = row;
                if (row > j && (after < 0 || row < after)) after = row;
            }
        }
        return after >= 0 ? after : first;
    }

private:
    QHash<QString, std::vector<int>> m_rows;
};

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

std::vector<SyncRow> SyncToOutlook::readContacts(ContactItems& items, const std::function<void()>& yield) {
    const CaptionTable& cap = captions();
    std::vector<SyncRow> rows;
    rows.reserve(static_cast<size_t>(items.count()));
    for (int i = 1; i <= items.count(); ++i) {
        if (yield) yield();
        const ContactItem& c = items.item(i);
        SyncRow row{c.get(ContactField::FullName), {}, {}, {}, QString::number(i), MarkUnchanged};
        const bool sim = c.get(ContactField::Storage) == QLatin1String("1");
        const QString phonebookName = ContactToPBName(c);
        const QString kept = handsetName(phonebookName, sim);
        if (kept != row.name) row.handsetName = kept;
        if (sim) {
            row.info = cap.CapPhone + ':' + trimBlanks(phonebookSafe(c.get(ContactField::Mobile)));
            row.storage = simRowWord();
        } else {
            row.storage = cap.CapHandset;
            // A contact without a group category is in the default group.
            row.group = trimBlanks(phonebookSafe(c.get(ContactField::Group)));
            if (row.group.isEmpty()) row.group = cap.CapDefault;
        }
        rows.push_back(std::move(row));
    }
    sortWorkingList(rows);
    return rows;
}

bool SyncToOutlook::match(std::vector<SyncRow>& working, const std::vector<PbRow>& phonebook,
                          const std::function<void()>& advance, const std::function<QString(int)>& infoOfContact) {
    NameIndex byName;
    for (int r = 0; r < static_cast<int>(working.size()); ++r) {
        byName.add(working[r].name, r);
        byName.add(working[r].handsetName, r);
    }
    bool matched = false;
    int j = -1;
    for (const PbRow& k : phonebook) {
        if (k.name.isEmpty()) continue;
        if (advance) advance();
        matched = true;
        const int hit = byName.search(j, {k.name}, [&](int r) { return working[r].mark == MarkUnchanged; });
        if (hit < 0) {
            working.push_back(SyncRow{k.name, k.info, k.group, k.storage, QStringLiteral("0"), MarkAdd});
            j = static_cast<int>(working.size());  // past the end: the next search wraps at once
            continue;
        }
        j = hit;
        SyncRow& row = working[hit];
        if (row.info.isNull() && infoOfContact) row.info = infoOfContact(row.index.toInt());
        // What the handset cut to its fields is the contact's whole value.
        const QString info = withWholeValues(k.info, row.info);
        if (row.storage != k.storage || row.info != info || row.group != k.group) {
            row.info = info;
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

namespace {

// Step 8: the write pass over the marked working rows.
void writeMarked(const std::vector<SyncRow>& working, ContactItems& items, SyncSteps& steps,
                 const std::function<void()>& step) {
    for (const SyncRow& row : working) {
        step();
        if (row.mark == MarkUnchanged) continue;
        ContactItem& c = row.mark == MarkModify ? items.item(row.index.toInt()) : items.add();
        c.set(ContactField::FullName, row.name);
        SyncToOutlook::writeFields(row.storage, row.info, row.group, c);
        steps.written += saveOrNote(c, items);
    }
}

}  // namespace

int SyncToOutlook::run(const std::vector<PbRow>& phonebook, ContactItems& items, const std::function<void()>& advance) {
    SyncSteps steps{advance};
    return run(phonebook, items, steps);
}

int SyncToOutlook::run(const std::vector<PbRow>& phonebook, ContactItems& items, SyncSteps& steps) {
    const int before = steps.written;
    const auto step = [&steps] {
        if (steps.advance) steps.advance();
        if (steps.yield) steps.yield();
    };
    std::vector<SyncRow> working = readContacts(items, steps.yield);
    if (working.empty()) {
        for (const PbRow& k : phonebook) {
            if (k.name.isEmpty()) continue;
            step();
            ContactItem& c = items.add();
            c.set(ContactField::FirstName, trimBlanks(k.name));
            writeFields(k.storage, k.info, k.group, c);
            steps.written += saveOrNote(c, items);
        }
        return steps.written - before;
    }
    const auto infoOfContact = [&items](int number) { return ContactToPBString(items.item(number), NumbersOfAKind::Every); };
    if (!match(working, phonebook, step, infoOfContact)) return 0;
    writeMarked(working, items, steps, step);
    // Files whose cards moved into files of their own drop them, once for all of them.
    items.flush();
    return steps.written - before;
}

std::vector<SyncRow> SyncFromOutlook::readContacts(ContactItems& items) {
    const CaptionTable& cap = captions();
    std::vector<SyncRow> rows;
    rows.reserve(static_cast<size_t>(items.count()));
    for (int i = 1; i <= items.count(); ++i) {
        const ContactItem& c = items.item(i);
        const QString name = ContactToPBName(c);
        if (name.isEmpty()) continue;
        SyncRow row{name, {}, {}, {}, QString::number(i), MarkUnchanged};
        QString tested;
        const bool sim = c.get(ContactField::Storage) == QLatin1String("1");
        if (sim) {
            tested = phonebookSafe(c.get(ContactField::Mobile)).remove(' ');
            row.info = cap.CapPhone + ':' + tested;
            row.storage = simRowWord();
            QStringList every;
            for (const QString& number : c.numbers(ContactField::Mobile))
                if (!number.trimmed().isEmpty()) every << cap.CapPhone + ':' + phonebookSafe(number).remove(' ');
            row.everyNumberInfo = every.join(';');
        } else {
            tested = numberBlanksRemoved(ContactToPBString(c));
            row.info = tested;
            row.notWhole = contactValueFault(c);
            row.everyNumberInfo = numberBlanksRemoved(ContactToPBString(c, NumbersOfAKind::Every));
        }
        if (row.everyNumberInfo == row.info) row.everyNumberInfo = row.info;  // one text for both, most often
        if (!sim) {
            row.storage = cap.CapHandset;
            // The handset files a record under one of its six groups, the default one for any
            // other word: compare with the group the record will have, or such a contact would
            // differ from its entry at every sync.
            row.group = pbGroupWord(pbGroupCode(trimBlanks(phonebookSafe(c.get(ContactField::Group)))));
        }
        if (!tested.isEmpty()) rows.push_back(std::move(row));
    }
    sortWorkingList(rows);
    return rows;
}

bool SyncFromOutlook::match(std::vector<SyncRow>& working, const std::vector<PbRow>& phonebook) {
    NameIndex byName;
    for (int r = 0; r < static_cast<int>(phonebook.size()); ++r) byName.add(phonebook[r].name, r);
    bool marked = false;
    int j = -1;
    for (SyncRow& row : working) {
        const QString kept = handsetName(row.name, isSimRowWord(row.storage));
        const int hit = byName.search(j, {row.name, kept}, [](int) { return true; });
        j = hit < 0 ? static_cast<int>(phonebook.size()) : hit;
        QString heldAfter = row.info;  // what the entry holds once the row is written
        if (hit < 0) {
            row.mark = MarkAdd;
        } else if (row.storage != phonebook[hit].storage) {
            row.mark = MarkAdd;  // a new entry in the contact's own storage; the other one stays
        } else if (isSimRowWord(row.storage)) {
            if (row.info != phonebook[hit].info) {
                row.mark = MarkModify;
                row.index = phonebook[hit].index;
            }
        } else {
            const PbRow& entry = phonebook[hit];
            // A value the handset holds cut to its field is the contact's whole value.
            const QString held = withWholeValues(entry.info, row.info);
            const QString merged = mergeContactIntoEntry(held, row.info);
            heldAfter = entry.info;
            // A changed further number of a kind marks the row too: the record loop names the
            // entry it cannot rewrite rather than leave the change unsaid.
            // A card keeps no group byte none of the six: one in the default group leaves it.
            if (row.group == pbGroupWord(0) && keptGroupByte(entry.group)) row.group = entry.group;
            if (merged != mergeContactIntoEntry(held, {}) || row.group != entry.group ||
                furtherNumbersDiffer(entry.info, row.everyNumberInfo)) {
                row.mark = MarkModify;
                row.index = entry.index;
                row.info = heldAfter = merged;
                const int code = pbFieldCode(entry.defaultWord);
                row.defaultCode = isNumberCode(code) ? code : 0;
            }
        }
        row.numbersLeftOff = numbersNotHeld(heldAfter, row.everyNumberInfo);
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
