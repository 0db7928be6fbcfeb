// PhonebookWriter.cpp - see PhonebookWriter.h.
#include "stores/PhonebookWriter.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "stores/StoreFiles.h"

namespace ravhelm::stores {
namespace {

// Collects a phonebook record over several calls, writes it to a work file and queues the requests
// that bring it into the handset. A step with code 30 to 35 starts the draft, further steps fill
// it, and code 40 commits it. A commit or a staged SIM entry also sets m_target, from which takeIn
// builds its command, so takeIn belongs after one that answered 1. The removals overwrite the
// storage and index in m_target too, so none should come between staging and takeIn.
constexpr int kCommitCode = 40;
constexpr int kGroupByteCode = 12;

// The group byte as decimal text 0-255; anything else is no group byte.
std::optional<uint8_t> groupByte(std::string_view text) {
    // Three digits at most keep the sum below 1000, so it cannot overflow. "007" gives 7, while
    // "256" passes here and is refused by the range check.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    return static_cast<uint8_t>(value);
}

// A null pointer counts as empty text, so a caller may pass null for the argument a step does not
// use.
std::string_view orEmpty(const char* text) { return text ? std::string_view(text) : std::string_view(); }

std::string format(const char* pattern, int a, int b, int c, int d = 0) {
    char text[64];
    // Patterns with fewer than four conversions ignore the surplus arguments, which is why the
    // removals can pass a 0 that never appears in the command.
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

bool validStorage(int storage) { return storage == 0 || storage == 1; }

// A work file that cannot be written must not let an older one go to the handset.
bool writeWorkFile(const std::string& path, const uint8_t* bytes, size_t size) {
    if (writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes), size))) return true;
    std::remove(path.c_str());
    return false;
}

}  // namespace

bool WriteHandsetRecordFile(const std::string& path, const HandsetRecordBytes& record) {
    return writeWorkFile(path, record.data(), record.size());
}

bool WriteSimRecordFile(const std::string& path, const SimRecordBytes& entry) {
    return writeWorkFile(path, entry.data(), entry.size());
}

uint8_t PhonebookWriter::addStep(const StoreContext& context, PhonebookIdTable& table,
                                 const char* text, const char* value, int code, int defaultCode) {
    // The index is a dummy for a new record: commit takes the position and ID from the table
    // instead.
    return step(context, table, text, value, code, defaultCode, Kind::New, 0);
}

uint8_t PhonebookWriter::modifyStep(const StoreContext& context, PhonebookIdTable& table,
                                    const char* text, const char* value, int code, int index,
                                    int defaultCode) {
    return step(context, table, text, value, code, defaultCode, Kind::Changed, index);
}

uint8_t PhonebookWriter::step(const StoreContext& context, PhonebookIdTable& table,
                              const char* text, const char* value, int code, int defaultCode,
                              Kind kind, int index) {
    if (code == kCommitCode) return commit(context, table, defaultCode, kind, index);
    if (code >= 30 && code <= 35) {
        // The whole draft is reset, so nothing of the previous record carries over. For the same
        // reason this step must come before the items; sent later, it would wipe them. Code 33
        // sets group 3, which a later group byte step can replace.
        m_draft = PbRecordDraft{};
        m_draft.name = orEmpty(text);
        m_draft.group = static_cast<uint8_t>(code - 30);
        return 1;
    }
    // Codes 101 to 105 fold onto 1 to 5: 103 and 3 both fill the third slot and give it type 3.
    const int item = (code >= 101 && code <= 105) ? code - 100 : code;
    if (item >= 1 && item <= 5) {
        m_draft.numbers[static_cast<size_t>(item - 1)] = packNumber(orEmpty(value));
        m_draft.types[static_cast<size_t>(item - 1)] = static_cast<uint8_t>(item);
        return 1;
    }
    switch (code) {
        case 6: m_draft.email = orEmpty(value); return 1;
        case 7: m_draft.address = orEmpty(value); return 1;
        case 8: m_draft.postalCode = orEmpty(value); return 1;
        case 9: m_draft.notes = orEmpty(value); return 1;
        case kGroupByteCode: {
            const auto group = groupByte(orEmpty(value));
            // A refused value leaves the group set earlier in the draft.
            if (!group) return 0;
            m_draft.group = *group;
            return 1;
        }
        default: break;
    }
    if (code <= 0 || code == 100) return 0;
    // These codes store nothing for either kind; they only answer differently, 0 for a new record
    // and 1 for a changed one.
    if (code == 10 || code == 11 || code >= 106) return kind == Kind::New ? 0 : 1;
    return 1;  // 13-29, 36-39, 41-99: nothing to store
}

uint8_t PhonebookWriter::commit(const StoreContext& context, PhonebookIdTable& table,
                                int defaultCode, Kind kind, int index) {
    PbEditTarget target;
    target.storage = 1;
    int newPosition = -1;
    if (kind == Kind::New) {
        // No free position: refuse rather than write over an existing record.
        const int position = table.firstFree();
        // ID 0 covers both refusals, no free position and no unused ID. With IDs 1 to 7 listed,
        // position 7 gets ID 8, and the target index becomes 7.
        const uint16_t id = position < 0 ? 0 : table.newRecordId(position);
        if (id == 0) return 0;
        target.operation = 2;
        // The take-in names the record by its ID, index + 1.
        target.index = static_cast<uint16_t>(id - 1);
        newPosition = position;
    } else {
        // The range is checked before the cast to 16 bits, which would turn -1 into 65535.
        if (index < 0 || index > kMaxEntryIndex) return 0;
        target.operation = 1;
        target.index = static_cast<uint16_t>(index);
    }
    // The file is written before anything is queued or recorded. If that fails, the table keeps
    // its free position and m_target its former value.
    if (!WriteHandsetRecordFile(context.file(kWorkFileName), buildHandsetRecord(m_draft, defaultCode)))
        return 0;
    queueWorkFilePut(context);
    // Marking the position with the new ID makes the next add choose another position and another
    // ID, even though the index has not been loaded again.
    if (kind == Kind::New) table.set(newPosition, static_cast<uint16_t>(target.index + 1));
    m_target = target;
    return 1;
}

uint8_t PhonebookWriter::stageSimEntry(const StoreContext& context, const char* name,
                                       const char* number, int index, uint8_t operation) {
    if (index < 0 || index > kMaxEntryIndex) return 0;
    // SIM entries use the same work file as handset records, so staging one replaces a record
    // committed before it.
    if (!WriteSimRecordFile(context.file(kWorkFileName), buildSimRecord(orEmpty(name), orEmpty(number))))
        return 0;
    queueWorkFilePut(context);
    m_target = PbEditTarget{0, operation, static_cast<uint16_t>(index)};
    return 1;
}

void PhonebookWriter::queueWorkFilePut(const StoreContext& context) const {
    context.post(makePutRequest(context.file(kWorkFileName), kHandsetWorkFile));
}

uint8_t PhonebookWriter::takeIn(const StoreContext& context, int mode) const {
    if (mode != 0 && mode != 1) return 0;
    const int index = m_target.index;
    const int previous = index == 0 ? 50 : index - 1;
    // Mode 0 sends the index plus one, mode 1 the index itself. For handset index 7 that gives
    // "AT*SYPH=0,1,8,6" and "AT*SYPH=1,1,7,6"; for index 0 the last number is 50. The mode alone
    // picks the command; the operation in m_target is not consulted.
    const std::string command = mode == 0
        ? format("AT*SYPH=0,%d,%d,%d\r", m_target.storage, index + 1, previous)
        : format("AT*SYPH=1,%d,%d,%d\r", m_target.storage, index, previous);
    context.post(makeTextRequest(CMD_SYPH, command));
    return 1;
}

uint8_t PhonebookWriter::removeEntry(const StoreContext& context, int storage, int index) {
    if (!validStorage(storage) || index < 0 || index > kMaxEntryIndex) return 0;
    // Only storage and index change here; the operation keeps the value of the last staged entry.
    m_target.storage = static_cast<uint8_t>(storage);
    m_target.index = static_cast<uint16_t>(index);
    context.post(makeTextRequest(CMD_SYPH, format("AT*SYPH=2,%d,%d\r", storage, index, 0)));
    return 1;
}

uint8_t PhonebookWriter::removeMessage(const StoreContext& context, int storage, int index) {
    // Handset messages end at index 999, while storage 0 accepts up to 1000.
    const int highest = storage == 1 ? kIndexEntries - 1 : kMaxEntryIndex;
    if (!validStorage(storage) || index < 0 || index > highest) return 0;
    m_target.storage = static_cast<uint8_t>(storage);
    m_target.index = static_cast<uint16_t>(index);
    context.post(makeTextRequest(CMD_SYPH, format("AT*SYSM=6,%d,%d\r", storage, index, 0)));
    return 1;
}

int takeFreePosition(PhonebookIdTable& table) {
    const int position = table.firstFree();
    // Any value other than the end marker makes the position taken, so a second call returns the
    // next free one. When none is free, the table stays unchanged and the answer is -1.
    if (position >= 0) table.set(position, static_cast<uint16_t>(position));
    return position;
}

}  // namespace ravhelm::stores
