/*
 * Reads the store into plain text rows for the contact window, and turns those rows into phonebook
 * entries for a batch write to the handset. Each store operation opens the folder afresh, so
 * between calls only the texts remain: the rows, and beside them the path and serialized card of
 * each. Deleting finds its contact again by that pair. The batch write goes through a replaceable
 * function, by default one that fills the phonebook page's list and starts the page's own write
 * step.
 */
#include "outlook/OutlookBrowser.h"

#include "outlook/ContactFieldMap.h"
#include "outlook/ContactStore.h"
#include "files/PageSeams.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellCommands.h"

namespace corvane {

namespace {

ContactItems boundItems() {
    return ContactApplication::create().getNamespace(QStringLiteral("MAPI")).getDefaultFolder(10).items();
}

// The column order of a BrowserRow. browserColumnTitles and the column numbers in downloadRows
// follow it, so a change here must be made in all three.
constexpr std::array<ContactField, 9> kColumns{
    ContactField::FullName, ContactField::Email1,      ContactField::Mobile,
    ContactField::Business, ContactField::Home,        ContactField::BusinessFax,
    ContactField::Pager,    ContactField::HomeAddress, ContactField::HomeAddressPostalCode,
};

std::function<void(const std::vector<PbRow>&)>& batchWriteSlot() {
    static std::function<void(const std::vector<PbRow>&)> write = writeBrowserRowsToHandset;
    return write;
}

}  // namespace

std::vector<BrowserRow> OutlookBrowser::load() {
    // Opened before the lists are cleared: if the store cannot be reached, the exception leaves
    // the earlier rows in place.
    ContactItems items = boundItems();
    m_rows.clear();
    m_listed.clear();
    for (int i = 1; i <= items.count(); ++i) {
        const ContactItem& contact = items.item(i);
        BrowserRow row;
        for (size_t c = 0; c < kColumns.size(); ++c) row[c] = contact.get(kColumns[c]);
        m_rows.push_back(row);
        // Pushed together with the row, so index i in both lists is the same contact.
        m_listed.push_back({contact.filePath(), contact.card().serialize()});
    }
    return m_rows;
}

bool OutlookBrowser::deleteRow(int row) {
    if (row < 1 || row > static_cast<int>(m_listed.size())) return false;
    const ListedCard& listed = m_listed[row - 1];
    ContactItems items = boundItems();
    for (int i = 1; i <= items.count(); ++i) {
        ContactItem& contact = items.item(i);
        // The path alone is not enough, since several cards can share one file; the card's text
        // tells them apart. A card edited since load() no longer matches, so it is left alone and
        // the result is false.
        if (contact.filePath() != listed.filePath || contact.card().serialize() != listed.card) continue;
        contact.remove();
        // Erased only after remove() has returned: if it throws, both lists still show the
        // contact. Row 3 is index 2.
        m_rows.erase(m_rows.begin() + row - 1);
        m_listed.erase(m_listed.begin() + row - 1);
        return true;
    }
    return false;
}

void OutlookBrowser::addContact(const std::array<QString, 7>& boxes) {
    static constexpr std::array<ContactField, 7> fields{ContactField::FullName, ContactField::Mobile,
                                                        ContactField::Email1,   ContactField::Business,
                                                        ContactField::Home,     ContactField::BusinessFax,
                                                        ContactField::Pager};
    ContactItems items = boundItems();
    // The reference points into items, which must outlive the save below.
    ContactItem& contact = items.add();
    for (size_t i = 0; i < fields.size(); ++i) contact.set(fields[i], boxes[i]);
    contact.save();
}

std::vector<PbRow> OutlookBrowser::downloadRows() const {
    const CaptionTable& cap = captions();
    // Row columns in the order the info items take them.
    const std::pair<int, QString> order[] = {{2, cap.CapMobilePhone}, {3, cap.CapOfficeNumber}, {4, cap.CapFamilyNumber},
                                             {5, cap.CapFaxNumber},   {6, cap.CapPagerNumber},  {1, cap.CapEmail},
                                             {7, cap.CapAddress},     {8, cap.CapPostalCode}};
    std::vector<PbRow> out;
    for (const BrowserRow& row : m_rows) {
        QString info;
        // Empty columns give no item. A row with only mobile 555 and e-mail a@b becomes the mobile
        // label, ":555;", then the e-mail label, ":a@b;".
        for (const auto& [column, label] : order)
            if (!row[column].isEmpty()) info += label + ':' + phonebookSafe(row[column]) + ';';
        // Group and storage are the same for every row, as the columns carry neither.
        out.push_back(PbRow{row[0], info, cap.CapDefault, cap.CapHandset, QString()});
    }
    return out;
}

QStringList browserColumnTitles() {
    const CaptionTable& cap = captions();
    return {cap.CapContact,        cap.CapEmail,           cap.CapMobilePhone,     QString::fromUtf8("商务"),
            QString::fromUtf8("住宅"), QString::fromUtf8("传真"), cap.CapPager, cap.CapAddress,
            cap.CapPostalCode};
}

void writeBrowserRowsToHandset(const std::vector<PbRow>& rows) {
    AppState& s = appState();
    // The batch write's steps run on the phonebook page.
    if (s.curPage != PagePhonebook) commands().ProcPhoneBook();
    PhonebookState& pb = phonebook();
    // The page is checked again because the switch above may not have happened; the rows are then
    // dropped before the list is touched.
    if (s.curPage != PagePhonebook || pb.readInFlight) return;  // the page is reading the handset
    clearListColumnsAndRows(QStringLiteral("ListView1"));
    buildPhonebookColumns();
    pb.list1.clear();
    for (const PbRow& row : rows) pb.list1.push_back(PbListRow{row.name, row.info, row.group, row.storage, row.index, QString()});
    pb.selected1 = -1;
    s.itemSelected = false;
    showPhonebookRows(pb.list1);
    setControlVisible(QStringLiteral("ListView1"), true);
    // The list holds just these rows, so its size is also the last row's 1-based number: 3 rows
    // give 3. This and batchMode are set before the write step starts.
    pb.batchLastRow = static_cast<int>(pb.list1.size());
    s.batchMode = true;
    runPageSeam(pageSeams().writeImportedPhonebook, "writeImportedPhonebook");
}

void setBrowserBatchWrite(std::function<void(const std::vector<PbRow>&)> write) {
    // An empty function puts the default writer back, so the slot can be called without a check.
    batchWriteSlot() = write ? std::move(write) : writeBrowserRowsToHandset;
}

void startBrowserBatchWrite(const std::vector<PbRow>& rows) {
    batchWriteSlot()(rows);
}

}  // namespace corvane
