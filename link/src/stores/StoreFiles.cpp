// StoreFiles.cpp - see StoreFiles.h.
#include "stores/StoreFiles.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace ravhelm::stores {
namespace {

// Discards the result of fclose, which suits readers and early error exits; the writers close
// explicitly on success to see it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Asks the open handle for its size, so size and content belong to the same file even if the path
// is replaced meanwhile. The regular-file check matters because fopen can succeed on a directory.
std::optional<FileData> readOpen(std::FILE* f, uint64_t maxBytes) {
    FileData data;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    data.size = static_cast<uint64_t>(st.st_size);
    // With a limit of 7,040, a file of 7,041 bytes returns its size and empty bytes, so callers
    // must check size before using the content.
    if (data.size > maxBytes) return data;
    data.bytes.resize(data.size);
    const size_t got = data.size ? std::fread(data.bytes.data(), 1, data.bytes.size(), f) : 0;
    // A file that shrank after fstat counts as a failure rather than giving partial content.
    if (got != data.size) return std::nullopt;
    return data;
}

}  // namespace

std::optional<FileData> readFileLimited(const std::string& path, uint64_t maxBytes) {
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (!raw) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> f(raw);
    return readOpen(f.get(), maxBytes);
}

std::optional<FileData> readFileRetrying(const std::string& path, uint64_t maxBytes,
                                         std::chrono::milliseconds retryBound) {
    const auto deadline = std::chrono::steady_clock::now() + retryBound;
    for (;;) {
        // The first try comes before the deadline check, so a bound of zero still reads once. An
        // over-long file has a value too and ends the wait at once.
        if (auto data = readFileLimited(path, maxBytes)) return data;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::optional<uint64_t> fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (!raw) return false;
    std::unique_ptr<std::FILE, FileCloser> f(raw);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    // Buffered bytes may reach the disk only at fclose, so its result decides success. release()
    // stops the deleter from closing the file a second time.
    return std::fclose(f.release()) == 0;
}

bool writeAt(const std::string& path, uint64_t offset, std::string_view bytes) {
    // This mode neither creates nor truncates, so bytes outside the written range are kept.
    std::FILE* raw = std::fopen(path.c_str(), "r+b");
    if (!raw) return false;
    std::unique_ptr<std::FILE, FileCloser> f(raw);
    if (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return false;
    return std::fclose(f.release()) == 0;
}

}  // namespace ravhelm::stores
