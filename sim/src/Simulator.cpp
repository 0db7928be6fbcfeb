/*
 * Serves a handset on a pseudo-terminal from one thread: a poll loop moves bytes from the line
 * through the handset and back, and takes control lines in between. Received bytes go from
 * m_arriving, where they wait at a set baud rate, to m_input, which the handset consumes; its
 * answers go to m_output directly or by way of m_delayed. Time points held beside these queues
 * decide when bytes may move on, and the poll timeout is worked out from them. Control commands
 * run on the same loop and change this state directly, so no locking is used. Call start() and
 * check that it returned an empty string before run().
 */
#include "Simulator.h"

#include "TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace handset {

namespace {
// 4 MiB. releaseDue() cuts m_output down to this size, so a peer that stops reading cannot make it
// grow without limit.
constexpr std::size_t kMaxPendingOutput = 4 << 20;

// The whole text must be one decimal number within low..high: "12x" fails because strtoll stops at
// the x. strtoll reports overflow through errno alone, hence the reset before the call. value may
// be overwritten even when the result is false.
bool parseInt(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == 0 && value >= low && value <= high;
}
}  // namespace

Simulator::Simulator(const SimulatorOptions& options)
    : m_options(options), m_handset(options.root), m_baud(options.baud) {
    m_handset.setEcho(options.echo);
    m_handset.transfer().setGetBlock(options.getBlock);
    // The callback captures this, so the Simulator must stay at its address for as long as the
    // handset can log.
    m_handset.setCommandLog([this](const std::string& line) { logCommand(line); });
}

// Steps run in order and the first failure ends them, so the control channel is not opened when
// the line could not be. What was opened before a failure stays open until the object is
// destroyed.
std::string Simulator::start() {
    if (!m_options.log.empty()) {
        m_log.open(m_options.log, std::ios::app | std::ios::binary);
        if (!m_log) return "cannot open log " + m_options.log;
    }
    m_handset.fileSystem().createStandardFolders();
    std::string why = m_port.open(m_options.link);
    if (why.empty()) why = m_control.listen(m_options.control);
    return why;
}

void Simulator::logCommand(const std::string& line) {
    if (!m_log.is_open()) return;
    m_log << line << '\n';
    // Flushed per line so that a program following the log sees a command as soon as it is logged.
    m_log.flush();
}

// Time on the wire for one byte of 10 bits: about 1.04 ms at 9600 baud. Callers must rule out baud
// 0 first, since the division would give infinity, which has no valid duration.
Simulator::Clock::duration Simulator::byteTime() const {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / m_baud));
}

void Simulator::run() {
    while (!m_quit) {
        auto now = Clock::now();
        // Comes first so that bytes whose time has come are in m_input before processInput() looks
        // at it.
        releaseDue(now);
        processInput(now);
        watchTextEntry(now);
        chatter(now);
        // now has not changed, so nothing further has come due; this second call trims what the
        // handset and the chatter have just added to m_output.
        releaseDue(now);
        writeOutput(now);

        std::vector<pollfd> fds;
        short masterEvents = POLLIN;
        // POLLOUT is asked for only when a write could go ahead. A terminal is usually writable,
        // so asking while the pacing clock still forbids output would make poll return at once,
        // over and over. The event has no handler below: waking up is enough, as writeOutput()
        // runs at the top of the loop.
        if (!m_output.empty() && (m_baud == 0 || Clock::now() >= m_outClock)) masterEvents |= POLLOUT;
        fds.push_back({m_port.masterFd(), masterEvents, 0});
        if (m_port.watchFd() >= 0) fds.push_back({m_port.watchFd(), POLLIN, 0});
        for (int fd : m_control.fds()) fds.push_back({fd, POLLIN, 0});
        // After EINTR the revents fields are still the zeros set above, so the loop below does
        // nothing and the next pass starts. Other errors end run().
        if (::poll(fds.data(), fds.size(), pollTimeoutMs(Clock::now())) < 0 && errno != EINTR) return;

        // fds is a copy made before polling, so the control server may change its own set while a
        // handler runs.
        for (const auto& p : fds) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (p.fd == m_port.masterFd()) {
                readLine();
            } else if (p.fd == m_port.watchFd()) {
                m_port.onWatchEvent();
            } else {
                m_control.onReadable(p.fd, [this](const std::string& line) { return control(line); });
            }
        }
    }
}

// At baud 0 the bytes are available to the handset at once. Otherwise the whole batch is held
// until its last byte would have come down the line: 96 bytes at 9600 baud on an idle line are due
// 100 ms from now.
void Simulator::readLine() {
    char buffer[4096];
    ssize_t n = ::read(m_port.masterFd(), buffer, sizeof buffer);
    if (n <= 0) return;
    if (m_baud == 0) {
        m_input.append(buffer, std::size_t(n));
        return;
    }
    auto now = Clock::now();
    // Starting from the later of the two clocks queues a batch behind the one before it, while an
    // idle spell earns no credit for a faster transfer later.
    m_inClock = std::max(m_inClock, now) + byteTime() * n;
    m_arriving.push_back({m_inClock, std::string(buffer, std::size_t(n))});
}

// The deadline is set on the first pass that finds the handset in text entry, and more text does
// not extend it. It is cleared once a pass finds the entry finished.
void Simulator::watchTextEntry(Clock::time_point now) {
    if (!m_handset.inTextEntry()) {
        m_textEntryDeadline.reset();
    } else if (!m_textEntryDeadline) {
        m_textEntryDeadline = now + m_textEntryLimit;
    } else if (now >= *m_textEntryDeadline) {
        m_handset.abandonTextEntry();
        m_textEntryDeadline.reset();
        // Input left over is now read as commands, in this same pass rather than after the next
        // poll.
        processInput(now);
    }
}

// now stays fixed during the loop, so an answer with a delay, which moves m_busyUntil past now,
// stops it and leaves the remaining commands in m_input.
void Simulator::processInput(Clock::time_point now) {
    while (!m_input.empty() && now >= m_busyUntil) {
        std::vector<Reply> replies;
        std::size_t used = m_handset.consume(m_input, replies);
        m_input.erase(0, used);
        for (auto& reply : replies) queueReply(std::move(reply), now);
        // Nothing was taken, so the bytes stay for a later pass; without this exit the loop would
        // not end.
        if (used == 0) break;
    }
}

// Answers keep their order: one queued behind a delayed answer waits for it.
void Simulator::queueReply(Reply reply, Clock::time_point now) {
    // An empty answer with a delay is kept, because it still has to make the handset busy.
    if (reply.bytes.empty() && reply.delayMs == 0) return;
    if (reply.delayMs > 0) {
        // Taking the later of the two times keeps m_delayed sorted by due time, which releaseDue()
        // relies on when it looks at the front alone. Delays of 500 ms and then 200 ms queued at
        // the same moment both fall due at 500 ms.
        auto due = std::max(now + std::chrono::milliseconds(reply.delayMs), m_busyUntil);
        m_busyUntil = due;
        m_delayed.push_back({due, std::move(reply.bytes)});
    } else if (!m_delayed.empty()) {
        m_delayed.push_back({m_delayed.back().due, std::move(reply.bytes)});
    } else {
        m_output += reply.bytes;
    }
}

void Simulator::releaseDue(Clock::time_point now) {
    while (!m_arriving.empty() && m_arriving.front().due <= now) {
        m_input += m_arriving.front().bytes;
        m_arriving.pop_front();
    }
    while (!m_delayed.empty() && m_delayed.front().due <= now) {
        m_output += m_delayed.front().bytes;
        m_delayed.pop_front();
    }
    // The oldest bytes are dropped, and the cut may fall in the middle of an answer.
    if (m_output.size() > kMaxPendingOutput) m_output.erase(0, m_output.size() - kMaxPendingOutput);
}

void Simulator::writeOutput(Clock::time_point now) {
    if (m_output.empty()) return;
    std::size_t allowed = m_output.size();
    if (m_baud > 0) {
        if (now < m_outClock) return;
        // Up to about 5 ms worth of bytes at once, never less than one.
        auto perChunk = std::max<long long>(1, std::chrono::milliseconds(5) / byteTime());
        // At 9600 baud 5 ms holds 4 whole bytes. At 1200 baud a byte takes over 8 ms, the quotient
        // is 0 and one byte is sent.
        allowed = std::min<std::size_t>(allowed, std::size_t(perChunk));
    }
    ssize_t n = ::write(m_port.masterFd(), m_output.data(), allowed);
    if (n <= 0) return;
    // write may take fewer bytes than offered; the rest stays at the front for the next pass.
    m_output.erase(0, std::size_t(n));
    // Charges the line for the bytes really written, so the next chunk waits until they would have
    // gone out.
    if (m_baud > 0) m_outClock = std::max(m_outClock, now) + byteTime() * n;
}

// Takes the nearest pending deadline, capped at one second. A new kind of timed work needs its own
// line here, or it may start up to a second late.
int Simulator::pollTimeoutMs(Clock::time_point now) const {
    Clock::time_point next = now + std::chrono::seconds(1);
    if (!m_arriving.empty()) next = std::min(next, m_arriving.front().due);
    if (!m_delayed.empty()) next = std::min(next, m_delayed.front().due);
    if (!m_input.empty()) next = std::min(next, m_busyUntil);
    if (!m_output.empty() && m_baud > 0) next = std::min(next, m_outClock);
    if (m_textEntryDeadline) next = std::min(next, *m_textEntryDeadline);
    if (m_chatter && m_chatter->every.count() > 0) next = std::min(next, m_chatter->next);
    // Endless chatter with nothing queued must run again at once to refill m_output. While output
    // is pending, POLLOUT or m_outClock does the waking.
    if (m_chatter && m_chatter->every.count() == 0 && m_output.empty()) return 0;
    if (next <= now) return 0;
    // Rounded up, so 0.3 ms becomes 1. Rounding down would give 0 and spin until the deadline
    // passed.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return int(std::clamp<long long>(ms, 0, 1000));
}

// Arguments without spaces are read from the stream. Commands that take free text cut it from line
// at a fixed offset, the length of the command word plus one space, which keeps the spacing inside
// the text; such a command must therefore start the line.
std::string Simulator::control(const std::string& line) {
    std::istringstream in(line);
    std::string command, a, b;
    in >> command;
    if (command == "quit") {
        m_quit = true;
        return "ok";
    }
    if (command == "silent" || command == "echo" || command == "split-bodies") {
        in >> a;
        return setSwitch(command, a);
    }
    if (command == "fail" || command == "delay") {
        long long count = 0;
        in >> a >> b;
        std::string rest;
        // Skips the blanks before the rest but keeps those inside it, so an answer may consist of
        // several words.
        std::getline(in >> std::ws, rest);
        if (a.empty() || !parseInt(b, 1, 1000000, count)) return "error usage: " + command + " WORD COUNT ...";
        if (command == "fail") {
            if (rest.empty()) return "error missing answer";
            m_handset.faults().failNext(a, int(count), rest);
            return "ok";
        }
        long long ms = 0;
        // rest is checked as a whole, so "500 x" is refused.
        if (!parseInt(rest, 0, 600000, ms)) return "error bad delay";
        m_handset.faults().delayNext(a, int(count), int(ms));
        return "ok";
    }
    if (command == "fail-after") {
        long long skip = 0, count = 0;
        std::string c;
        in >> a >> b >> c;
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (a.empty() || !parseInt(b, 0, 1000000, skip) || !parseInt(c, 1, 1000000, count) || rest.empty()) {
            return "error usage: fail-after WORD SKIP COUNT ANSWER";
        }
        m_handset.faults().failAfter(a, int(skip), int(count), rest);
        return "ok";
    }
    if (command == "clear-faults") {
        m_handset.faults().clear();
        return "ok";
    }
    // Shared by the commands below. A missing argument leaves a empty, which parseInt() refuses.
    long long value = 0;
    in >> a;
    if (command == "get-block") {
        return parseInt(a, 1, FileTransfer::kMaxGetBlock, value) && m_handset.transfer().setGetBlock(int(value))
                   ? "ok"
                   : "error block size must be 1.." + std::to_string(FileTransfer::kMaxGetBlock);
    }
    if (command == "text-timeout") {
        if (!parseInt(a, 1, 600000, value)) return "error bad time";
        // A deadline already running keeps its old time; the new limit counts from the next text
        // entry.
        m_textEntryLimit = std::chrono::milliseconds(value);
        return "ok";
    }
    if (command == "baud") {
        if (!parseInt(a, 0, 10'000'000, value)) return "error bad baud rate";
        // Batches already in m_arriving keep the due time worked out at the old rate.
        m_baud = int(value);
        return "ok";
    }
    if (command == "freesize") {
        if (!parseInt(a, 0, 1LL << 40, value)) return "error bad size";
        m_handset.fileSystem().setFreeBytes(std::uint64_t(value));
        return "ok";
    }
    if (command == "inject-line") {
        std::string text = line.size() > 12 ? line.substr(12) : "";
        // Goes straight to m_output, so it can come out ahead of answers waiting in m_delayed.
        m_output += "\r\n" + unescapeLine(text) + "\r\n";
        return "ok";
    }
    if (command == "model") {
        std::string model = line.size() > 6 ? line.substr(6) : "";
        if (model.empty()) return "error missing model";
        m_handset.setModel(model);
        return "ok";
    }
    if (command == "variant") {
        // Hides the numeric value declared above for the length of this block.
        std::string value;
        in >> value;
        if (value != "on" && value != "off") return "error usage: variant NAME on|off";
        return m_handset.setAnswerVariant(a, value == "on") ? "ok" : "error unknown variant " + a;
    }
    if (command == "pb-number-type" || command == "sms-status") {
        long long first = 0, second = 0, third = 0;
        std::string c, d;
        in >> c >> d;
        const bool pb = command == "pb-number-type";
        // The fields are ID, slot and type for pb-number-type, but slot and status for sms-status,
        // where d is not looked at and third stays 0.
        bool ok = parseInt(a, 0, 1000, first) && parseInt(c, 0, 255, second) && (!pb || parseInt(d, 0, 255, third));
        if (!ok) return pb ? "error usage: pb-number-type ID SLOT TYPE" : "error usage: sms-status SLOT STATUS";
        ok = pb ? m_handset.setPbNumberType(int(first), int(second), std::uint8_t(third))
                : m_handset.setSmsStatus(int(first), std::uint8_t(second));
        return ok ? "ok" : "error no such record";
    }
    if (command == "pb-group") {
        long long id = 0, group = 0;
        std::string g;
        in >> g;
        if (!parseInt(a, 0, 1000, id) || !parseInt(g, 0, 255, group)) return "error usage: pb-group ID GROUP";
        return m_handset.setPbGroup(int(id), std::uint8_t(group)) ? "ok" : "error no such record";
    }
    if (command == "interject") {
        std::string text = line.size() > 10 ? line.substr(10) : "";
        if (text.empty()) return "error usage: interject LINE|off";
        m_handset.setInterjection(text == "off" ? "" : text);
        return "ok";
    }
    if (command == "chatter") return setChatter(line.size() > 8 ? line.substr(8) : "");
    if (command == "inject-sms") return injectSms(line.size() > 11 ? line.substr(11) : "");
    return "error unknown command " + command;
}

// what must be one of the three names tested here, which control() ensures; another name would
// change nothing and still answer "ok".
std::string Simulator::setSwitch(const std::string& what, const std::string& value) {
    if (value != "on" && value != "off") return "error say on or off";
    bool on = value == "on";
    if (what == "silent") m_handset.setSilent(on);
    if (what == "echo") m_handset.setEcho(on);
    if (what == "split-bodies") m_handset.setSplitBodies(on);
    return "ok";
}

void Simulator::chatter(Clock::time_point now) {
    if (!m_chatter) return;
    const std::string wire = "\r\n" + m_chatter->line + "\r\n";
    // Fills up to 64 KiB per pass, so the loop still gets to its other work. The line breaks make
    // wire at least 4 bytes long, so even an empty line lets this finish.
    if (m_chatter->every.count() == 0) {
        while (m_output.size() < (64u << 10)) m_output += wire;
        return;
    }
    // Catches up on missed intervals instead of counting from now, which keeps the average rate.
    // With 100 ms between lines, next at 1000 and now at 1250, three lines go out and next becomes
    // 1300.
    while (now >= m_chatter->next) {
        m_output += wire;
        m_chatter->next += m_chatter->every;
    }
}

// "chatter <ms> <line>" or "chatter off".
std::string Simulator::setChatter(const std::string& args) {
    std::istringstream in(args);
    std::string every, text;
    in >> every;
    if (every == "off") {
        m_chatter.reset();
        return "ok";
    }
    std::getline(in >> std::ws, text);
    long long ms = 0;
    if (!parseInt(every, 0, 600000, ms) || text.empty()) return "error usage: chatter MS LINE | chatter off";
    // The first line comes one interval from now. With interval 0, next is not used.
    m_chatter = Chatter{std::chrono::milliseconds(ms), unescapeLine(text), Clock::now() + std::chrono::milliseconds(ms)};
    return "ok";
}

// "inject-sms <number> <yy/MM/dd,hh:mm:ss+zz> <text...>"; the text may use \n escapes.
std::string Simulator::injectSms(const std::string& args) {
    std::istringstream in(args);
    std::string number, stamp, text;
    in >> number >> stamp;
    std::getline(in >> std::ws, text);
    // The text may be empty; the number and the stamp may not.
    if (number.empty() || stamp.empty()) return "error usage: inject-sms NUMBER STAMP TEXT";
    m_output += m_handset.newSmsReport(number, stamp, unescapeLine(text));
    return "ok";
}

}  // namespace handset
