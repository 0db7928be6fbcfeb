// SimText.cpp - UCS-2 hex <-> GBK for the SIM and SMS commands, through the library's codec.
#include "simcard/SimText.h"

#include "charset/TextCodec.h"

namespace ravhelm::simcard {

std::string gbkFromUcs2Hex(std::string_view hex, std::size_t maxUnits) {
    if (hex.size() / 4 > maxUnits) hex = hex.substr(0, maxUnits * 4);
    return charset::ucs2HexToGbk(hex);
}

Ucs2Hex ucs2HexFromGbk(std::string_view gbk) {
    Ucs2Hex out;
    out.hex = charset::gbkToUcs2Hex(gbk);
    out.units = out.hex.size() / 4;
    return out;
}

}  // namespace ravhelm::simcard
