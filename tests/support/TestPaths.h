// TestPaths.h - where tests find built programs and fixtures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

// Folder of the built programs (corvane, corvane-handset, libRavhelm.so).
inline std::string binDir() {
    const char* dir = std::getenv("CORVANE_BIN_DIR");
    return dir ? dir : ".";
}

// Folder of the test fixtures (tests/data).
inline std::string dataDir() { return CORVANE_TEST_DATA_DIR; }

// The sample handset's folder (sim/sample of the source tree; CORVANE_SOURCE_DIR when set).
inline std::string sampleHandsetDir() {
    const char* dir = std::getenv("CORVANE_SOURCE_DIR");
    const std::filesystem::path source =
        dir ? std::filesystem::path(dir) : std::filesystem::path(CORVANE_TEST_DATA_DIR).parent_path().parent_path();
    return (source / "sim/sample").string();
}

}  // namespace testsupport
