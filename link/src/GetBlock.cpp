// GetBlock.cpp - the "*GET" answer line.
#include "GetBlock.h"

#include "AnswerNumbers.h"
#include "Base64.h"

namespace ravhelm {

namespace {

// The length field holds digits, blanks around them allowed.
bool isLengthField(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // A field of blanks alone is empty by now and is no number; a blank between digits fails in
    // the loop below.
    if (field.empty()) return false;
    for (char c : field)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// "*GET: 3,QUJD,5" has length 3 and data "QUJD", which decode to the 3 bytes "ABC", so the block
// is Data. The early returns leave kind at Malformed, which fetchBlock skips.
GetBlock parseGetLine(std::string_view line) {
    GetBlock block;
    // "*GET:" itself, not "*GETVER:" or another answer that starts alike.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return block;
    std::string_view word = line.substr(0, colon);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    // Only the size is compared: "*GET" has 4 characters, "*GETVER" 7. The letters themselves rest
    // on the caller, which passes lines classified as kAnswerGet.
    if (word.size() != 4) return block;
    size_t comma = line.find(',', colon + 1);
    if (!isLengthField(line.substr(colon + 1, comma == std::string_view::npos ? comma : comma - colon - 1)))
        return block;
    const int length = AnswerNumber(line);
    // Decided before the comma is required, so an end line may be just "*GET: 0".
    if (length == 0) {
        block.kind = GetBlock::EndOfFile;
        return block;
    }
    if (comma == std::string_view::npos) return block;
    // Cutting at the second comma keeps the check field out of the decoder; without one, the data
    // run to the end of the line.
    size_t end = line.find(',', comma + 1);
    std::string_view data = line.substr(comma + 1, end == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : end - comma - 1);
    auto bytes = Base64Decode(data);
    if (!bytes) {
        block.kind = GetBlock::Undecodable;
        return block;
    }
    // The sign is tested first, since a negative length cast to size_t would become a huge number.
    if (length < 0 || static_cast<size_t>(length) != bytes->size()) {
        block.kind = GetBlock::WrongLength;
        return block;
    }
    block.kind = GetBlock::Data;
    block.bytes = std::move(*bytes);
    return block;
}

}  // namespace ravhelm
