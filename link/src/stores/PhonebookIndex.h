// PhonebookIndex.h - the handset phonebook index (smpbtab) and the library's copy of its IDs.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace ravhelm::stores {

inline constexpr int kIndexEntries = 1000;
inline constexpr int kIndexEntryBytes = 26;
inline constexpr uint64_t kIndexFileBytes = kIndexEntries * kIndexEntryBytes;  // 26,000
inline constexpr uint16_t kIndexEnd = 0xFFFF;
inline constexpr int kRecordsPerFile = 20;
inline constexpr int kFreeSearchLimit = 500;  // new records go into the first 500 positions
inline constexpr int kMaxRecordFiles = kIndexEntries / kRecordsPerFile;  // 50

// PhonebookIdTable: the record IDs of the last loaded index in index order, kIndexEnd from
// the end marker on; all 0 before the first load. The write path marks positions in it.
class PhonebookIdTable {
public:
    uint16_t at(int position) const { return m_ids[static_cast<size_t>(position)]; }
    void set(int position, uint16_t id) { m_ids[static_cast<size_t>(position)] = id; }

    // True when id is listed before the end marker (scanning at most scanLimit entries).
    bool contains(uint16_t id, int scanLimit = kIndexEntries) const;
    // First position below limit that holds the end marker, or -1.
    int firstFree(int limit = kFreeSearchLimit) const;
    // The ID a new record takes: position + 1 while the listed IDs run without a gap (the
    // handset's own numbering), else the lowest ID not listed, so that a record deleted from
    // the middle never makes the new one collide with a listed ID. 0 when none is free.
    uint16_t newRecordId(int position) const;

private:
    std::array<uint16_t, kIndexEntries> m_ids{};
};

// Record files the highest ID implies: highest / 20, a remainder counting as one more.
int recordFileCount(int highestId);

// Loads an index file: the record-file count, 0 for an empty file (table unchanged), -1 for
// a file of any other size than 26,000 bytes or one that never opened within retryBound
// (table unchanged). table may be null.
int LoadPhonebookIndex(const std::string& path, PhonebookIdTable* table,
                       std::chrono::milliseconds retryBound);

}  // namespace ravhelm::stores
