// FpbText.h - FPB.txt, the handset phonebook as the program reads it (GBK text).
#pragma once

#include <cstdint>
#include <string>

#include "stores/PhonebookIndex.h"

namespace ravhelm::stores {

// The FPB.txt line (with CR LF) of one 403-byte record with the given ID.
std::string fpbLine(uint16_t id, const uint8_t* record);

// Writes folder + "FPB.txt" from the record files smpb0 .. smpb<files-1> in folder, keeping
// the records whose ID the table lists. Answers false when FPB.txt cannot be created, a
// record file cannot be opened, or one has a length that is not a multiple of 403 (that file
// is deleted); lines written before stay.
bool writeFpbFile(const std::string& folder, int files, const PhonebookIdTable& table);

}  // namespace ravhelm::stores
