// StoreFiles.h - small binary file helpers for the hand-off folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravhelm::stores {

// How long the loaders of fetched index and slot files wait for a file to appear.
inline constexpr std::chrono::milliseconds kLoaderRetryBound{3000};

struct FileData {
    uint64_t size = 0;            // length of the file on disk
    std::vector<uint8_t> bytes;   // its content, read only when size <= the caller's limit
};

// Reads a file of at most maxBytes (a longer one gives its size and no bytes). Answers
// nothing when the file cannot be opened.
std::optional<FileData> readFileLimited(const std::string& path, uint64_t maxBytes);

// As readFileLimited, but while the file cannot be opened tries again every 10 ms until
// retryBound has passed.
std::optional<FileData> readFileRetrying(const std::string& path, uint64_t maxBytes,
                                         std::chrono::milliseconds retryBound);

// Length of a file, or nothing when it does not exist.
std::optional<uint64_t> fileSize(const std::string& path);

// Creates or truncates path and writes bytes; false on any failure.
bool writeWholeFile(const std::string& path, std::string_view bytes);

// Writes bytes at offset of an existing file; false on any failure.
bool writeAt(const std::string& path, uint64_t offset, std::string_view bytes);

}  // namespace ravhelm::stores
