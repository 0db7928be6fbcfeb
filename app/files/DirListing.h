// DirListing.h - the folder listing the library writes to List.temp, turned into page rows.
//
// List.temp holds the handset's raw answer to "AT*LIST": a "*LIST:" line, one line per entry
// ("type,name,size", type 0 a file, anything else a folder), then "OK". The handset does not
// quote names, so a name that holds commas is everything between the first and the last field.
#pragma once

#include "files/FileListRow.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

// One entry line: a file row (status usedWord), or nothing for a folder, an empty line or a
// line with fewer than three fields.
std::optional<FileListRow> parseListingLine(const QString& line, const QString& usedWord);

// The files of a whole listing text, in the handset's order: the first line is skipped, the
// listing ends at the end of the text or at a line that is "OK" once trimmed.
std::vector<FileListRow> parseDirListing(const QString& text, const QString& usedWord);

// Adds files to list, then filler rows until this listing has added kListingRows rows (none
// when there were that many files or more).
void appendListing(std::vector<FileListRow>& list, const std::vector<FileListRow>& files);

// Sorts by name, descending (fillers, with empty names, therefore stand last).
void sortByNameDescending(std::vector<FileListRow>& list);

}  // namespace corvane
