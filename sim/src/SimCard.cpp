// The GSM commands of the SIM card: phonebook (AT+CPBS, AT+CPBW=?, AT+CPBR), messages
// (AT+CPMS?, AT+CMGL), sending (AT+CMGS) and the new-message report (+CMT).
#include "SimCard.h"

#include "Answers.h"
#include "TextCodec.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace handset {

namespace {
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// GSM type of address: 145 for an international number with a leading "+", 129 for anything else,
// an empty number included.
int numberType(const std::string& number) { return !number.empty() && number[0] == '+' ? 145 : 129; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The text between the first pair of quotes, or nullopt.
std::optional<std::string> firstQuoted(const std::string& text, std::size_t& end) {
    // `end` is set on success alone, to the offset just past the closing quote, where startSend()
    // goes on parsing.
    std::size_t open = text.find('"');
    if (open == std::string::npos) return std::nullopt;
    std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    end = close + 1;
    return text.substr(open + 1, close - open - 1);
}

bool isStoredStatus(const std::string& status) { return startsWith(status, "STO"); }

// Body hex as lines: one, or two when the handset is set to split bodies.
std::string bodyHexLines(const std::string& hex, bool split) {
    // Four hex digits make one UCS-2 unit, and the cut falls between units: 5 units split into 2
    // and 3. A body of fewer than 2 units stays on one line.
    std::size_t units = hex.size() / 4;
    if (!split || units < 2) return hex + "\r\n";
    std::size_t cut = units / 2 * 4;
    return hex.substr(0, cut) + "\r\n" + hex.substr(cut) + "\r\n";
}

// User-data headers of a message sent in parts (TS 23.040 concatenation, part 1 of 2): with
// an 8-bit reference (6 octets) and with a 16-bit one (7 octets, which leaves the UCS-2 text
// off its four-digit grid).
constexpr const char* kPartHeader8 = "0500030A0201";
constexpr const char* kPartHeader16 = "0608040A0B0201";
constexpr int kFirstOctetDeliver = 4;         // TP-MTI deliver, TP-MMS
constexpr int kFirstOctetUserDataHeader = 0x40;

}  // namespace

SimCard::SimCard(fs::path folder) : m_folder(std::move(folder)) {}

// Commands are matched on `up`, while the arguments of CPBR and CMGS are cut from `line`, which
// keeps the text as it was sent. The 8 skipped characters are the length of "AT+CPBR=" and its two
// siblings. Answers that report card contents pass through withInterjections(); the CPBW range,
// the send prompt and the plain OK do not.
std::string SimCard::run(const std::string& up, const std::string& line, bool& known) {
    known = true;
    // Any other storage name falls through to known = false.
    if (up == "AT+CPBS=\"SM\"") return answer::ok();
    if (up == "AT+CPBW=?") {
        int total = loadSimPhonebook(phonebookFile()).capacity;
        return answer::info("+CPBW: (1-" + std::to_string(total) + "),40,(129,145),14");
    }
    if (up == "AT+CPBS?") return withInterjections(phonebookStatus());
    if (startsWith(up, "AT+CPBR=")) return withInterjections(phonebookRead(line.substr(8)));
    if (up == "AT+CPMS?") return withInterjections(messageStatus());
    if (startsWith(up, "AT+CMGL=")) {
        std::size_t end = 0;
        // Taken from the upper-case copy, so a status sent in lower case still matches the list in
        // messageList(). A status without quotes is refused.
        auto status = firstQuoted(up.substr(8), end);
        return status ? withInterjections(messageList(*status)) : answer::cms(302);
    }
    if (startsWith(up, "AT+CMGS=")) return startSend(line.substr(8));
    known = false;
    return {};
}

std::string SimCard::phonebookStatus() {
    auto book = loadSimPhonebook(phonebookFile());
    return answer::info("+CPBS: \"SM\"," + std::to_string(book.entries.size()) + "," + std::to_string(book.capacity));
}

// "AT+CPBR=<first>[,<last>]": every entry in the range, names in UCS-2 hex.
std::string SimCard::phonebookRead(const std::string& args) {
    // atoi gives 0 for text that is not a number, which the range check below refuses. Without a
    // comma the range is the single index.
    int first = std::atoi(args.c_str());
    std::size_t comma = args.find(',');
    int last = comma == std::string::npos ? first : std::atoi(args.c_str() + comma + 1);
    auto book = loadSimPhonebook(phonebookFile());
    // Only the start is held to the capacity: with 250 places, "1,999" lists everything, while
    // "251" gives an error. A valid range with no entries answers a bare OK.
    if (first < 1 || last < first || first > book.capacity) return answer::cme(21);
    std::string reply;
    for (const auto& [index, entry] : book.entries) {
        if (index < first || index > last) continue;
        std::string name = entry.name.empty() ? emptyField() : quoted(utf8ToUcs2Hex(entry.name));
        reply += answer::line("+CPBR: " + std::to_string(index) + "," + quoted(phonebookNumber(entry.number)) +
                              "," + std::to_string(numberType(entry.number)) + "," + name);
    }
    return reply + answer::ok();
}

std::string SimCard::messageStatus() {
    auto box = loadSimMessages(messagesFile());
    std::string counts = std::to_string(box.messages.size()) + "," + std::to_string(box.capacity);
    // The standard answer reports three storages; all of them are this card, so one pair of counts
    // is repeated.
    return answer::info("+CPMS: \"SM\"," + counts + ",\"SM\"," + counts + ",\"SM\"," + counts);
}

// "AT+CMGL=\"<status>\"": a header and the body lines per message. Stored messages carry no
// time stamp, so their header has an empty field where received ones have the quoted stamp.
std::string SimCard::messageList(const std::string& status) {
    static const char* const known[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT", "ALL"};
    if (std::find(std::begin(known), std::end(known), status) == std::end(known)) return answer::cms(302);
    auto box = loadSimMessages(messagesFile());
    std::string reply;
    for (const auto& [index, m] : box.messages) {
        if (status != "ALL" && m.status != status) continue;
        // Left without quotes, so a stored message shows two adjacent commas: +CMGL: 3,"STO
        // SENT",<number>,"",,129,4 for a two-letter text.
        std::string stamp = isStoredStatus(m.status) ? "" : quoted(m.stamp);
        std::string body = utf8ToUcs2Hex(m.text);
        // The header is 12 digits, or 3 whole units, so the text after it stays on the four-digit
        // grid and bodyHexLines() can still cut between units.
        if (m_variants.udhParts && !isStoredStatus(m.status)) body = kPartHeader8 + body;
        std::string header = "+CMGL: " + std::to_string(index) + "," + quoted(m.status) + "," +
                             quoted(messageNumber(m.number)) + "," + emptyField() + "," + stamp;
        // Wins over noDetails, as it rebuilds the header from the index and status. Otherwise the
        // last field is the body length in octets, two hex digits each and counting a part header;
        // splitting the body does not change it.
        if (m_variants.cutListHeaders) header = "+CMGL: " + std::to_string(index) + "," + quoted(m.status);
        else if (!m_variants.noDetails)
            header += "," + std::to_string(numberType(m.number)) + "," + std::to_string(body.size() / 2);
        reply += answer::line(header) + bodyHexLines(body, m_splitBodies);
    }
    return reply + answer::ok();
}

// "AT+CMGS=\"<number hex>\",<type>": the prompt; the text follows up to Ctrl-Z.
std::string SimCard::startSend(const std::string& args) {
    std::size_t end = 0;
    auto hex = firstQuoted(args, end);
    auto number = hex ? ucs2HexToUtf8(*hex) : std::nullopt;
    if (!number || number->empty()) return answer::cms(304);
    int type = 129;
    // For "0031",145 with its quotes, `end` is 6, the position of the comma. Without a comma the
    // type stays 129.
    if (end < args.size() && args[end] == ',') type = std::atoi(args.c_str() + end + 1);
    if (type != 129 && type != 145) return answer::cms(304);
    // From here awaitingText() is true until submitText() or cancelText(). A refused command
    // returns earlier and leaves the pending send unchanged.
    m_pendingSend = PendingSend{*number, type};
    return answer::singleFraming() ? "\r\n>" : "\r\n> ";
}

std::string SimCard::submitText(const std::string& hexText) {
    if (!m_pendingSend) return answer::error();
    // Copied and cleared before any check, so a text that cannot be decoded or logged also ends
    // the wait, and the sender must start again with AT+CMGS.
    PendingSend send = *m_pendingSend;
    m_pendingSend.reset();
    auto text = ucs2HexToUtf8(hexText);
    if (!text) return answer::cms(304);
    std::ofstream log(m_folder.parent_path() / "sent.log", std::ios::app | std::ios::binary);
    // Escaping keeps a text with line breaks or tabs on one line of the log.
    log << send.number << '\t' << send.type << '\t' << escapeLine(*text) << '\n';
    // A failed open or write leaves the stream in a failed state, so this one test covers them as
    // well as the flush.
    if (!log.flush()) return answer::cms(500);
    // Advances after a logged send alone: the first gives 1, and 255 is followed by 0.
    m_messageReference = (m_messageReference + 1) % 256;
    return answer::line("+CMGS: " + std::to_string(m_messageReference)) + answer::ok();
}

// Builds the report from its arguments and the answer variants, without storing the message on the
// card. The body stays on one line whatever setSplitBodies() says.
std::string SimCard::newSmsReport(const std::string& numberUtf8, const std::string& stamp,
                                  const std::string& textUtf8) {
    std::string body = utf8ToUcs2Hex(textUtf8);
    int firstOctet = kFirstOctetDeliver;
    if (m_variants.udhParts && !textUtf8.empty()) {
        body = kPartHeader16 + body;
        // Marks the body as starting with a header: 4 | 0x40 gives 68. For a two-letter text the
        // length becomes 7 + 4 = 11 octets. An empty text gets neither header nor flag.
        firstOctet |= kFirstOctetUserDataHeader;
    }
    std::string header = "+CMT: " + quoted(messageNumber(numberUtf8)) + "," + emptyField() + "," + quoted(stamp);
    if (!m_variants.noDetails) {
        header += "," + std::to_string(numberType(numberUtf8)) + "," + std::to_string(firstOctet) + ",0,8," +
                  quoted(messageNumber("+8613800100500")) + ",145," + std::to_string(body.size() / 2);
    }
    return answer::line(header) + body + "\r\n";
}

std::string SimCard::messageNumber(const std::string& number) const {
    return m_variants.plainNumbers ? number : utf8ToUcs2Hex(number);
}

std::string SimCard::phonebookNumber(const std::string& number) const {
    std::string dialled = number;
    // Done before the hex conversion, so with both variants on the comma itself is encoded.
    if (m_variants.commaPauses) std::replace_if(dialled.begin(), dialled.end(), [](char c) { return c == 'p' || c == 'P'; }, ',');
    return m_variants.ucs2Numbers ? utf8ToUcs2Hex(dialled) : dialled;
}

// The interjected line after every information line ("+..."), so that it lands between a
// message header and its body, between entries, and before the final "OK".
std::string SimCard::withInterjections(const std::string& reply) const {
    // The loop below walks the original reply, so an inserted line is not examined in turn, even
    // if it starts with "+C".
    if (m_variants.interject.empty()) return reply;
    std::string out;
    std::size_t at = 0;
    while (at < reply.size()) {
        std::size_t end = reply.find("\r\n", at);
        if (end == std::string::npos) {
            out += reply.substr(at);
            break;
        }
        std::string text = reply.substr(at, end - at);
        out += reply.substr(at, end + 2 - at);
        // Error results also start with "+C" but are final answers, so nothing is put after them.
        // Body lines and "OK" do not match.
        if (startsWith(text, "+C") && !startsWith(text, "+CME") && !startsWith(text, "+CMS"))
            out += answer::line(m_variants.interject);
        at = end + 2;
    }
    return out;
}

// Loads, changes and saves the whole book, so other entries are kept and an occupied index is
// overwritten. False means an index outside 1 to capacity or a failed save.
bool SimCard::writeEntry(int index, const SimPhonebookEntry& entry) {
    auto book = loadSimPhonebook(phonebookFile());
    if (index < 1 || index > book.capacity) return false;
    book.entries[index] = entry;
    return saveSimPhonebook(phonebookFile(), book);
}

bool SimCard::deleteEntry(int index) {
    auto book = loadSimPhonebook(phonebookFile());
    // Nothing was stored at that index, so the file is left untouched. The remaining entries keep
    // their indexes.
    if (book.entries.erase(index) == 0) return false;
    return saveSimPhonebook(phonebookFile(), book);
}

// Works like deleteEntry(), on the message file.
bool SimCard::deleteMessage(int index) {
    auto box = loadSimMessages(messagesFile());
    if (box.messages.erase(index) == 0) return false;
    return saveSimMessages(messagesFile(), box);
}

}  // namespace handset
