// Gsm0338.h - the GSM 03.38 side of GsmGbkText.
#pragma once

#include <cstdint>

namespace ravhelm::charset {

// The GsmGbkText byte of a unit (0x80 for "@", 0x02 for "$", 0x11 for "_", ...), or -1 when the
// unit has none. The ASCII characters [ \ ] ^ ` { | } ~ and 0x7F have none: their bytes mean
// GSM letters.
int gsmByteOfUnit(uint16_t unit);

}  // namespace ravhelm::charset
