// LinkHarness.h - the link library against simulated handsets, for end-to-end tests.
//
// Makes private folders (hand-off folder, config home), points RAVHELM_PORTS at the given
// handsets' devices (in order: COM2, COM3, ...), starts the library with a recording sink and
// stops it (VBQuit) in the destructor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HandsetProcess.h"
#include "RecordingSink.h"

namespace testsupport {

class LinkHarness {
public:
    // devices: the scan's port list (paths that do not exist are allowed).
    explicit LinkHarness(const std::vector<std::string>& devices);
    ~LinkHarness();
    LinkHarness(const LinkHarness&) = delete;
    LinkHarness& operator=(const LinkHarness&) = delete;

    RecordingSink& sink() { return m_sink; }
    // The hand-off folder, ending with "/".
    const std::string& appFolder() const { return m_appFolder; }
    // A scratch folder for PC-side files.
    const std::string& pcFolder() const { return m_pcFolder; }
    const std::string& configHome() const { return m_configHome; }

    // ConnectInit and a bounded wait for "W_FOUND_MOBILE"; true when it came.
    bool connect(int timeoutMs = 15000);

private:
    std::string m_root;
    std::string m_appFolder;
    std::string m_pcFolder;
    std::string m_configHome;
    RecordingSink m_sink;
};

// Whole-file helpers for the tests.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
std::string randomBytes(size_t count, unsigned seed);

}  // namespace testsupport
