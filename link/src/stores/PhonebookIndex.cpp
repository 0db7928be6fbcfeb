// PhonebookIndex.cpp - see PhonebookIndex.h.
#include "stores/PhonebookIndex.h"

#include "stores/StoreFiles.h"

namespace ravhelm::stores {

// Searches a table of record IDs and fills that table from the index file. The searches treat
// 0xFFFF as the end of the list, so an entry behind the first marker counts as not listed. Loading
// fills a separate table and copies it out as its last step, which keeps the caller's table whole
// when a load fails.
bool PhonebookIdTable::contains(uint16_t id, int scanLimit) const {
    for (int i = 0; i < scanLimit && i < kIndexEntries; ++i) {
        if (m_ids[static_cast<size_t>(i)] == kIndexEnd) return false;
        if (m_ids[static_cast<size_t>(i)] == id) return true;
    }
    return false;
}

int PhonebookIdTable::firstFree(int limit) const {
    for (int i = 0; i < limit && i < kIndexEntries; ++i)
        if (m_ids[static_cast<size_t>(i)] == kIndexEnd) return i;
    return -1;
}

uint16_t PhonebookIdTable::newRecordId(int position) const {
    const auto preferred = static_cast<uint16_t>(position + 1);
    if (!contains(preferred)) return preferred;
    // With IDs 1, 2 and 4 listed, position 3 prefers ID 4, finds it taken and gets 3 here.
    for (int id = 1; id <= kIndexEntries; ++id)
        if (!contains(static_cast<uint16_t>(id))) return static_cast<uint16_t>(id);
    return 0;
}

int recordFileCount(int highestId) {
    return highestId / kRecordsPerFile + (highestId % kRecordsPerFile ? 1 : 0);
}

int LoadPhonebookIndex(const std::string& path, PhonebookIdTable* table,
                       std::chrono::milliseconds retryBound) {
    const auto data = readFileRetrying(path, kIndexFileBytes, retryBound);
    if (!data) return -1;
    if (data->size == 0) return 0;
    if (data->size != kIndexFileBytes) return -1;

    PhonebookIdTable loaded;
    int highest = 0;
    for (int i = 0; i < kIndexEntries; ++i) {
        const size_t at = static_cast<size_t>(i) * kIndexEntryBytes;
        // The low byte comes first: 0x2C, 0x01 is ID 300.
        const uint16_t id = static_cast<uint16_t>(data->bytes[at] | (data->bytes[at + 1] << 8));
        if (id == kIndexEnd) {
            // Entries start as 0, which would read as a listed ID, so the marker is spread over
            // the whole rest for firstFree to find.
            for (int j = i; j < kIndexEntries; ++j) loaded.set(j, kIndexEnd);
            break;
        }
        loaded.set(i, id);
        if (id > highest) highest = id;
    }
    if (table) *table = loaded;
    return recordFileCount(highest);
}

}  // namespace ravhelm::stores
