// Fuzz target: one answer line of a transfer ("*GET", "*STARTUL", error lines) as the get
// reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "AnswerNumbers.h"
#include "GetBlock.h"
#include "ResponseCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    ravhelm::GetBlock block = ravhelm::parseGetLine(line);
    if (block.kind != ravhelm::GetBlock::Data && !block.bytes.empty()) __builtin_trap();
    (void)ravhelm::classifyLine(line);
    (void)ravhelm::AnswerNumber(line);
    (void)ravhelm::AnswerNumberAfterComma(line);
    (void)ravhelm::SizeAfterColon(line);
    return 0;
}
