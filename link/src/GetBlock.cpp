// GetBlock.cpp - the "*GET" answer line.
#include "GetBlock.h"

#include "AnswerNumbers.h"
#include "Base64.h"

namespace ravhelm {

GetBlock parseGetLine(std::string_view line) {
    GetBlock block;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return block;
    const int length = AnswerNumber(line);
    if (length == 0) {
        block.kind = GetBlock::EndOfFile;
        return block;
    }
    size_t comma = line.find(',', colon + 1);
    if (comma == std::string_view::npos) return block;
    size_t end = line.find(',', comma + 1);
    std::string_view data = line.substr(comma + 1, end == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : end - comma - 1);
    auto bytes = Base64Decode(data);
    if (!bytes) {
        block.kind = GetBlock::Undecodable;
        return block;
    }
    if (length < 0 || static_cast<size_t>(length) != bytes->size()) {
        block.kind = GetBlock::WrongLength;
        return block;
    }
    block.kind = GetBlock::Data;
    block.bytes = std::move(*bytes);
    return block;
}

}  // namespace ravhelm
