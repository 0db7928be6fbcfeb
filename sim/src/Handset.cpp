/*
 * Turns serial bytes into handset answers. consume() hands each byte to the command side or the
 * SMS text side, as m_textEntry says, and both collect into the shared m_line. A finished line or
 * text goes through answerLine(), where the fault plan may discard, replace or delay the answer,
 * and on to runCommand() or the SIM card's submitText(). runCommand() asks the basic, file, SIM
 * and store handlers in turn until one reports the command as known. The phonebook and SMS setters
 * bypass the commands and edit the stored records directly.
 */
#include "Handset.h"

#include "Answers.h"
#include "SimCard.h"
#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "SmsStore.h"
#include "StoreCommands.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace handset {

namespace {
// Shared limit for commands and SMS texts. A longer command fails as a whole with one error, while
// a longer text is cut to its first 65,536 bytes.
constexpr std::size_t kMaxLine = 64 * 1024;
constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;

std::string upper(std::string text) {
    // The unsigned char parameter keeps bytes above 0x7F, as in UTF-8 names, from reaching
    // std::toupper as negative values, which would be undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Commands of the SMS set-up and the call mask that only need an "OK".
constexpr std::array kPlainOk = {
    "AT",           "AT*CONNECT",    "ATE0",          "ATE1",          "AT+CMGF=1",     "AT+CSMP=,,,8",
    "AT+CSCS=\"UCS2\"", "AT+CSDH=1", "AT+CNMI=2,2,0,0", "AT*MASKCALL=0", "AT*MASKCALL=1",
};
}  // namespace

// Members are built in the header's order, which must keep m_fs ahead of m_transfer and m_stores,
// and m_sim ahead of m_stores, because *m_sim is dereferenced here.
Handset::Handset(const std::filesystem::path& root)
    : m_fs(root),
      m_transfer(m_fs),
      m_sim(std::make_unique<SimCard>(root / "sim")),
      m_stores(std::make_unique<StoreCommands>(m_fs, *m_sim)) {}

// Defined here because the header only forward-declares SimCard and StoreCommands, and unique_ptr
// needs the complete types to delete them.
Handset::~Handset() = default;

void Handset::setSplitBodies(bool on) { m_sim->setSplitBodies(on); }

// The names reach three places: the SIM card's variants, the flag behind answer::singleFraming()
// and, for partial-puts, the file transfer. An unknown name changes nothing.
bool Handset::setAnswerVariant(const std::string& name, bool on) {
    auto& v = m_sim->variants();
    if (name == "unquoted-empty") v.unquotedEmpty = on;
    else if (name == "plain-numbers") v.plainNumbers = on;
    else if (name == "ucs2-numbers") v.ucs2Numbers = on;
    else if (name == "no-details") v.noDetails = on;
    else if (name == "udh-parts") v.udhParts = on;
    else if (name == "comma-pauses") v.commaPauses = on;
    else if (name == "cut-list-headers") v.cutListHeaders = on;
    else if (name == "single-framing") answer::singleFraming() = on;
    else if (name == "partial-puts") m_transfer.setWriteAsItComes(on);
    else return false;
    return true;
}

void Handset::setInterjection(std::string line) { m_sim->variants().interject = std::move(line); }

bool Handset::setPbNumberType(int id, int slot, std::uint8_t type) {
    PhonebookStore book(m_fs);
    // record() also returns the bytes of unlisted IDs, so contains() is asked first; otherwise
    // put() would add an ID that the phonebook does not list.
    auto bytes = book.contains(id) ? book.record(id) : std::nullopt;
    auto record = bytes ? parseHandsetPbRecord(*bytes) : std::nullopt;
    if (!record || slot < 1 || slot > int(record->numbers.size())) return false;
    record->numbers[std::size_t(slot - 1)].type = type;
    return book.put(id, buildHandsetPbRecord(*record));
}

bool Handset::setPbGroup(int id, std::uint8_t group) {
    PhonebookStore book(m_fs);
    auto bytes = book.contains(id) ? book.record(id) : std::nullopt;
    auto record = bytes ? parseHandsetPbRecord(*bytes) : std::nullopt;
    if (!record) return false;
    record->group = group;
    return book.put(id, buildHandsetPbRecord(*record));
}

bool Handset::setSmsStatus(int slot, std::uint8_t status) {
    SmsStore store(m_fs);
    auto message = store.isUsed(slot) ? store.message(slot) : std::nullopt;
    if (!message) return false;
    message->status = status;
    return store.put(slot, *message);
}

std::size_t Handset::consume(std::string_view bytes, std::vector<Reply>& out) {
    bool delayed = false;
    std::size_t i = 0;
    while (i < bytes.size() && !delayed) {
        char c = bytes[i++];
        // Tested again for each byte, because a command in this chunk may open text entry for the
        // bytes right behind it.
        if (m_textEntry) {
            takeTextEntryByte(c, out, delayed);
        } else {
            takeCommandByte(c, out, delayed);
        }
    }
    return i;
}

void Handset::takeCommandByte(char c, std::vector<Reply>& out, bool& delayed) {
    if (c != '\r' && c != '\n') {
        if (m_line.size() < kMaxLine) {
            m_line += c;
        } else {
            m_lineTooLong = true;
        }
        return;
    }
    // Drops blank lines, including the LF of a CR LF pair, which arrives when m_line is already
    // empty.
    if (m_line.empty() && !m_lineTooLong) return;
    std::string line;
    // The swap empties m_line before the command runs, so a text entry opened by it starts with an
    // empty buffer.
    line.swap(m_line);
    if (m_lineTooLong) {
        m_lineTooLong = false;
        if (!m_silent) out.push_back({answer::error(), 0});
        return;
    }
    if (m_log) m_log(line);
    if (m_silent) return;
    // Queued before the command runs, so ATE0 is itself still echoed, while an ATE1 that turns the
    // echo back on is not.
    if (m_echo) out.push_back({line + "\r", 0});
    Reply reply = answerLine(line, false);
    delayed = reply.delayMs > 0;
    out.push_back(std::move(reply));
}

void Handset::takeTextEntryByte(char c, std::vector<Reply>& out, bool& delayed) {
    // CR and LF are ordinary text here, so a message may span several lines.
    if (c != kCtrlZ && c != kEsc) {
        if (m_line.size() < kMaxLine) m_line += c;
        return;
    }
    m_textEntry = false;
    std::string text;
    text.swap(m_line);
    if (m_log) m_log(text);
    if (c == kEsc) {
        m_sim->cancelText();
        if (!m_silent) out.push_back({answer::ok(), 0});
        return;
    }
    if (m_silent) {
        m_sim->cancelText();
        return;
    }
    Reply reply = answerLine(text, true);
    delayed = reply.delayMs > 0;
    out.push_back(std::move(reply));
}

void Handset::abandonTextEntry() {
    if (!m_textEntry) return;
    m_textEntry = false;
    m_line.clear();
    // The SIM card has to be told as well, since runCommand() enters text entry again after any
    // known command for which awaitingText() is true.
    m_sim->cancelText();
}

Reply Handset::answerLine(const std::string& line, bool textEntry) {
    // Texts are looked up under one fixed key, so a fault can be aimed at them whatever they say.
    auto decision = m_faults.take(textEntry ? "SMS-BODY" : line);
    // Silence starts with the next line: this one is still handled below and its Reply returned.
    if (decision.hangUp) m_silent = true;
    // The command takes effect but its answer is thrown away, leaving an empty Reply that may
    // still carry a delay. This case wins over a replacement when both are set.
    if (decision.runFirst) {
        if (textEntry) m_sim->submitText(line);
        else runCommand(line);
        return {std::string(), decision.delayMs};
    }
    // Here the command is not run at all, and a text is cancelled instead of submitted.
    if (decision.replacement) {
        if (textEntry) m_sim->cancelText();
        return {*decision.replacement, decision.delayMs};
    }
    std::string bytes = textEntry ? m_sim->submitText(line) : runCommand(line);
    return {std::move(bytes), decision.delayMs};
}

std::string Handset::runCommand(const std::string& line) {
    std::string up = upper(line);
    bool known = false;
    std::string reply = runBasicCommand(up, line, known);
    if (!known) reply = runFileCommand(up, line, known);
    if (!known) reply = m_sim->run(up, line, known);
    if (!known) reply = m_stores->run(up, line, known);
    if (!known) return answer::error();
    // This also happens when answerLine() discards the reply, so text entry can open without the
    // prompt having been sent.
    if (m_sim->awaitingText()) m_textEntry = true;
    return reply;
}

std::string Handset::runBasicCommand(const std::string& up, const std::string&, bool& known) {
    known = true;
    // The table is compared with the upper-case copy, so an entry containing lower-case letters
    // would never match.
    if (std::find(kPlainOk.begin(), kPlainOk.end(), up) != kPlainOk.end()) {
        if (up == "ATE0") m_echo = false;
        if (up == "ATE1") m_echo = true;
        return answer::ok();
    }
    if (up == "AT*GETVER") return answer::info("*GETVER: " + m_model);
    known = false;
    return {};
}

std::string Handset::runFileCommand(const std::string& up, const std::string& line, bool& known) {
    known = true;
    // Arguments are cut from line, not up, to keep the case of file names. Upper-casing works byte
    // for byte, so the offsets agree: "at*list=/app3" cut at 8 gives "/app3".
    auto argsOf = [&](std::size_t prefixLength) { return line.substr(prefixLength); };
    if (startsWith(up, "AT*STARTDL=")) return m_transfer.startDownload(argsOf(11));
    if (startsWith(up, "AT*PUT=")) return m_transfer.put(argsOf(7));
    if (startsWith(up, "AT*STARTUL=")) return m_transfer.startUpload(argsOf(11));
    if (up == "AT*GET") return m_transfer.get();
    if (up == "AT*END") return m_transfer.end();
    if (startsWith(up, "AT*LIST=")) return listFolder(argsOf(8));
    if (up == "AT*FREESIZE") return freeSize();
    if (startsWith(up, "AT*REMOVE=")) return m_fs.removeFile(argsOf(10)) ? answer::ok() : answer::cme(2);
    known = false;
    return {};
}

// The listing is raw text: no empty line before it, and it ends exactly with "OK" CR LF.
std::string Handset::listFolder(const std::string& folder) {
    auto entries = m_fs.list(folder);
    if (!entries) return answer::cme(2);
    std::string text = "*LIST: " + folder + "\r\n";
    for (const auto& entry : *entries) {
        // A folder mp3 becomes "1,mp3,0" and a file a.mid of 1234 bytes becomes "0,a.mid,1234".
        text += (entry.folder ? "1," : "0,") + entry.name + "," + std::to_string(entry.size) + "\r\n";
    }
    return text + "OK\r\n";
}

std::string Handset::freeSize() { return "*FREESIZE: " + std::to_string(m_fs.freeBytes()) + "\r\nOK\r\n"; }

std::string Handset::newSmsReport(const std::string& numberUtf8, const std::string& stamp,
                                  const std::string& textUtf8) {
    return m_sim->newSmsReport(numberUtf8, stamp, textUtf8);
}

}  // namespace handset
