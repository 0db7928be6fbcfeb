/*
 * Cuts the number out of the free-space answer and gives up at the first part that does not fit.
 */
#include "connection/FreeSizeParser.h"

namespace corvane {

std::optional<qint32> parseFreeSize(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) return std::nullopt;
    const qsizetype ok = text.indexOf(QLatin1String("OK"), colon + 1);
    if (ok < 0) return std::nullopt;
    // For ": 123456\r\n\r\nOK" the piece is " 123456\r\n\r\n", trimmed to "123456".
    const QString number = text.mid(colon + 1, ok - colon - 1).trimmed();
    if (number.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return std::nullopt;
    }
    bool converted = false;
    const int value = number.toInt(&converted, 10);
    // A lone "-" passes the loop above and is turned down here.
    if (!converted) return std::nullopt; // also on overflow
    return value;
}

}  // namespace corvane
