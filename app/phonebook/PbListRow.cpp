#include "phonebook/PbListRow.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include <QStringList>

namespace corvane {

bool PbListRow::isSim() const {
    return storage == QStringLiteral("SIM card") || storage == QStringLiteral("SIM卡");
}

bool PbListRow::isHandset() const { return !storage.isEmpty() && storage == captions().CapHandset; }

QString simStorageWord() { return tr2(QStringLiteral("SIM卡"), QStringLiteral("SIM card")); }

std::vector<PbInfoItem> splitInfoItems(const QString& info) {
    std::vector<PbInfoItem> items;
    for (const QString& piece : info.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0) items.push_back({QString(), piece});
        else items.push_back({piece.left(colon), piece.mid(colon + 1)});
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
