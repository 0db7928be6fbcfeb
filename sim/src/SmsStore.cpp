/*
 * Keeps messages in two places: a map with one byte per slot says which slots are in use, and
 * block files hold the records themselves. Files are read afresh for each operation and written
 * back whole, so nothing is cached between calls. The map decides: message() does not look at a
 * record whose slot is not marked.
 */
#include "SmsStore.h"

#include "HandsetFileSystem.h"

#include <cstdio>

namespace handset {

namespace {
const std::string kSlotFilePath = "/app/sms/smstab";
// The cast matters: where char is signed, a byte read from the file would not equal the int 0xFF.
constexpr char kUsed = char(0xFF);
}  // namespace

std::string smsBlockPath(int block) {
    char name[32];
    std::snprintf(name, sizeof name, "sms%04d", block);
    return std::string("/app/sms/dt/") + name;
}

// A missing file or one of the wrong size counts as an empty map, so callers can index it without
// a check.
std::string SmsStore::slotFile() const {
    std::string file = m_fs.readFile(kSlotFilePath).value_or(std::string());
    if (file.size() != kSmsSlotFileBytes) file.assign(kSmsSlotFileBytes, '\0');
    return file;
}

std::vector<int> SmsStore::usedSlots() const {
    std::string file = slotFile();
    std::vector<int> slots;
    for (int i = 0; i < kSmsSlots; ++i) {
        if (file[kSmsSlotMapOffset + std::size_t(i)] == kUsed) slots.push_back(i);
    }
    return slots;
}

bool SmsStore::isUsed(int slot) const {
    return slot >= 0 && slot < kSmsSlots && slotFile()[kSmsSlotMapOffset + std::size_t(slot)] == kUsed;
}

std::optional<SmsRecord> SmsStore::message(int slot) const {
    if (!isUsed(slot)) return std::nullopt;
    auto block = m_fs.readFile(smsBlockPath(slot / int(kSmsRecordsPerBlock)));
    if (!block || block->size() != kSmsBlockBytes) return std::nullopt;
    // Slot 47 is record 7 of block 2, at byte 2,464.
    return parseSmsRecord(std::string_view(*block).substr(std::size_t(slot) % kSmsRecordsPerBlock * kSmsRecordBytes,
                                                          kSmsRecordBytes));
}

// The record is written before the slot is marked, so a failed write does not leave a newly marked
// slot without its message.
bool SmsStore::put(int slot, const SmsRecord& record) {
    if (slot < 0 || slot >= kSmsSlots || !writeRecordBytes(slot, buildSmsRecord(record))) return false;
    std::string file = slotFile();
    file[kSmsSlotMapOffset + std::size_t(slot)] = kUsed;
    return m_fs.writeFile(kSlotFilePath, file);
}

bool SmsStore::remove(int slot) {
    if (!isUsed(slot)) return false;
    std::string file = slotFile();
    file[kSmsSlotMapOffset + std::size_t(slot)] = '\0';
    // The slot is freed first; if zeroing then fails, the result is false although the slot is
    // already free.
    return m_fs.writeFile(kSlotFilePath, file) && writeRecordBytes(slot, std::string(kSmsRecordBytes, '\0'));
}

bool SmsStore::writeRecordBytes(int slot, const std::string& record352) {
    std::string path = smsBlockPath(slot / int(kSmsRecordsPerBlock));
    std::string block = m_fs.readFile(path).value_or(std::string());
    // A block that is missing or has the wrong size starts again as zeros.
    if (block.size() != kSmsBlockBytes) block.assign(kSmsBlockBytes, '\0');
    block.replace(std::size_t(slot) % kSmsRecordsPerBlock * kSmsRecordBytes, kSmsRecordBytes, record352);
    return m_fs.writeFile(path, block);
}

}  // namespace handset
