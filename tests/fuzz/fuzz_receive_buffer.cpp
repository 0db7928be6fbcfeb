// Fuzz target: the handset's byte stream cut into answer lines. The first byte sets the size
// of the pieces the stream arrives in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReceiveBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 64 * 97;
    ravhelm::ReceiveBuffer buffer;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    while (left > 0) {
        int count = static_cast<int>(left < piece ? left : piece);
        int taken = buffer.append(bytes, count);
        bytes += taken;
        left -= static_cast<size_t>(taken);
        while (auto line = buffer.nextLine()) {
            if (line->empty() || line->size() > static_cast<size_t>(ravhelm::ReceiveBuffer::kSize))
                __builtin_trap();
            // Leading blanks are cut, so a line never starts with one (a blank-only line is dropped).
            if ((*line)[0] == ' ' && *line != "> ") __builtin_trap();
        }
        (void)buffer.endsWithOk();
        if (taken == 0) buffer.reset();
    }
    return 0;
}
