/*
 * Turns picture slots into fixed 36-byte entries and back, and reads or changes them inside the
 * index file. A lookup loads the whole file and parses one slice; an update splices a new entry
 * into the loaded image and writes everything back. PictureIndex keeps no copy between calls.
 */
#include "PictureIndex.h"

#include "ByteFields.h"
#include "HandsetFileSystem.h"

#include <cstdio>

namespace handset {

namespace {
const std::string kIndexPath = "/app/jpeg/Index";
constexpr std::size_t kName = 16, kNameWidth = 16, kUsed = 32;
}  // namespace

std::string buildPictureEntry(const PictureSlot& slot) {
    std::string entry(kPictureEntryBytes, '\0');
    if (!slot.used) return entry;
    bytes::putU32BE(entry, 0, slot.size);
    bytes::putBytes(entry, kName, kNameWidth, slot.name);
    entry[kUsed] = 1;
    return entry;
}

PictureSlot parsePictureEntry(const std::string& entry) {
    PictureSlot slot;
    if (entry.size() != kPictureEntryBytes) return slot;
    slot.used = entry[kUsed] == 1;
    slot.size = bytes::getU32BE(entry, 0);
    slot.name = bytes::getText(entry, kName, kNameWidth - 1);
    return slot;
}

std::string pictureFilePath(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "User%03d.jpg", slot);
    return std::string("/app/jpeg/") + name;
}

std::string PictureIndex::indexFile() const {
    std::string file = m_fs.readFile(kIndexPath).value_or(std::string());
    // A missing or wrongly sized file counts as 40 free slots, so a later set() writes a full
    // index holding just its own entry.
    if (file.size() != kPictureIndexBytes) file.assign(kPictureIndexBytes, '\0');
    return file;
}

std::optional<PictureSlot> PictureIndex::slot(int slot) const {
    if (slot < 0 || slot >= int(kPictureSlots)) return std::nullopt;
    return parsePictureEntry(indexFile().substr(std::size_t(slot) * kPictureEntryBytes, kPictureEntryBytes));
}

bool PictureIndex::set(int slot, const PictureSlot& value) {
    if (slot < 0 || slot >= int(kPictureSlots)) return false;
    std::string file = indexFile();
    // Slot 2 covers bytes 72-107. The new entry has the same length as the old, so its neighbours
    // keep their offsets.
    file.replace(std::size_t(slot) * kPictureEntryBytes, kPictureEntryBytes, buildPictureEntry(value));
    return m_fs.writeFile(kIndexPath, file);
}

}  // namespace handset
