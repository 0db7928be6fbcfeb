// StoreServices.h - the state the store exports keep between calls and their operations.
// Each service locks its own state, so calls from several threads never race.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "stores/PhonebookIndex.h"
#include "stores/PhonebookWriter.h"
#include "stores/SmsStore.h"
#include "stores/StoreFiles.h"
#include "stores/StoreContext.h"

namespace ravhelm::stores {

// Phonebook read and write: PhonebookIdTable, the record being built and PbEditTarget.
class PhonebookService {
public:
    explicit PhonebookService(std::chrono::milliseconds retryBound = kLoaderRetryBound)
        : m_retryBound(retryBound) {}

    uint8_t readSimPhonebook(const StoreContext& context);          // VBReadPBinSIM
    uint8_t fetchIndex(const StoreContext& context);                // VBReadPBindxFlash
    int recordFileCount(const StoreContext& context);               // VBGetFlashPBFileSum
    uint8_t fetchRecordFile(const StoreContext& context, int file); // VBGetFlashPB
    uint8_t writeFpb(const StoreContext& context, int files);       // VBGetFlashPBFromFile
    int takeFreeItem();                                             // VBGetFPBFreeItem

    uint8_t addStep(const StoreContext& context, const char* text, const char* value, int code,
                    int defaultCode);
    uint8_t modifyStep(const StoreContext& context, const char* text, const char* value,
                       int code, int index, int defaultCode);
    uint8_t stageSimEntry(const StoreContext& context, const char* name, const char* number,
                          int index, uint8_t operation);
    uint8_t takeIn(const StoreContext& context, int mode);
    uint8_t removeEntry(const StoreContext& context, int storage, int index);
    uint8_t removeMessage(const StoreContext& context, int storage, int index);

    // Copies for tests and diagnostics.
    PhonebookIdTable table() const;
    PbEditTarget target() const;
    void setTable(const PhonebookIdTable& table);

private:
    int loadIndex(const StoreContext& context);

    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_retryBound;
    PhonebookIdTable m_table;
    PhonebookWriter m_writer;
};

// Handset SMS store: SmsSlotMap and the SMS requests.
class SmsService {
public:
    explicit SmsService(std::chrono::milliseconds retryBound = kLoaderRetryBound)
        : m_retryBound(retryBound) {}

    uint8_t readSimMessages(const StoreContext& context);           // VBSimSMS
    uint8_t fetchSlotFile(const StoreContext& context);             // VBFlashSMSInDFile
    int fetchNextBlock(const StoreContext& context, int from);      // VBGetFlashSMS
    int writeSmsTemp(const StoreContext& context);                  // VBWriteFlashSMS
    int countUsedSlots(const char* path);                           // VBGetSMSNumInFlash

    SmsSlotMap slotMap() const;

private:
    bool blockCopyIsCurrent(const StoreContext& context, int block) const;

    mutable std::mutex m_mutex;
    std::chrono::milliseconds m_retryBound;
    SmsSlotMap m_map{};
    // Blocks fetched since the slot map was loaded: the used slots of one block share one
    // fetch, which is the better part of a read's line time.
    std::array<bool, kSmsSlots / kSmsPerBlock> m_blockFetched{};
};

// VBSendSMS: 0 queued; 1 empty or too long text or number; 2 a number character outside
// "0123456789+".
inline constexpr size_t kMaxSmsNumber = 20;
inline constexpr size_t kMaxSmsText = 160;
int sendSms(const StoreContext& context, const char* text, const char* number);

// The library's services.
PhonebookService& libraryPhonebook();
SmsService& librarySms();

}  // namespace ravhelm::stores
