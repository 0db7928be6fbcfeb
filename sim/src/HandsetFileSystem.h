// HandsetFileSystem.h - the handset's file system kept in a folder on the PC.
//
// A handset path "/a/b" lives at <root>/a/b. Paths must be absolute, UTF-8, free of control
// characters and of "." / ".." components, so nothing outside the root can be reached.
// The simulator's own files in the root (the SIM card folder "sim" and the log of sent
// messages "sent.log") are not part of the handset's file system: no path reaches them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace handset {

struct DirEntry {
    bool folder = false;
    std::string name;  // UTF-8
    std::uint64_t size = 0;
};

class HandsetFileSystem {
public:
    explicit HandsetFileSystem(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }

    // True for a name at the top of the root that belongs to the simulator itself.
    static bool isPrivateName(const std::string& topLevelName);

    // The PC path of a handset path, or nullopt when the path is not acceptable.
    std::optional<std::filesystem::path> resolve(const std::string& handsetPath) const;

    bool isFile(const std::string& handsetPath) const;
    std::optional<std::string> readFile(const std::string& handsetPath) const;
    // Writes through a temporary file and a rename, creating missing folders.
    bool writeFile(const std::string& handsetPath, const std::string& bytes);
    // Adds bytes at the end of an existing file.
    bool appendFile(const std::string& handsetPath, const std::string& bytes);
    bool removeFile(const std::string& handsetPath);
    // Entries sorted by name; nullopt when the folder does not exist.
    std::optional<std::vector<DirEntry>> list(const std::string& handsetFolder) const;

    // The folders every handset has (stores under /app, user files under /app3), made when
    // missing.
    void createStandardFolders();

    // Free bytes: the capacity less what the files use.
    std::uint64_t freeBytes() const;
    // Sets the capacity so that exactly `bytes` are free now.
    void setFreeBytes(std::uint64_t bytes);

private:
    std::uint64_t usedBytes() const;

    std::filesystem::path m_root;
    std::uint64_t m_capacity;
};

}  // namespace handset
