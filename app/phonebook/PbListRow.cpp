/*
 * Tells which store a contact row belongs to and takes its packed info text apart. splitInfoItems
 * walks the whole text, while the firstItem functions look only at its first separators. The SIM
 * word is recognised in both languages, the handset word only as the current captions have it.
 */
#include "phonebook/PbListRow.h"

#include "phonebook/RecordCodes.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include <QStringList>
#include <algorithm>

namespace corvane {

bool PbListRow::isSim() const {
    return storage == QStringLiteral("SIM card") || storage == QStringLiteral("SIM卡");
}

bool PbListRow::isHandset() const { return !storage.isEmpty() && storage == captions().CapHandset; }

void insertAboveFillers(std::vector<PbListRow>& rows, PbListRow row) {
    // A nameless row with a storage word is no filler. Without fillers the row goes to the end.
    auto firstFiller = std::find_if(rows.begin(), rows.end(), [](const PbListRow& r) {
        return r.filler || (r.name.isEmpty() && !r.isSim() && !r.isHandset());
    });
    rows.insert(firstFiller, std::move(row));
}

QString simStorageWord() { return tr2(QStringLiteral("SIM卡"), QStringLiteral("SIM card")); }

std::vector<PbInfoItem> splitInfoItems(const QString& info) {
    std::vector<PbInfoItem> items;
    QStringList pieces = info.split(QLatin1Char(';'));
    if (pieces.back().isEmpty()) pieces.pop_back();  // the ";" that ends the last item
    qsizetype at = 0;  // where the piece begins in info
    for (const QString& piece : pieces) {
        const qsizetype begin = at;
        at += piece.size() + 1;
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        const int code = colon >= 0 ? itemCodeOfAnyLabel(piece.left(colon).trimmed()) : -1;
        // If "Address" is a known label, "Address:Road 1; Gate 2;" splits into two pieces, and "
        // Gate 2" is joined back with its ";". The first piece has nothing to join, so it starts
        // an item even with an unknown label.
        if (code < 0 && !items.empty()) {
            PbInfoItem& last = items.back();
            last.value += QLatin1Char(';') + piece;
            last.text += QLatin1Char(';') + piece;
            continue;
        }
        if (piece.isEmpty()) continue;
        if (colon < 0) {
            items.push_back({QString(), piece, piece});
            continue;
        }
        if (code == CodeNotes) {
            // The note closes the info: whatever follows its label is its text, a "; Label:"
            // typed into it included.
            QString text = info.mid(begin);
            if (text.endsWith(QLatin1Char(';'))) text.chop(1);
            // colon was found in piece but fits text too, since both begin at the same place.
            items.push_back({piece.left(colon), text.mid(colon + 1), text});
            break;
        }
        items.push_back({piece.left(colon), piece.mid(colon + 1), piece});
    }
    return items;
}

QString firstItemValue(const QString& info) {
    const qsizetype colon = info.indexOf(QLatin1Char(':'));
    QString rest = colon < 0 ? info : info.mid(colon + 1);
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? rest : rest.left(semicolon);
}

QString firstItemLabel(const QString& info) {
    const qsizetype colon = info.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : info.left(colon);
}

}  // namespace corvane
