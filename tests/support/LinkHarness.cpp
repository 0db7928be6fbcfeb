// LinkHarness.cpp - library set-up and tear-down around a test.
#include "LinkHarness.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "ravhelm.h"

namespace fs = std::filesystem;

namespace testsupport {

LinkHarness::LinkHarness(const std::vector<std::string>& devices) {
    char pattern[] = "/tmp/ravhelm-link-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
    m_appFolder = m_root + "/work/";
    m_pcFolder = m_root + "/pc";
    m_configHome = m_root + "/config";
    fs::create_directories(m_appFolder);
    fs::create_directories(m_pcFolder);
    fs::create_directories(m_configHome);

    std::string ports;
    // Joins the devices with colons: "/tmp/a" and "/tmp/b" give "/tmp/a:/tmp/b".
    for (const std::string& device : devices) ports += (ports.empty() ? "" : ":") + device;
    ::setenv("RAVHELM_PORTS", ports.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", m_configHome.c_str(), 1);

    // The folders and both environment variables are in place before the first library call.
    if (SendhWnd(m_sink.sink()) != 1) throw std::runtime_error("SendhWnd failed");
    if (SendAppPath(m_appFolder.c_str(), nullptr) != 1) throw std::runtime_error("SendAppPath failed");
}

LinkHarness::~LinkHarness() {
    // The library is stopped first, while its folders and m_sink still exist; members are
    // destroyed only after this body.
    VBQuit();
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

bool LinkHarness::connect(int timeoutMs) {
    // Counting before ConnectInit leaves out a "W_FOUND_MOBILE" from an earlier connection, yet
    // catches one that arrives before the wait begins.
    size_t from = m_sink.textCount();
    ConnectInit();
    return m_sink.waitForText("W_FOUND_MOBILE", timeoutMs, from);
}

std::string readFileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool fileExists(const std::string& path) { return fs::exists(path); }

std::string randomBytes(size_t count, unsigned seed) {
    // The mt19937 sequence is fixed by the C++ standard, so the same count and seed give the same
    // bytes in every run.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

}  // namespace testsupport
