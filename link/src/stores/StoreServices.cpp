// StoreServices.cpp - see StoreServices.h.
#include "stores/StoreServices.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "stores/FpbText.h"

namespace ravhelm::stores {
namespace {

constexpr const char* kHandsetDir = "/app/dir/";
constexpr const char* kHandsetSmsDir = "/app/sms/";
constexpr const char* kHandsetSmsBlocks = "/app/sms/dt/";

// The copy of a store file fetched earlier goes before a new fetch: should the fetch fail, no
// file is left, and the loaders answer "unusable" rather than read an older handset's (or an
// empty) index, and no older message block reaches sms.temp.
void discardOlderCopy(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace

// --- phonebook ------------------------------------------------------------------------

uint8_t PhonebookService::readSimPhonebook(const StoreContext& context) {
    context.post(makeTextRequest(CMD_GET_SIM_PHONEBOOK, context.file("pb.sim")));
    return 1;
}

uint8_t PhonebookService::fetchIndex(const StoreContext& context) {
    discardOlderCopy(context.file("smpbtab"));
    context.post(makeGetRequest(std::string(kHandsetDir) + "smpbtab", context.file("smpbtab")));
    return 1;
}

int PhonebookService::loadIndex(const StoreContext& context) {
    return LoadPhonebookIndex(context.file("smpbtab"), &m_table, m_retryBound);
}

int PhonebookService::recordFileCount(const StoreContext& context) {
    std::lock_guard lock(m_mutex);
    return loadIndex(context);
}

uint8_t PhonebookService::fetchRecordFile(const StoreContext& context, int file) {
    if (file < 0 || file >= kMaxRecordFiles) return 0;
    std::lock_guard lock(m_mutex);
    const int files = loadIndex(context);
    if (files < 0) return 0;
    if (files == 0) return 1;
    const std::string name = "smpb" + std::to_string(file);
    discardOlderCopy(context.file(name));
    context.post(makeGetRequest(kHandsetDir + name, context.file(name)));
    return 1;
}

uint8_t PhonebookService::writeFpb(const StoreContext& context, int files) {
    std::lock_guard lock(m_mutex);
    // FPB.txt is emptied before anything else, so neither a failure nor a refused count (-1
    // from an index that could not be read) leaves an older handset's list behind for the
    // readers, which read FPB.txt whatever this answers.
    if (!writeFpbFile(context.folder, 0, m_table)) return 0;
    if (files < 0 || files > kMaxRecordFiles) return 0;
    loadIndex(context);
    return writeFpbFile(context.folder, files, m_table) ? 1 : 0;
}

int PhonebookService::takeFreeItem() {
    std::lock_guard lock(m_mutex);
    return takeFreePosition(m_table);
}

uint8_t PhonebookService::addStep(const StoreContext& context, const char* text, const char* value,
                                  int code, int defaultCode) {
    std::lock_guard lock(m_mutex);
    return m_writer.addStep(context, m_table, text, value, code, defaultCode);
}

uint8_t PhonebookService::modifyStep(const StoreContext& context, const char* text,
                                     const char* value, int code, int index, int defaultCode) {
    std::lock_guard lock(m_mutex);
    return m_writer.modifyStep(context, m_table, text, value, code, index, defaultCode);
}

uint8_t PhonebookService::stageSimEntry(const StoreContext& context, const char* name,
                                        const char* number, int index, uint8_t operation) {
    std::lock_guard lock(m_mutex);
    return m_writer.stageSimEntry(context, name, number, index, operation);
}

uint8_t PhonebookService::takeIn(const StoreContext& context, int mode) {
    std::lock_guard lock(m_mutex);
    return m_writer.takeIn(context, mode);
}

uint8_t PhonebookService::removeEntry(const StoreContext& context, int storage, int index) {
    std::lock_guard lock(m_mutex);
    return m_writer.removeEntry(context, storage, index);
}

uint8_t PhonebookService::removeMessage(const StoreContext& context, int storage, int index) {
    std::lock_guard lock(m_mutex);
    return m_writer.removeMessage(context, storage, index);
}

PhonebookIdTable PhonebookService::table() const {
    std::lock_guard lock(m_mutex);
    return m_table;
}

PbEditTarget PhonebookService::target() const {
    std::lock_guard lock(m_mutex);
    return m_writer.target();
}

void PhonebookService::setTable(const PhonebookIdTable& table) {
    std::lock_guard lock(m_mutex);
    m_table = table;
}

// --- SMS ------------------------------------------------------------------------------

uint8_t SmsService::readSimMessages(const StoreContext& context) {
    context.post(makeTextRequest(CMD_GET_SIM_SMS, context.file("sms.sim")));
    return 1;
}

uint8_t SmsService::fetchSlotFile(const StoreContext& context) {
    discardOlderCopy(context.file("smstab"));
    context.post(makeGetRequest(std::string(kHandsetSmsDir) + "smstab", context.file("smstab")));
    return 1;
}

int SmsService::fetchNextBlock(const StoreContext& context, int from) {
    constexpr int kNoneLeft = 1000, kNoneUsed = 10000;
    if (from < 0 || from >= kSmsSlots) return kNoneLeft;
    std::lock_guard lock(m_mutex);
    if (from == 0) {
        m_blockFetched.fill(false);
        const int used = LoadSmsSlotMap(context.file("smstab"), m_map, m_retryBound);
        if (used < 0) return kNoneLeft;
        if (used == 0) return kNoneUsed;
    }
    for (int slot = from; slot < kSmsSlots; ++slot) {
        if (m_map[static_cast<size_t>(slot)] != kSlotUsed) continue;
        const std::string name = smsBlockName(slot);
        const int block = slot / kSmsPerBlock;
        LinkRequest request = makeGetRequest(kHandsetSmsBlocks + name, context.file(name));
        // Each call still answers with its own request and texts; only the line is spared.
        request.servedFromCopy = blockCopyIsCurrent(context, block);
        // A block left by an earlier read must neither survive a failed fetch into sms.temp
        // nor pass for this read's copy.
        if (!request.servedFromCopy) discardOlderCopy(context.file(name));
        m_blockFetched[static_cast<size_t>(block)] = true;
        context.post(std::move(request));
        return slot;
    }
    return kNoneLeft;
}

// A block fetched earlier in this read whose copy came whole; a failed fetch is tried again.
bool SmsService::blockCopyIsCurrent(const StoreContext& context, int block) const {
    if (!m_blockFetched[static_cast<size_t>(block)]) return false;
    std::error_code error;
    const auto size = std::filesystem::file_size(context.file(smsBlockName(block * kSmsPerBlock)), error);
    return !error && size == kSmsBlockBytes;
}

int SmsService::writeSmsTemp(const StoreContext& context) {
    std::lock_guard lock(m_mutex);
    writeSmsTempFile(context.folder, m_map);
    return 0;
}

int SmsService::countUsedSlots(const char* path) {
    std::lock_guard lock(m_mutex);
    m_map.fill(0);
    m_blockFetched.fill(false);
    if (!path) return -1;
    SmsSlotMap scratch{};
    return LoadSmsSlotMap(path, scratch, m_retryBound);
}

SmsSlotMap SmsService::slotMap() const {
    std::lock_guard lock(m_mutex);
    return m_map;
}

int sendSms(const StoreContext& context, const char* text, const char* number) {
    if (!text || !number || !*text || !*number) return 1;
    if (std::strspn(number, "0123456789+") != std::strlen(number)) return 2;
    // Longer texts and numbers than the request carries are refused, never cut.
    if (std::strlen(number) > kMaxSmsNumber || std::strlen(text) > kMaxSmsText) return 1;
    LinkRequest request;
    request.id = CMD_SEND_SMS;
    request.smsNumber = number;
    request.smsText = text;
    context.post(std::move(request));
    return 0;
}

PhonebookService& libraryPhonebook() {
    static PhonebookService service;
    return service;
}

SmsService& librarySms() {
    static SmsService service;
    return service;
}

}  // namespace ravhelm::stores
