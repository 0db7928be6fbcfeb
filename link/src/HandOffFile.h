// HandOffFile.h - whole-file reads and writes for the hand-off and transfer files.
#pragma once

#include <optional>
#include <string>

namespace ravhelm {

// Creates or empties the file (never following a symbolic link at its last component, mode
// 0600 for a new file) and writes the bytes. False when it cannot be created or written.
bool writeWholeFile(const std::string& path, const std::string& bytes);

// Opens for writing as writeWholeFile does (mode 0644 for a fetched file); -1 on failure.
int createOrTruncate(const std::string& path, int mode);

// The whole file, or none when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Writes all bytes to an open descriptor, retrying short writes.
bool writeAll(int fd, const char* bytes, size_t count);

}  // namespace ravhelm
