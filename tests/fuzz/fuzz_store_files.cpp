// Fuzz target: the fetched store files (phonebook index, SMS slot map, picture index) as their
// loaders read them.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stores/PhonebookIndex.h"
#include "stores/PictureSlots.h"
#include "stores/SmsStore.h"

namespace {

// The static initialiser runs once per process, so later inputs reuse one file. mkstemp fills in
// the X's in place, hence the writable array, and the descriptor is closed because the name is
// what callers need.
std::string scratchFile() {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz-store-XXXXXX";
        int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravhelm::stores;
    std::vector<uint8_t> bytes(data, data + size);
    // Two texts per slot must come back whatever the bytes, even for empty input.
    if (pictureIndexTexts(bytes).size() != 2u * kPictureSlots) __builtin_trap();

    const std::string path = scratchFile();
    // Mode "wb" truncates, so nothing of a longer previous input is left behind.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    PhonebookIdTable table{};
    (void)LoadPhonebookIndex(path, &table, std::chrono::milliseconds(0));
    SmsSlotMap map{};
    (void)LoadSmsSlotMap(path, map, std::chrono::milliseconds(0));
    return 0;
}
