// OutlookBrowser.h - the contact browser's rules (FrmOutlook, FrmEdit3) without widgets: the
// contacts listed in store order, delete, add from the seven boxes, and the copy of the listed
// contacts into phonebook rows for the batch write.
#pragma once

#include "outlook/OutlookSync.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace corvane {

// One listed contact: full name, e-mail, mobile, office, home, fax, pager, address and the
// home address's postal code, in the list's column order.
using BrowserRow = std::array<QString, 9>;

class OutlookBrowser {
public:
    // Lists the store's contacts; throws ContactStoreError when the store cannot be bound.
    std::vector<BrowserRow> load();
    // Deletes the contact of listed row row (1-based) and the row: the card that was listed,
    // found by its file, whatever the folder's order is now. Answers false, deleting nothing,
    // when that card was changed or removed since it was listed.
    bool deleteRow(int row);
    // FrmEdit3's seven boxes: full name, mobile, e-mail, office, home, fax, pager.
    void addContact(const std::array<QString, 7>& boxes);
    // DownPB: the listed contacts as handset rows of the default group.
    std::vector<PbRow> downloadRows() const;

    const std::vector<BrowserRow>& rows() const { return m_rows; }

private:
    struct ListedCard {
        QString filePath;
        QByteArray card;  // serialized as listed
    };
    std::vector<BrowserRow> m_rows;
    std::vector<ListedCard> m_listed;
};

// Column titles of the list.
QStringList browserColumnTitles();

// The program's own end of DownPB: on the phonebook page, the rows become the list (an imported
// list) and the phonebook's batch write takes them to the handset.
void writeBrowserRowsToHandset(const std::vector<PbRow>& rows);
// Where the copied rows go; nullptr puts writeBrowserRowsToHandset back (tests replace it).
void setBrowserBatchWrite(std::function<void(const std::vector<PbRow>&)> write);
void startBrowserBatchWrite(const std::vector<PbRow>& rows);

}  // namespace corvane
