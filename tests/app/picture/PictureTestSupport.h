// PictureTestSupport.h - fixtures and helpers shared by the picture tests: private temporary
// folders, pictures made in code, PPM files, running the libjpeg-turbo tools, JPEG segments.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "picture/cImage.h"

extern char** environ;

namespace picturetest {

// A private folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-picture-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sharp fixture: a red "F" on blue, 6 x 5 pixels, neither symmetric nor a multiple of 8.
//   . R R R R .
//   . R . . . .
//   . R R R . .
//   . R . . . .
//   . R . . . .
inline bool fixtureFHasF(int x, int y) {
    static const char* rows[5] = {".RRRR.", ".R....", ".RRR..", ".R....", ".R...."};
    return rows[y][x] == 'R';
}
inline cImage makeF(int scale = 1) {
    cImage image;
    image.Create(6 * scale, 5 * scale, 24);
    for (int y = 0; y < 5 * scale; ++y)
        for (int x = 0; x < 6 * scale; ++x)
            image.setPixel(x, y, fixtureFHasF(x / scale, y / scale) ? Rgb{220, 20, 30} : Rgb{20, 40, 200});
    return image;
}

// A deterministic picture with smooth shading, texture, edges and some noise.
inline cImage photoLike(int width, int height, uint32_t seed = 7) {
    cImage image;
    image.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int n = static_cast<int>((seed >> 24) % 7) - 3;
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            double r = 120 + 90 * std::sin(3.1 * u + 1.3 * v) + 25 * std::sin(40 * u * v);
            double g = 110 + 70 * std::cos(2.3 * v - 0.7 * u);
            double b = 140 + 80 * std::sin(1.7 * (u - v)) + 15 * std::cos(30 * u);
            if (u > 0.2 && u < 0.45 && v > 0.5 && v < 0.85) { r = 240; g = 230; b = 40; }
            auto c = [n](double value) { return static_cast<uint8_t>(std::clamp(static_cast<int>(value) + n, 0, 255)); };
            image.setPixel(x, y, Rgb{c(r), c(g), c(b)});
        }
    return image;
}

// Binary PPM (P6) of any image; and a reader for the PPM and PGM files djpeg writes.
inline void writePpm(const cImage& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.Width() << " " << image.Height() << "\n255\n";
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.pixel(x, y);
            out.put(static_cast<char>(c.red)).put(static_cast<char>(c.green)).put(static_cast<char>(c.blue));
        }
}

struct Pixmap {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> samples;  // rows top-down, R G B (or grey)
    Rgb at(int x, int y) const {
        const uint8_t* p = samples.data() + (static_cast<size_t>(y) * width + x) * channels;
        return channels == 3 ? Rgb{p[0], p[1], p[2]} : Rgb{p[0], p[0], p[0]};
    }
};

inline bool readPnm(const std::string& path, Pixmap& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.width >> out.height >> maxval;
    if (!in || (magic != "P6" && magic != "P5") || maxval != 255) return false;
    in.get();
    out.channels = magic == "P6" ? 3 : 1;
    out.samples.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    in.read(reinterpret_cast<char*>(out.samples.data()), static_cast<std::streamsize>(out.samples.size()));
    return static_cast<size_t>(in.gcount()) == out.samples.size();
}

// PSNR over every sample of a decoded picture against the source image.
inline double psnr(const Pixmap& decoded, const cImage& source) {
    double sum = 0;
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x) {
            const Rgb a = decoded.at(x, y), b = source.pixel(x, y);
            sum += std::pow(a.red - b.red, 2) + std::pow(a.green - b.green, 2) + std::pow(a.blue - b.blue, 2);
        }
    const double mse = sum / (3.0 * decoded.width * decoded.height);
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The program found on PATH, or empty.
inline std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs a program with arguments (no shell), stdout to `stdoutPath` and stderr to
// `stderrPath` when given (else discarded); returns its exit status, or -1 when it could not
// run or was killed.
inline int runTool(const std::vector<std::string>& argv, const std::string& stdoutPath = {},
                   const std::string& stderrPath = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// One marker segment of a JPEG file: the marker byte, where its FF is, and its payload (the
// bytes after the length). For SOS the entropy-coded data that follows is `scanData`.
struct Segment {
    uint8_t marker = 0;
    size_t offset = 0;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> scanData;
};

inline std::vector<Segment> parseSegments(const std::vector<uint8_t>& f) {
    std::vector<Segment> out;
    size_t i = 0;
    while (i + 1 < f.size()) {
        if (f[i] != 0xFF) break;
        Segment s;
        s.marker = f[i + 1];
        s.offset = i;
        if (s.marker == 0xD8 || s.marker == 0xD9) {
            out.push_back(s);
            i += 2;
            continue;
        }
        const size_t len = (size_t{f[i + 2]} << 8) | f[i + 3];
        s.payload.assign(f.begin() + static_cast<long>(i + 4), f.begin() + static_cast<long>(i + 2 + len));
        i += 2 + len;
        if (s.marker == 0xDA) {  // entropy-coded data up to the next marker that is not FF 00
            size_t j = i;
            while (j + 1 < f.size() && !(f[j] == 0xFF && f[j + 1] != 0x00)) ++j;
            s.scanData.assign(f.begin() + static_cast<long>(i), f.begin() + static_cast<long>(j));
            i = j;
        }
        out.push_back(s);
    }
    return out;
}

// The file without its COM segments.
inline std::vector<uint8_t> withoutComments(const std::vector<uint8_t>& f) {
    std::vector<uint8_t> out;
    size_t keepFrom = 0;
    for (const Segment& s : parseSegments(f)) {
        if (s.marker != 0xFE) continue;
        out.insert(out.end(), f.begin() + static_cast<long>(keepFrom), f.begin() + static_cast<long>(s.offset));
        keepFrom = s.offset + 4 + s.payload.size();
    }
    out.insert(out.end(), f.begin() + static_cast<long>(keepFrom), f.end());
    return out;
}

}  // namespace picturetest
