// FreeSizeParser.h - reads the handset's free bytes from the free-space answer.
#pragma once

#include <QString>
#include <optional>

namespace corvane {

// text: "WT_FREE_SIZE" followed by the handset's raw answer, e.g.
// "WT_FREE_SIZE*FREESIZE: 123456\r\n\r\nOK\r\n". The number is what stands between the first
// colon and the first "OK" after it, with white space trimmed: an optional sign and digits that
// fit a 32-bit signed number. Anything else gives no value.
std::optional<qint32> parseFreeSize(const QString& text);

}  // namespace corvane
