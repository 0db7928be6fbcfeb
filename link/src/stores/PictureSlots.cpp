// PictureSlots.cpp - see PictureSlots.h.
#include "stores/PictureSlots.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <cstring>

#include "CommandText.h"
#include "ravhelm.h"
#include "stores/StoreFiles.h"
#include "stores/StoreText.h"

namespace ravhelm::stores {
namespace {

// Manages the forty picture slots through a local copy of the handset's index and through queued
// requests. uploadPictureIndex drops the old copy and queues a fetch; once that has arrived,
// readPictureIndex reports it as notifications. putPicture and deletePicture need a complete copy,
// and they change and save it before they queue anything. Callers count slots from 1, whereas
// index entries, file names and commands count from 0. The platform decides the form of the file
// names and the way a picture is put.
bool validSlot(int slot) { return slot >= 1 && slot <= kPictureSlots; }

std::string formatted(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The 6-bit handset file name of a short ASCII name.
std::string posixName(const std::string& name) {
    char text[64] = {};
    // StringToPosix rewrites the text in place, so the name is cut to 20 bytes and the rest of the
    // zeroed buffer stays free as room for the result.
    std::memcpy(text, name.data(), std::min(name.size(), size_t{20}));
    StringToPosix(text);
    return fieldText(reinterpret_cast<const uint8_t*>(text), sizeof text);
}

uint8_t* entryOf(std::vector<uint8_t>& index, int slot) {
    // Slot 3 starts at byte 72. The slot must have passed validSlot, since slot 0 would point
    // before the data.
    return index.data() + static_cast<size_t>(slot - 1) * kPictureEntryBytes;
}

void clearEntry(uint8_t* entry) {
    // Size, name and used flag are cleared; bytes 4 to 15 and 33 to 35 stay as the handset wrote
    // them.
    std::memset(entry, 0, 4);
    std::memset(entry + kPictureNameAt, 0, 16);
    entry[kPictureUsedAt] = 0;
}

void fillEntry(uint8_t* entry, uint32_t size, const std::string& name) {
    // The size is stored high byte first: 70,000 becomes 00 01 11 70. pictureIndexTexts reads it
    // back in the same order.
    entry[0] = static_cast<uint8_t>(size >> 24);
    entry[1] = static_cast<uint8_t>(size >> 16);
    entry[2] = static_cast<uint8_t>(size >> 8);
    entry[3] = static_cast<uint8_t>(size);
    putField(entry + kPictureNameAt, 16, cutGbk(name, kPictureNameMax));
    entry[kPictureUsedAt] = 1;
}

// jpeg.idx when it holds exactly the 40 entries.
std::optional<std::vector<uint8_t>> loadWholeIndex(const StoreContext& context) {
    auto data = readFileLimited(context.file(kPictureIndexCopy), kPictureIndexBytes);
    // The exact size guarantees that the entry of every valid slot lies inside the vector.
    if (!data || data->size != kPictureIndexBytes) return std::nullopt;
    return std::move(data->bytes);
}

bool saveIndex(const StoreContext& context, const std::vector<uint8_t>& index) {
    return writeAt(context.file(kPictureIndexCopy), 0,
                   std::string_view(reinterpret_cast<const char*>(index.data()), index.size()));
}

std::string registerCommand(int slot, const std::string& name, uint64_t size) {
    // The name goes between the commas unquoted, so callers must screen it first. Slot 5, name
    // "cat" and 70,000 bytes give "AT*SYFILE=17,4,cat,70000".
    return "AT*SYFILE=17," + std::to_string(slot - 1) + "," + name + "," + std::to_string(size) + "\r";
}

std::string releaseCommand(int slot) { return formatted("AT*SYFILE=18,%d\r", slot - 1); }

}  // namespace

std::vector<std::string> pictureIndexTexts(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> texts;
    // An index of 100 bytes has two whole entries; slots 3 to 40 are then reported free.
    const size_t whole = std::min<size_t>(bytes.size() / kPictureEntryBytes, kPictureSlots);
    for (size_t s = 0; s < kPictureSlots; ++s) {
        // Only whole entries are addressed: an empty or short index has no entry to point at.
        const uint8_t* entry = s < whole ? bytes.data() + s * kPictureEntryBytes : nullptr;
        if (entry && entry[kPictureUsedAt] == 1) {
            std::string name = fieldText(entry + kPictureNameAt, kPictureNameMax);
            CUcs2::Gsm0338ToAsc(name.data());
            // The conversion works inside the string's buffer without changing its length, so the
            // string is cut at the first zero byte afterwards.
            name.resize(std::strlen(name.c_str()));
            const uint32_t size = (uint32_t{entry[0]} << 24) | (uint32_t{entry[1]} << 16) |
                                  (uint32_t{entry[2]} << 8) | entry[3];
            texts.push_back("WT_1_" + name);
            // Used and free slots both add exactly two texts, so the list has 80 and a text's
            // position tells its slot.
            texts.push_back("WT_2_" + std::to_string(size));
        } else {
            texts.push_back("WT_3_");
            texts.push_back("");
        }
    }
    return texts;
}

std::string pictureIndexPath(int platform) {
    return platform == 2 ? "/app/jpeg/" + posixName("index") : "/app/jpeg/Index";
}

std::string picturePath(int platform, int slot) {
    // File numbers run one below the slot: slot 5 is file 004.
    return platform == 2 ? "/app/jpeg/" + posixName(formatted("user%03d.jpg", slot - 1))
                         : formatted("/app/jpeg/User%03d.jpg", slot - 1);
}

uint8_t uploadPictureIndex(const StoreContext& context) {
    // A fetch that fails leaves no index behind rather than an older handset's.
    ::unlink(context.file(kPictureIndexCopy).c_str());
    context.post(makeGetRequest(pictureIndexPath(context.platform), context.file(kPictureIndexCopy)));
    return 1;
}

uint8_t readPictureIndex(const StoreContext& context) {
    std::vector<uint8_t> bytes;
    // A copy that cannot be read leaves bytes empty, so all 40 slots are reported free and the
    // answer is still 1.
    if (auto data = readFileLimited(context.file(kPictureIndexCopy), 1u << 20)) bytes = std::move(data->bytes);
    for (const std::string& text : pictureIndexTexts(bytes)) context.notify(text.c_str());
    return 1;
}

uint8_t putPicture(const StoreContext& context, CmdChain& chain, int slot, char* name) {
    if (!validSlot(slot) || !name || hasControlByte(name)) return 0;
    // Any other platform answers 1 with nothing changed or queued.
    if (context.platform != 1 && context.platform != 2) return 1;
    const auto size = fileSize(context.file(kPictureSource));
    auto index = loadWholeIndex(context);
    if (!size || !index) return 0;
    uint8_t* entry = entryOf(*index, slot);
    const std::string source = context.file(kPictureSource);
    const std::string target = picturePath(context.platform, slot);

    if (context.platform == 1) {
        CUcs2::AscToGsm0338(name);  // the caller's name is rewritten, as the export promises
        // The entry takes the name in its converted form, because pictureIndexTexts converts it
        // back when reading.
        fillEntry(entry, static_cast<uint32_t>(*size), name);
        if (!saveIndex(context, *index)) return 0;
        context.post(makePutRequest(source, target));
        return 1;
    }

    // The register command carries the name in its GSM byte form, where "$" and "_" are the
    // bytes 2 and 17; a command line cannot carry them, so such a name is refused up front
    // rather than after the release and the put have gone out.
    std::string gsmName = name;
    // The check runs on a copy, so a refused name goes back to the caller unchanged.
    CUcs2::AscToGsm0338(gsmName.data());
    if (hasControlByte(gsmName) || !isSafeCommandArgument(name)) return 0;
    // The flag must be read before clearEntry resets it, or a slot in use would never get its
    // release command.
    const bool inUse = entry[kPictureUsedAt] == 1;
    clearEntry(entry);
    // On this path the saved copy shows the slot as free; the new name and size go out only in the
    // register command.
    if (!saveIndex(context, *index)) return 0;
    CUcs2::AscToGsm0338(name);
    std::vector<LinkRequest> steps;
    // The order is release, put, register, and a free slot skips the release. The list goes to the
    // chain as one sequence instead of being posted separately.
    if (inUse) steps.push_back(makeTextRequest(CMD_SYFILE, releaseCommand(slot)));
    steps.push_back(makePutRequest(source, target));
    steps.push_back(makeTextRequest(CMD_SYFILE, registerCommand(slot, name, *size)));
    chain.start(std::move(steps), context.post);
    return 1;
}

uint8_t registerPicture(const StoreContext& context, int slot, const char* name) {
    if (!validSlot(slot) || !name || hasControlByte(name) || !isSafeCommandArgument(name)) return 0;
    // The size is taken from the local source picture at the time of the call, so that file must
    // still be the one that was put. The index copy is neither read nor changed.
    const auto size = fileSize(context.file(kPictureSource));
    if (!size) return 0;
    context.post(makeTextRequest(CMD_SYFILE, registerCommand(slot, name, *size)));
    return 1;
}

uint8_t releasePicture(const StoreContext& context, int slot) {
    if (!validSlot(slot)) return 0;
    context.post(makeTextRequest(CMD_SYFILE, releaseCommand(slot)));
    return 1;
}

uint8_t deletePicture(const StoreContext& context, int slot) {
    if (!validSlot(slot)) return 0;
    auto index = loadWholeIndex(context);
    if (!index) return 0;
    clearEntry(entryOf(*index, slot));
    // If saving fails, no remove command goes out, so the handset keeps its picture.
    if (!saveIndex(context, *index)) return 0;
    context.post(makeTextRequest(CMD_REMOVE, formatted("AT*REMOVE=/app/jpeg/User%03d.jpg\r", slot - 1)));
    return 1;
}

}  // namespace ravhelm::stores
