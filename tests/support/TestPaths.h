// TestPaths.h - where tests find built programs and fixtures.
#pragma once

#include <cstdlib>
#include <string>

namespace testsupport {

// Folder of the built programs (corvane, corvane-handset, libRavhelm.so).
inline std::string binDir() {
    const char* dir = std::getenv("CORVANE_BIN_DIR");
    return dir ? dir : ".";
}

// Folder of the test fixtures (tests/data).
inline std::string dataDir() { return CORVANE_TEST_DATA_DIR; }

}  // namespace testsupport
