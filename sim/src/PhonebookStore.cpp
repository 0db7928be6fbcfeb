/*
 * Keeps the phonebook as an index of IDs, record files and a table of used IDs, all read and
 * written whole through HandsetFileSystem. Nothing is cached, so each call sees the files as they
 * are. The index decides which IDs exist; record() looks only at the record files and can return
 * an unlisted one.
 */
#include "PhonebookStore.h"

#include "ByteFields.h"
#include "HandsetFileSystem.h"
#include "PhonebookRecord.h"

#include <algorithm>

namespace handset {

namespace {
const std::string kIndexPath = "/app/dir/smpbtab";
const std::string kCharTablePath = "/app/dir/smpbchartab";
}  // namespace

std::string buildPbIndex(const std::vector<std::uint16_t>& ids) {
    std::string buf(kPbIndexBytes, '\0');
    for (std::size_t i = 0; i < kPbIndexEntries; ++i) {
        // For IDs 3 and 7, offsets 0 and 26 hold the IDs and each entry from offset 52 on holds
        // the end mark. IDs beyond the 1,000th are not written.
        bytes::putU16LE(buf, i * kPbIndexEntryBytes, i < ids.size() ? ids[i] : kPbEndOfList);
    }
    return buf;
}

std::optional<std::vector<std::uint16_t>> parsePbIndex(const std::string& buf) {
    if (buf.empty()) return std::vector<std::uint16_t>{};
    if (buf.size() != kPbIndexBytes) return std::nullopt;
    std::vector<std::uint16_t> ids;
    for (std::size_t i = 0; i < kPbIndexEntries; ++i) {
        std::uint16_t id = bytes::getU16LE(buf, i * kPbIndexEntryBytes);
        if (id == kPbEndOfList) break;
        ids.push_back(id);
    }
    return ids;
}

std::string pbRecordFilePath(int fileNumber) { return "/app/dir/smpb" + std::to_string(fileNumber); }

std::vector<std::uint16_t> PhonebookStore::ids() const {
    auto bytes = m_fs.readFile(kIndexPath);
    auto ids = bytes ? parsePbIndex(*bytes) : std::nullopt;
    // A missing index or one of the wrong size reads as an empty list, so contains() is then false
    // for every ID.
    return ids ? *ids : std::vector<std::uint16_t>{};
}

bool PhonebookStore::contains(int id) const {
    auto list = ids();
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::optional<std::string> PhonebookStore::record(int id) const {
    if (id < 1 || id > kPbHighestId) return std::nullopt;
    auto file = m_fs.readFile(pbRecordFilePath((id - 1) / int(kPbRecordsPerFile)));
    // ID 45 is in file 44 / 20 = 2 at position 44 % 20 = 4, which is byte 4 * 403 = 1612.
    std::size_t at = std::size_t((id - 1) % int(kPbRecordsPerFile)) * kHandsetPbRecordBytes;
    if (!file || file->size() < at + kHandsetPbRecordBytes) return std::nullopt;
    return file->substr(at, kHandsetPbRecordBytes);
}

bool PhonebookStore::put(int id, const std::string& record403) {
    if (id < 1 || id > kPbHighestId || record403.size() != kHandsetPbRecordBytes) return false;
    auto list = ids();
    bool listed = std::find(list.begin(), list.end(), id) != list.end();
    if (!listed && list.size() >= kPbIndexEntries) return false;
    // The record is written before its ID is listed, so a failure here does not leave a new ID in
    // the index without its record. A listed ID keeps its place.
    if (!writeRecordBytes(id, record403)) return false;
    if (!listed) {
        list.push_back(std::uint16_t(id));
        if (!saveIds(list)) return false;
    }
    return markCharTable(id, true);
}

bool PhonebookStore::remove(int id) {
    auto list = ids();
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    if (!saveIds(list)) return false;
    // The check avoids creating or growing a record file just to hold zeros.
    if (record(id)) writeRecordBytes(id, std::string(kHandsetPbRecordBytes, '\0'));
    return markCharTable(id, false);
}

bool PhonebookStore::saveIds(const std::vector<std::uint16_t>& ids) { return m_fs.writeFile(kIndexPath, buildPbIndex(ids)); }

// A record file grows in whole zero-filled records up to the one written.
bool PhonebookStore::writeRecordBytes(int id, const std::string& record403) {
    std::string path = pbRecordFilePath((id - 1) / int(kPbRecordsPerFile));
    std::string file = m_fs.readFile(path).value_or(std::string());
    // Cuts off an incomplete last record: 1000 bytes shrink to 806. Writing position 4 then grows
    // the file to 2015 bytes, with positions 2 and 3 zero.
    file.resize(file.size() / kHandsetPbRecordBytes * kHandsetPbRecordBytes);
    std::size_t at = std::size_t((id - 1) % int(kPbRecordsPerFile)) * kHandsetPbRecordBytes;
    if (file.size() < at + kHandsetPbRecordBytes) file.resize(at + kHandsetPbRecordBytes, '\0');
    file.replace(at, kHandsetPbRecordBytes, record403);
    return m_fs.writeFile(path, file);
}

// The id must lie in 1 to kPbHighestId, since id - 1 indexes the table directly. A table that is
// missing or has the wrong size is started afresh with every byte 0xFF.
bool PhonebookStore::markCharTable(int id, bool present) {
    std::string table = m_fs.readFile(kCharTablePath).value_or(std::string());
    if (table.size() != kPbCharTableBytes) table.assign(kPbCharTableBytes, char(0xFF));
    table[std::size_t(id - 1)] = present ? '\0' : char(0xFF);
    return m_fs.writeFile(kCharTablePath, table);
}

}  // namespace handset
