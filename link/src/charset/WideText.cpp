// WideText.cpp - see WideText.h.
#include "charset/WideText.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "charset/TextCodec.h"

namespace ravhelm::charset {
namespace {

// Copies a converted text into an array the caller owns. An empty text still gives one element,
// the 0, so callers get a readable text and never a null pointer.
template <class Char>
std::unique_ptr<Char[]> zeroEnded(const std::basic_string<Char>& text) {
    auto out = std::make_unique<Char[]>(text.size() + 1);  // value-initialised: ends with 0
    std::char_traits<Char>::copy(out.get(), text.data(), text.size());
    return out;
}

}  // namespace

std::size_t WideLength(const char16_t* units) {
    return units ? std::char_traits<char16_t>::length(units) : 0;
}

std::unique_ptr<char16_t[]> ToWideText(const char* text, CodePage page) {
    const std::string_view bytes = text ? std::string_view(text) : std::string_view();
    return zeroEnded(page == CodePage::Utf8 ? utf8ToUtf16(bytes) : gbkToUcs2(bytes));
}

std::unique_ptr<char[]> FromWideText(const char16_t* units, CodePage page) {
    // WideLength gives 0 for null, so a null text converts as an empty one; otherwise the view
    // stops before the first 0 unit.
    const std::u16string_view wide(units ? units : u"", WideLength(units));
    return zeroEnded(page == CodePage::Utf8 ? utf16ToUtf8(wide) : ucs2ToGbk(wide));
}

long WideToNumber(const char16_t* units) {
    // strtol reads bytes, so the units become ANSI first, where ASCII digits stay single bytes:
    // "12ab" gives 12. A number too large for long comes back as LONG_MAX or LONG_MIN.
    const std::unique_ptr<char[]> ansi = FromWideText(units, CodePage::Ansi);
    return std::strtol(ansi.get(), nullptr, 10);
}

}  // namespace ravhelm::charset
