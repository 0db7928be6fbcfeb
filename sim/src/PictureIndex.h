// PictureIndex.h - the index of the 40 user picture slots, /app/jpeg/Index (1,440 bytes,
// 36 bytes a slot): 0-3 file size u32 BIG-endian | 4-15 zero | 16-31 name, at most 15 bytes
// in the GSM byte form, zero-ended | 32 used (1) or free (0) | 33-35 zero.
// The picture of slot s (0-39) is /app/jpeg/User%03d.jpg.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace handset {

class HandsetFileSystem;

constexpr std::size_t kPictureSlots = 40;
constexpr std::size_t kPictureEntryBytes = 36;
constexpr std::size_t kPictureIndexBytes = kPictureSlots * kPictureEntryBytes;

struct PictureSlot {
    bool used = false;
    std::string name;
    std::uint32_t size = 0;
};

std::string buildPictureEntry(const PictureSlot& slot);    // 36 bytes
PictureSlot parsePictureEntry(const std::string& entry36);
std::string pictureFilePath(int slot);                     // "/app/jpeg/User%03d.jpg"

class PictureIndex {
public:
    explicit PictureIndex(HandsetFileSystem& fs) : m_fs(fs) {}

    std::optional<PictureSlot> slot(int slot) const;
    bool set(int slot, const PictureSlot& value);

private:
    std::string indexFile() const;  // always 1,440 bytes

    HandsetFileSystem& m_fs;
};

}  // namespace handset
