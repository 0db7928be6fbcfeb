// TextBridge.cpp - UTF-8 <-> GBK for the store files, through iconv's CP936 converter.
#include "stores/TextBridge.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace ravhelm::stores {
namespace {

std::string convert(const char* to, const char* from, std::string_view text) {
    iconv_t cd = iconv_open(to, from);
    // Without a converter the text is passed on unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string out;
    // The extra 16 bytes leave room for at least one character even for very short input, so each
    // round can advance.
    std::vector<char> buffer(text.size() * 2 + 16);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Output produced before an error is valid and must be kept ahead of the "?".
        out.append(buffer.data(), buffer.size() - outLeft);
        // E2BIG only means the buffer is full; the loop continues from the advanced input pointer.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');  // a byte or character the other side cannot hold
            ++in;
            --inLeft;
            // Drops the rest of a UTF-8 character, so a four-byte one gives one "?" instead of
            // four. GBK input is excluded because there such bytes can start a character.
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80 && std::string_view(from) == "UTF-8") {
                ++in;
                --inLeft;
            }
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string bridgeUtf8ToGbk(std::string_view utf8) { return convert("CP936", "UTF-8", utf8); }

std::string bridgeGbkToUtf8(std::string_view gbk) { return convert("UTF-8", "CP936", gbk); }

}  // namespace ravhelm::stores
