// PhonebookStore.h - the handset phonebook's files under /app/dir/.
//
//   smpbtab      26,000 bytes: 1,000 entries of 26 bytes, each a record ID (u16 LE) and 24
//                zero bytes; 0xFFFF ends the list. New IDs take the first free entry.
//   smpb<n>      records of 403 bytes; ID k is record (k-1) % 20 of file (k-1) / 20.
//   smpbchartab  1,000 bytes; byte k-1 is 0x00 while record k exists, 0xFF when free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace handset {

class HandsetFileSystem;

constexpr std::size_t kPbIndexBytes = 26'000;
constexpr std::size_t kPbIndexEntryBytes = 26;
constexpr std::size_t kPbIndexEntries = 1'000;
constexpr std::size_t kPbRecordsPerFile = 20;
constexpr std::size_t kPbCharTableBytes = 1'000;
constexpr std::uint16_t kPbEndOfList = 0xFFFF;
constexpr int kPbHighestId = 1'000;

// The index file's bytes for a list of IDs, and back (an empty file is an empty list;
// nullopt for any size other than 0 or 26,000).
std::string buildPbIndex(const std::vector<std::uint16_t>& ids);
std::optional<std::vector<std::uint16_t>> parsePbIndex(const std::string& bytes);

std::string pbRecordFilePath(int fileNumber);  // "/app/dir/smpb<n>"

class PhonebookStore {
public:
    explicit PhonebookStore(HandsetFileSystem& fs) : m_fs(fs) {}

    std::vector<std::uint16_t> ids() const;
    bool contains(int id) const;
    // The 403 record bytes of a listed or unlisted ID, when its file holds them.
    std::optional<std::string> record(int id) const;

    // Stores the record and lists its ID (at the first free entry) if it is not listed yet.
    bool put(int id, const std::string& record403);
    // Unlists the ID (the list closes up) and zeroes its record.
    bool remove(int id);

private:
    bool saveIds(const std::vector<std::uint16_t>& ids);
    bool writeRecordBytes(int id, const std::string& record403);
    bool markCharTable(int id, bool present);

    HandsetFileSystem& m_fs;
};

}  // namespace handset
