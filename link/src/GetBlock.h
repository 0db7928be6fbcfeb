// GetBlock.h - reading one "*GET" answer line. Pure.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ravhelm {

// "*GET: <length>,<Base64 data>,<check>": the end-of-file line has length 0. A line without
// its colon, without the comma before the data, with a length field that is not a number, or
// of another answer ("*GETVER:") is Malformed (passed over); data that do not decode are
// Undecodable, and data whose byte count differs from the length field are WrongLength (either
// fails the get: bytes were lost on the way). The check field is not compared: its form is the
// handset's.
struct GetBlock {
    enum Kind { Data, EndOfFile, Malformed, Undecodable, WrongLength } kind = Malformed;
    std::vector<uint8_t> bytes;
};

GetBlock parseGetLine(std::string_view line);

}  // namespace ravhelm
