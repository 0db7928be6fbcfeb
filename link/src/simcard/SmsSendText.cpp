// SmsSendText.cpp - AT+CMGS command and body.
#include "simcard/SmsSendText.h"

#include "simcard/SimText.h"

namespace ravhelm::simcard {

int smsNumberType(std::string_view number) { return number.starts_with('+') ? 145 : 129; }

std::string cmgsCommand(std::string_view number) {
    return "AT+CMGS=\"" + ucs2HexFromGbk(number).hex + "\"," +
           std::to_string(smsNumberType(number)) + "\r";
}

std::optional<std::string> smsBodyPayload(std::string_view gbkText) {
    std::string text(gbkText);
    // No GBK trail byte equals CR or LF, so double-byte characters stay intact.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    Ucs2Hex body = ucs2HexFromGbk(text);
    // The limit counts units, not bytes: 160 Chinese characters are 320 GBK bytes, yet pass as 160
    // units.
    if (body.units > kMaxSmsUnits) return std::nullopt;
    return body.hex + '\x1A';
}

}  // namespace ravhelm::simcard
