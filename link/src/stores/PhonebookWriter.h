// PhonebookWriter.h - the write path of the handset phonebook: a record is built field by
// field (head, items, commit), written to the work file sypb0 and put into the handset as
// /app/dir/tmp.dat; an AT*SYPH command then makes the handset take it in or delete an entry.
#pragma once

#include <cstdint>
#include <string>

#include "stores/PhonebookIndex.h"
#include "stores/PhonebookRecord.h"
#include "stores/StoreContext.h"

namespace ravhelm::stores {

// The entry the next AT*SYPH take-in works on.
struct PbEditTarget {
    uint8_t storage = 0;    // 0 SIM card, 1 handset
    uint8_t operation = 0;  // 1 modify, 2 add
    uint16_t index = 0;     // handset position / record ID, or SIM position
};

inline constexpr int kMaxEntryIndex = 1000;
inline constexpr const char* kWorkFileName = "sypb0";
inline constexpr const char* kHandsetWorkFile = "/app/dir/tmp.dat";

// Not thread-safe by itself: the library keeps one instance under a lock.
class PhonebookWriter {
public:
    // One step of a new (VBADDFlashPB) or a changed (VBModFlashPB) handset record.
    uint8_t addStep(const StoreContext& context, PhonebookIdTable& table, const char* text,
                    const char* value, int code, int defaultCode);
    uint8_t modifyStep(const StoreContext& context, PhonebookIdTable& table, const char* text,
                       const char* value, int code, int index, int defaultCode);

    // A SIM entry (VBAddPBItem / VBModPBItem): operation 2 add, 1 modify.
    uint8_t stageSimEntry(const StoreContext& context, const char* name, const char* number,
                          int index, uint8_t operation);

    // VBSYPH: take the staged file in as new (mode 0) or changed (mode 1).
    uint8_t takeIn(const StoreContext& context, int mode) const;
    // VBDEL: "AT*SYPH=2,storage,index".
    uint8_t removeEntry(const StoreContext& context, int storage, int index);
    // VBDELSMS: "AT*SYSM=6,storage,index".
    uint8_t removeMessage(const StoreContext& context, int storage, int index);

    const PbEditTarget& target() const { return m_target; }
    const PbRecordDraft& draft() const { return m_draft; }

private:
    enum class Kind { New, Changed };
    uint8_t step(const StoreContext& context, PhonebookIdTable& table, const char* text,
                 const char* value, int code, int defaultCode, Kind kind, int index);
    uint8_t commit(const StoreContext& context, PhonebookIdTable& table, int defaultCode,
                   Kind kind, int index);
    void queueWorkFilePut(const StoreContext& context) const;

    PbRecordDraft m_draft;
    PbEditTarget m_target;
};

// The work file of a handset record (403 bytes, no storage byte) or of a SIM entry (name and
// number fields); false, and no file left, when it cannot be written.
bool WriteHandsetRecordFile(const std::string& path, const HandsetRecordBytes& record);
bool WriteSimRecordFile(const std::string& path, const SimRecordBytes& entry);

// VBGetFPBFreeItem: the first free position among the first 500, marked with its own
// position, or -1.
int takeFreePosition(PhonebookIdTable& table);

}  // namespace ravhelm::stores
