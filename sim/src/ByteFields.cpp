/*
 * Writes and reads zero-padded text fields in place; buf must already span the whole field, since
 * the writers never grow it.
 */
#include "ByteFields.h"

#include "TextCodec.h"

namespace handset::bytes {

void putText(std::string& buf, std::size_t at, std::size_t width, std::string_view text) {
    // One byte is kept for the closing zero, so width must be at least 1.
    std::string cut = cutUtf8(text, width - 1);
    for (std::size_t i = 0; i < width; ++i) buf[at + i] = i < cut.size() ? cut[i] : '\0';
}

void putBytes(std::string& buf, std::size_t at, std::size_t width, std::string_view text) {
    std::string_view cut = text.substr(0, width - 1);
    for (std::size_t i = 0; i < width; ++i) buf[at + i] = i < cut.size() ? cut[i] : '\0';
}

std::string getText(std::string_view buf, std::size_t at, std::size_t width) {
    std::string_view field = buf.substr(at, width);
    return std::string(field.substr(0, field.find('\0')));
}

}  // namespace handset::bytes
