// StoreTestKit.h - a private hand-off folder and a recording store context for the store tests.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LinkRequest.h"
#include "stores/StoreContext.h"

namespace storetest {

// The two callbacks in the context capture this, so a copy would go on recording into the object
// it was copied from; that is why copying is deleted.
class StoreFolder {
public:
    StoreFolder() {
        char pattern[] = "/tmp/stores-test-XXXXXX";
        m_path = mkdtemp(pattern);
        // path() joins by plain concatenation, so the folder has to end in a slash.
        m_path += "/";
        context.folder = m_path;
        context.platform = 1;
        // Requests are kept in posting order and answered with true; nothing is carried out.
        context.post = [this](ravhelm::LinkRequest request) {
            posted.push_back(std::move(request));
            return true;
        };
        context.notify = [this](const char* text) { texts.emplace_back(text); };
    }
    ~StoreFolder() { std::filesystem::remove_all(m_path); }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    std::string path(const std::string& name) const { return m_path + name; }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    ravhelm::stores::StoreContext context;
    std::vector<ravhelm::LinkRequest> posted;
    std::vector<std::string> texts;

private:
    std::string m_path;
};

// A smpbtab image: the IDs, then the end marker (when there is room), zeros elsewhere.
inline std::vector<uint8_t> indexImage(const std::vector<uint16_t>& ids) {
    // 1000 records of 26 bytes each, with the ID in the first two bytes of its record, low byte
    // first: 0x0102 in record 2 puts 02 at offset 52 and 01 at 53. IDs past the thousandth are
    // left out.
    std::vector<uint8_t> bytes(26000, 0);
    size_t i = 0;
    for (; i < ids.size() && i < 1000; ++i) {
        bytes[i * 26] = static_cast<uint8_t>(ids[i]);
        bytes[i * 26 + 1] = static_cast<uint8_t>(ids[i] >> 8);
    }
    // The marker takes the first free record: three IDs put FF FF at offset 78, and no IDs at
    // offset 0.
    if (i < 1000) bytes[i * 26] = bytes[i * 26 + 1] = 0xFF;
    return bytes;
}

// GBK spellings used by the tests.
inline const std::string kZhangSanGbk = "\xD5\xC5\xC8\xFD";     // 张三
// The same two characters as above, at three bytes each instead of two.
inline const std::string kZhangSanUtf8 = "\xE5\xBC\xA0\xE4\xB8\x89";

}  // namespace storetest
