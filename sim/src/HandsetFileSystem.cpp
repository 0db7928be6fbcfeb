/*
 * Maps handset paths onto a folder of the PC and does the file work there. The public methods that
 * take a handset path go through resolve(), which refuses unacceptable names and hides the private
 * ones at the top level. Free space is simulated: m_capacity is fixed from the bytes in use at
 * construction or in setFreeBytes(), and freeBytes() subtracts what a fresh walk of the tree
 * finds. The write methods do not consult that figure.
 */
#include "HandsetFileSystem.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace handset {

namespace {
constexpr std::uint64_t kDefaultFree = 6'000'000;

bool acceptableComponent(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    // The cast is needed where char is signed: UTF-8 bytes from 0x80 up would otherwise be
    // negative, count as below 0x20 and be refused.
    return std::none_of(part.begin(), part.end(), [](char c) { return std::uint8_t(c) < 0x20 || c == 0x7F; });
}
}  // namespace

bool HandsetFileSystem::isPrivateName(const std::string& name) { return name == "sim" || name == "sent.log"; }

HandsetFileSystem::HandsetFileSystem(fs::path root) : m_root(std::move(root)) {
    // usedBytes() walks m_root, so the root must be set first. A root that does not exist counts
    // as 0 bytes used.
    m_capacity = usedBytes() + kDefaultFree;
}

std::optional<fs::path> HandsetFileSystem::resolve(const std::string& handsetPath) const {
    if (handsetPath.empty() || handsetPath[0] != '/') return std::nullopt;
    fs::path result = m_root;
    std::size_t start = 1;
    // "/app3//mp3/" yields app3, an empty part, mp3 and a last empty part, and so resolves to
    // app3/mp3 under the root. A plain "/" gives the root itself.
    while (start <= handsetPath.size()) {
        std::size_t slash = handsetPath.find('/', start);
        if (slash == std::string::npos) slash = handsetPath.size();
        std::string part = handsetPath.substr(start, slash - start);
        // A trailing or doubled "/" is tolerated; everything else must be a plain name.
        if (!part.empty()) {
            if (!acceptableComponent(part)) return std::nullopt;
            // result still equals m_root only before the first name is added, so "/sim/x" is
            // refused while "/app/sim" is allowed.
            if (result == m_root && isPrivateName(part)) return std::nullopt;
            result /= part;
        }
        start = slash + 1;
    }
    return result;
}

bool HandsetFileSystem::isFile(const std::string& handsetPath) const {
    auto path = resolve(handsetPath);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> HandsetFileSystem::readFile(const std::string& handsetPath) const {
    if (!isFile(handsetPath)) return std::nullopt;
    // resolve() can be dereferenced unchecked because isFile() has just succeeded with the same
    // path. An empty file gives an empty string, not nullopt.
    std::ifstream in(*resolve(handsetPath), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool HandsetFileSystem::writeFile(const std::string& handsetPath, const std::string& bytes) {
    auto path = resolve(handsetPath);
    if (!path || *path == m_root) return false;
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (fs::is_directory(*path, ec)) return false;
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system. list() skips names with this prefix.
    fs::path temp = path->parent_path() / (".part-" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Buffered data may fail only when it reaches the disk, so the flush is checked before the
        // old file is replaced.
        if (!out.flush()) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, *path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

bool HandsetFileSystem::appendFile(const std::string& handsetPath, const std::string& bytes) {
    // Needed because opening in append mode would create a missing file.
    if (!isFile(handsetPath)) return false;
    std::ofstream out(*resolve(handsetPath), std::ios::binary | std::ios::app);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool HandsetFileSystem::removeFile(const std::string& handsetPath) {
    // fs::remove would also delete an empty folder; this check limits it to regular files.
    if (!isFile(handsetPath)) return false;
    std::error_code ec;
    return fs::remove(*resolve(handsetPath), ec);
}

std::optional<std::vector<DirEntry>> HandsetFileSystem::list(const std::string& handsetFolder) const {
    auto path = resolve(handsetFolder);
    std::error_code ec;
    if (!path || !fs::is_directory(*path, ec)) return std::nullopt;
    std::vector<DirEntry> entries;
    for (const auto& item : fs::directory_iterator(*path, ec)) {
        DirEntry entry;
        entry.name = item.path().filename().string();
        if (entry.name.rfind(".part-", 0) == 0) continue;
        // Only the top level hides these names, matching resolve(); a deeper "sim" is listed like
        // any other entry.
        if (*path == m_root && isPrivateName(entry.name)) continue;
        entry.folder = item.is_directory(ec);
        entry.size = entry.folder ? 0 : item.file_size(ec);
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
}

void HandsetFileSystem::createStandardFolders() {
    // The names have no leading "/", because joining an absolute path to m_root would discard the
    // root.
    static const char* const folders[] = {"app/dir/dt",    "app/sms/dt",  "app/jpeg",      "app3/picture",
                                          "app3/photo",    "app3/melody", "app3/mp3",      "app3/java_dl"};
    std::error_code ec;
    for (const char* folder : folders) fs::create_directories(m_root / folder, ec);
}

std::uint64_t HandsetFileSystem::usedBytes() const {
    std::uint64_t used = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it.depth() == 0 && isPrivateName(it->path().filename().string())) {
            // Skipping the entry alone would still descend into the "sim" folder and count its
            // files.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) used += it->file_size(ec);
    }
    return used;
}

std::uint64_t HandsetFileSystem::freeBytes() const {
    std::uint64_t used = usedBytes();
    // Usage can outgrow the capacity, and the unsigned subtraction would then wrap to a huge
    // number, so the result stops at 0.
    return used >= m_capacity ? 0 : m_capacity - used;
}

void HandsetFileSystem::setFreeBytes(std::uint64_t bytes) { m_capacity = usedBytes() + bytes; }

}  // namespace handset
