// SmsSendText.h - what goes on the line to send one SMS in text mode with UCS-2 texts.
//
//   AT+CMGS="<number as UCS-2 hex>",<type> CR      type 145 for "+<country>...", else 129
//   (handset answers the prompt "> ")
//   <body as UCS-2 hex> Ctrl-Z
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

// The longest text one request sends, in UCS-2 units. A longer text is refused whole.
inline constexpr std::size_t kMaxSmsUnits = 160;

int smsNumberType(std::string_view number);   // 145 or 129
std::string cmgsCommand(std::string_view number);

// The body after the prompt: the GBK text with CR and LF as blanks, as lower-case UCS-2 hex,
// then Ctrl-Z. nullopt when the text is longer than kMaxSmsUnits.
std::optional<std::string> smsBodyPayload(std::string_view gbkText);

}  // namespace ravhelm::simcard
