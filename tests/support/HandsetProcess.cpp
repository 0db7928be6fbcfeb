/*
 * Runs the simulator as a child process and steers it over a Unix socket. The constructor makes a
 * scratch folder, fills the handset root, spawns the program and polls until both the device link
 * and the control socket are there. After that each setting goes out through control() as one text
 * line and waits for one answer line, while received commands are read back from the log file, not
 * from the socket. Impl holds the child's pid, the socket and the paths; stop() undoes whatever
 * part of that exists, so a failed start and the destructor share it.
 */
#include "HandsetProcess.h"

#include "TestPaths.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace testsupport {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(30);  // generous: a loaded CI machine
// Limits the whole answer line, however many reads it takes.
constexpr int kControlTimeoutMs = 15000;

std::string makeScratchFolder() {
    // Unix socket paths are short; keep the folder near the top of /tmp.
    char pattern[] = "/tmp/corvane-handset-XXXXXX";
    // mkdtemp writes the final name over the X characters, so pattern has to be a writable array.
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Returns -1 also when nothing listens yet, which waitUntilReady() takes as a reason to try again.
int connectControl(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // SOCK_CLOEXEC keeps this descriptor out of simulators that the same test spawns later.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads one answer line within the time-out; empty when none came.
std::string readAnswerLine(int fd) {
    std::string line;
    auto deadline = Clock::now() + std::chrono::milliseconds(kControlTimeoutMs);
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The deadline can pass after the loop's own test; the clamp to 1 keeps poll from getting
        // a negative time-out, which would wait for ever. Time-outs and interrupted calls go back
        // to the loop's test.
        if (::poll(&p, 1, int(std::max<long long>(left, 1))) <= 0) continue;
        char c;
        // Reading one byte at a time leaves anything behind the newline for the next answer.
        ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) return {};
        if (c == '\n') return line;
        line += c;
    }
    return {};
}
// The built simulator: in CORVANE_BIN_DIR when set (ctest sets it), else beside this test.
std::string handsetProgram() {
    std::string dir = binDir();
    if (!std::getenv("CORVANE_BIN_DIR")) {
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) dir = self.parent_path().string();
    }
    return dir + "/corvane-handset";
}

// The control channel is line based; the simulator turns these escapes back.
std::string escaped(const std::string& text) {
    // Doubling the backslash keeps plain text apart from control characters: a real line feed
    // becomes \n, while a backslash followed by the letter n becomes \\n.
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}
}  // namespace

struct HandsetProcess::Impl {
    std::string scratch;
    std::string root;
    std::string link;
    std::string socket;
    std::string log;
    pid_t pid = -1;
    int control = -1;

    void spawn(const HandsetOptions& options);
    void waitUntilReady();
    void stop();
};

void HandsetProcess::Impl::spawn(const HandsetOptions& options) {
    std::string program = handsetProgram();
    std::vector<std::string> args = {program,          "--root",        root,      "--link",
                                     link,             "--control",     socket,    "--log",
                                     log,              "--get-block",   std::to_string(options.getBlockSize),
                                     "--baud",         std::to_string(options.baud)};
    if (!options.echo) args.push_back("--no-echo");
    // argv points into the strings of args, so args must not change between here and the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        // With -1, stop() neither waits for nor kills a process that was not started.
        pid = -1;
        throw std::runtime_error("cannot start " + program);
    }
}

void HandsetProcess::Impl::waitUntilReady() {
    auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline) {
        int status = 0;
        // A match means the child has ended and is now reaped, so pid is cleared and stop() skips
        // its quit and wait.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            throw std::runtime_error("corvane-handset exited at start");
        }
        if (fs::exists(link)) {
            control = connectControl(socket);
            if (control >= 0) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("corvane-handset did not come up");
}

void HandsetProcess::Impl::stop() {
    if (pid > 0) {
        if (control >= 0) {
            static const char quit[] = "quit\n";
            // MSG_NOSIGNAL turns a write to a dead simulator into an error instead of a SIGPIPE
            // that would end the test program.
            if (::send(control, quit, sizeof quit - 1, MSG_NOSIGNAL) > 0) readAnswerLine(control);
        }
        auto deadline = Clock::now() + std::chrono::seconds(3);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // The three seconds start after the quit answer or its time-out. The waitpid after the
            // kill blocks until the child is reaped, so no zombie stays behind.
            if (Clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid = -1;
    }
    if (control >= 0) ::close(control);
    control = -1;
    std::error_code ec;
    // The overload with ec reports a failed removal there instead of throwing, which matters
    // because the destructor comes through here.
    if (!scratch.empty()) fs::remove_all(scratch, ec);
}

HandsetProcess::HandsetProcess(const HandsetOptions& options) : m_impl(new Impl) {
    try {
        m_impl->scratch = makeScratchFolder();
        m_impl->root = m_impl->scratch + "/handset";
        m_impl->link = m_impl->scratch + "/tty";
        m_impl->socket = m_impl->scratch + "/control";
        m_impl->log = m_impl->scratch + "/commands.log";
        if (options.root.empty()) {
            fs::create_directories(m_impl->root);
        } else {
            // The simulator works on this copy, so what a test changes does not reach the source
            // folder.
            fs::copy(options.root, m_impl->root, fs::copy_options::recursive);
        }
        m_impl->spawn(options);
        m_impl->waitUntilReady();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the child, socket
        // and folder are released here.
        m_impl->stop();
        delete m_impl;
        throw;
    }
}

HandsetProcess::~HandsetProcess() {
    m_impl->stop();
    delete m_impl;
}

const std::string& HandsetProcess::devicePath() const { return m_impl->link; }
const std::string& HandsetProcess::rootPath() const { return m_impl->root; }

bool HandsetProcess::control(const std::string& line) {
    // An embedded newline would split the text into two control lines, and the answers would no
    // longer match the calls.
    if (m_impl->control < 0 || line.find('\n') != std::string::npos) return false;
    std::string text = line + "\n";
    if (::send(m_impl->control, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size())) return false;
    return readAnswerLine(m_impl->control) == "ok";
}

bool HandsetProcess::setSilent(bool silent) { return control(silent ? "silent on" : "silent off"); }

bool HandsetProcess::failNext(const std::string& commandWord, int count, const std::string& answer) {
    // answer is not passed through escaped(): it may already hold backslash escapes, and these
    // would be doubled.
    return control("fail " + commandWord + " " + std::to_string(count) + " " + answer);
}

bool HandsetProcess::failAfter(const std::string& commandWord, int skip, int count, const std::string& answer) {
    return control("fail-after " + commandWord + " " + std::to_string(skip) + " " + std::to_string(count) + " " +
                   answer);
}

bool HandsetProcess::delayNext(const std::string& commandWord, int count, int milliseconds) {
    return control("delay " + commandWord + " " + std::to_string(count) + " " + std::to_string(milliseconds));
}

bool HandsetProcess::setGetBlockSize(int bytes) { return control("get-block " + std::to_string(bytes)); }
bool HandsetProcess::setBaud(int baud) { return control("baud " + std::to_string(baud)); }

bool HandsetProcess::injectSms(const std::string& number, const std::string& stamp, const std::string& textUtf8) {
    return control("inject-sms " + number + " " + stamp + " " + escaped(textUtf8));
}

bool HandsetProcess::injectLine(const std::string& line) { return control("inject-line " + escaped(line)); }

std::vector<std::string> HandsetProcess::receivedCommands() const {
    std::vector<std::string> lines;
    // The whole log is read again on each call; a log that does not exist yet gives an empty list.
    std::ifstream in(m_impl->log, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool HandsetProcess::waitForCommand(const std::string& prefix, int timeoutMs) const {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The search covers the log from its start, so a command received before this call counts
        // too. It comes before the deadline test, so a time-out of 0 still looks once.
        for (const auto& line : receivedCommands()) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace testsupport
