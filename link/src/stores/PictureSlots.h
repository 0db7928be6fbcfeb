// PictureSlots.h - the handset's 40 picture slots: the index file jpeg.idx (a copy of the
// handset's /app/jpeg/Index), its texts, and the put, register, release and delete requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stores/CmdChain.h"
#include "stores/StoreContext.h"

namespace ravhelm::stores {

inline constexpr int kPictureSlots = 40;
inline constexpr size_t kPictureEntryBytes = 36;
inline constexpr uint64_t kPictureIndexBytes = kPictureSlots * kPictureEntryBytes;  // 1,440
inline constexpr size_t kPictureNameAt = 16, kPictureNameMax = 15, kPictureUsedAt = 32;
inline constexpr const char* kPictureSource = "morv_jpeg.jpg";
inline constexpr const char* kPictureIndexCopy = "jpeg.idx";

// The notification texts of an index: per slot "WT_1_"+name and "WT_2_"+size when used,
// "WT_3_" and "" when free. bytes may hold fewer than 40 entries; the missing ones are free.
std::vector<std::string> pictureIndexTexts(const std::vector<uint8_t>& bytes);

// Handset paths by platform (2: 6-bit file names; any other value: plain names).
std::string pictureIndexPath(int platform);
std::string picturePath(int platform, int slot);

// The exports' logic; slot is 1 to 40 (anything else answers 0 and queues nothing).
uint8_t uploadPictureIndex(const StoreContext& context);
uint8_t readPictureIndex(const StoreContext& context);
uint8_t putPicture(const StoreContext& context, CmdChain& chain, int slot, char* name);
uint8_t registerPicture(const StoreContext& context, int slot, const char* name);
uint8_t releasePicture(const StoreContext& context, int slot);
uint8_t deletePicture(const StoreContext& context, int slot);

}  // namespace ravhelm::stores
