// FileListRow.h - one row of a handset file page (pictures, ringtones, photos).
//
// The page list holds one row per file of the handset folder and then empty filler rows, so
// that each folder listing adds at least kListingRows rows. A row with an empty name is a
// filler: no command treats it as a file.
#pragma once

#include <QString>

namespace corvane {

struct FileListRow {
    QString name;   // file name as the handset listed it
    QString status; // CapUsed ("已使用" / "Used"); empty on fillers
    QString size;   // size in bytes, the listing's text; empty on fillers

    bool isFiller() const { return name.isEmpty(); }
    bool operator==(const FileListRow&) const = default;
};

// Rows each folder listing adds at least (files first, then fillers).
inline constexpr int kListingRows = 41;

}  // namespace corvane
