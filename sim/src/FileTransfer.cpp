/*
 * Runs one file transfer at a time as a small state machine. A download goes startDownload(),
 * put() per chunk, end(); an upload goes startUpload(), get() until it reports 0 bytes, end().
 * Both directions share m_data, which collects the incoming file or holds the whole outgoing one,
 * and m_mode decides which calls are accepted. end() returns to the idle state from either mode.
 */
#include "FileTransfer.h"

#include "Answers.h"
#include "Base64.h"

#include <charconv>
#include <vector>

namespace handset {

namespace {
// The whole text must be digits: from_chars stops at the first other character, so "12x" fails the
// end check, and so does "-1".
bool parseNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Empty parts are kept, so "a,,b" gives three and put() can insist on an exact field count.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}
}  // namespace

std::string FileTransfer::startDownload(const std::string& args) {
    if (m_mode != Mode::None) return answer::cme(1);
    // The path may itself hold commas; the size is after the last one.
    std::size_t comma = args.rfind(',');
    std::uint64_t size = 0;
    if (comma == std::string::npos || !parseNumber(std::string_view(args).substr(comma + 1), size)) {
        return answer::error();
    }
    std::string path = args.substr(0, comma);
    auto pcPath = m_fs.resolve(path);
    std::error_code ec;
    if (!pcPath || *pcPath == m_fs.root() || std::filesystem::is_directory(*pcPath, ec)) return answer::cme(2);
    // The old file's bytes count as free because it will be replaced: with 100 free and 50
    // replaced, sizes up to 150 pass.
    std::uint64_t replaced = m_fs.isFile(path) ? m_fs.readFile(path)->size() : 0;
    if (size > m_fs.freeBytes() + replaced) return answer::cme(5);
    if (m_writeAsItComes && !m_fs.writeFile(path, std::string())) return answer::cme(2);
    m_mode = Mode::Download;
    m_path = path;
    m_size = size;
    m_data.clear();
    m_nextChunk = 0;
    return answer::ok();
}

std::string FileTransfer::put(const std::string& args) {
    if (m_mode != Mode::Download) return answer::cme(1);
    auto fields = splitCommas(args);
    std::uint64_t k = 0, n = 0;
    // Base64 holds no commas, so a plain split is enough: "0,3,QUJD,QA==" is chunk 0 with 3 bytes,
    // "ABC", and check byte 0x40.
    if (fields.size() != 4 || !parseNumber(fields[0], k) || !parseNumber(fields[1], n)) return answer::cme(3);
    // A repeated chunk lands here too; the answer names the expected number and nothing changes.
    if (k != m_nextChunk) return answer::line("+CME ERROR: 4," + std::to_string(m_nextChunk));
    auto data = base64Decode(fields[2]);
    auto check = base64Decode(fields[3]);
    if (!data || !check || n > kChunkBytes || data->size() != n || check->size() != 1 ||
        std::uint8_t((*check)[0]) != xorCheck(*data)) {
        return answer::cme(3);
    }
    // Refusals come before m_data and m_nextChunk move, so the same chunk number stays expected.
    if (m_data.size() + n > m_size) return answer::cme(2);
    if (m_writeAsItComes && !m_fs.appendFile(m_path, *data)) return answer::cme(2);
    m_data += *data;
    ++m_nextChunk;
    return answer::ok();
}

std::string FileTransfer::startUpload(const std::string& path) {
    if (m_mode != Mode::None) return answer::cme(1);
    auto bytes = m_fs.readFile(path);
    if (!bytes) return answer::cme(2);
    m_mode = Mode::Upload;
    m_path = path;
    m_data = std::move(*bytes);
    m_readPos = 0;
    return answer::info("*STARTUL: " + std::to_string(m_data.size()));
}

// A file of 1200 bytes with blocks of 500 is answered as 500, 500 and 200, then as "*GET: 0" for
// each further call.
std::string FileTransfer::get() {
    if (m_mode != Mode::Upload) return answer::cme(1);
    if (m_readPos >= m_data.size()) return answer::info("*GET: 0");
    std::string_view block = std::string_view(m_data).substr(m_readPos, std::size_t(m_getBlock));
    m_readPos += block.size();
    std::string check(1, char(xorCheck(block)));
    return answer::info("*GET: " + std::to_string(block.size()) + "," + base64Encode(block) + "," +
                        base64Encode(check));
}

std::string FileTransfer::end() {
    // A download is stored only when it is complete, so a broken put never leaves a cut
    // file behind nor spoils the file it was meant to replace.
    bool stored = true;
    // With chunks written as they come the file is already in place, so nothing is stored here. An
    // announced size of 0 counts as complete and stores an empty file.
    if (m_mode == Mode::Download && m_data.size() == m_size && !m_writeAsItComes) stored = m_fs.writeFile(m_path, m_data);
    m_mode = Mode::None;
    m_data.clear();
    // clear() alone would normally keep the capacity of a large file allocated.
    m_data.shrink_to_fit();
    return stored ? answer::ok() : answer::cme(2);
}

bool FileTransfer::setGetBlock(int bytes) {
    if (bytes < 1 || bytes > kMaxGetBlock) return false;
    m_getBlock = bytes;
    return true;
}

}  // namespace handset
