// charset_bench - GBK -> UCS-2 -> GBK on a few MB of mixed Chinese and ASCII text, with the
// library's table codec and with glibc iconv ("GBK") on the same input in the same run.
// Run by hand: build/bin/bench_charset_bench [megabytes]
#include "ravhelm.h"

#include "charset/TextCodec.h"

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace ravhelm::charset;

namespace {

// Phonebook- and message-like text: runs of GB2312 hanzi, ASCII words, digits and punctuation.
std::string makeMixedText(std::size_t bytes) {
    // The fixed seed gives the same text on every run with the same standard library, so figures
    // from separate runs can be compared.
    std::mt19937 engine(42);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); };
    std::string text;
    // Size is tested only between runs, and the longest run adds 24 bytes (12 hanzi of two), so
    // the result can pass the request by up to 23 bytes but never ends inside a character; the 64
    // spare bytes cover that without reallocating.
    text.reserve(bytes + 64);
    while (text.size() < bytes) {
        if (pick(0, 2) != 0) {
            for (int n = pick(2, 12); n > 0; --n) {
                // The trail's range depends on the lead, which is drawn first: row 0xD7 of GB2312
                // ends at 0xF9, and a pair beyond it could fail to convert or to round-trip.
                const int lead = pick(0xB0, 0xD7), trail = pick(0xA1, lead == 0xD7 ? 0xF9 : 0xFE);
                text.push_back(static_cast<char>(lead));
                text.push_back(static_cast<char>(trail));
            }
        } else {
            static const char *kWords[] = {"Hello", " ", "13800138000", ", ", "OK", "@home", "(2026)", "\r\n", "SMS"};
            text += kWords[pick(0, 8)];
        }
    }
    return text;
}

// Keeps the fastest run, since interruptions by other work only ever add time.
double bestSeconds(int runs, const std::function<void()> &work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::string iconvConvert(iconv_t cd, const char *in, std::size_t inBytes, std::size_t outCapacity) {
    std::string out(outCapacity, '\0');
    char *src = const_cast<char *>(in);
    char *dst = out.data();
    std::size_t left = inBytes, room = outCapacity;
    // The descriptor is reused for run after run, so this call with null buffers puts it back in
    // its initial state first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1)) {
        std::perror("iconv");
        std::exit(1);
    }
    // iconv lowers room by what it writes, so the difference is the output's length in bytes.
    out.resize(outCapacity - room);
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 4.0;
    const std::string gbk = makeMixedText(static_cast<std::size_t>(megabytes * 1024 * 1024));
    constexpr int kRuns = 11;

    iconv_t toUcs2 = iconv_open("UCS-2LE", "GBK"), toGbk = iconv_open("GBK", "UCS-2LE");
    if (toUcs2 == reinterpret_cast<iconv_t>(-1) || toGbk == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        return 1;
    }

    // Both must agree before their times mean anything.
    const std::u16string ours = gbkToUcs2(gbk);
    // Twice the input is the worst case: an ASCII byte becomes two bytes, while a two-byte hanzi
    // stays at two.
    const std::string theirs = iconvConvert(toUcs2, gbk.data(), gbk.size(), gbk.size() * 2);
    // The lengths are compared first, in bytes against two-byte units, so that memcmp never reads
    // past the shorter buffer.
    if (theirs.size() != ours.size() * 2 || std::memcmp(theirs.data(), ours.data(), theirs.size()) != 0 ||
        ucs2ToGbk(ours) != gbk) {
        std::fprintf(stderr, "conversions differ\n");
        return 1;
    }

    // Collects every result's size and is printed at the end, so the compiler can't drop the timed
    // conversions as unused.
    std::size_t sink = 0;
    const double oursToUcs2 = bestSeconds(kRuns, [&] { sink += gbkToUcs2(gbk).size(); });
    const double oursToGbk = bestSeconds(kRuns, [&] { sink += ucs2ToGbk(ours).size(); });
    const double iconvToUcs2 =
        bestSeconds(kRuns, [&] { sink += iconvConvert(toUcs2, gbk.data(), gbk.size(), gbk.size() * 2).size(); });
    const double iconvToGbk = bestSeconds(
        kRuns, [&] { sink += iconvConvert(toGbk, theirs.data(), theirs.size(), gbk.size() + 16).size(); });

    // The exported GsmGbkText members on the same text (ASCII goes through the GSM table there).
    std::vector<uint16_t> units(gbk.size() + 1);
    // Room for two bytes per unit and a terminator.
    std::string back(units.size() * 2 + 1, '\0');
    // Fills units, which the next measurement reads, so these two must stay in this order.
    const double cucs2ToUcs2 = bestSeconds(kRuns, [&] { CUcs2::GB2UcsString(gbk.c_str(), units.data()); });
    const double cucs2ToGbk = bestSeconds(kRuns, [&] { CUcs2::Ucs2GBString(units.data(), back.data()); });

    const double mb = static_cast<double>(gbk.size()) / (1024 * 1024);
    std::printf("input: %.2f MB of GBK text, %zu UCS-2 units; best of %d runs\n", mb, ours.size(), kRuns);
    std::printf("%-22s %10s %10s %8s\n", "direction", "ours MB/s", "iconv MB/s", "ratio");
    std::printf("%-22s %10.1f %10.1f %7.2fx\n", "GBK -> UCS-2", mb / oursToUcs2, mb / iconvToUcs2,
                iconvToUcs2 / oursToUcs2);
    std::printf("%-22s %10.1f %10.1f %7.2fx\n", "UCS-2 -> GBK", mb / oursToGbk, mb / iconvToGbk,
                iconvToGbk / oursToGbk);
    // The times are added, not the rates averaged: 4 MB in 0.01 s and 0.03 s is 100 MB/s, though
    // the single directions show 400 and 133.
    std::printf("%-22s %10.1f %10.1f %7.2fx\n", "round trip", mb / (oursToUcs2 + oursToGbk),
                mb / (iconvToUcs2 + iconvToGbk), (iconvToUcs2 + iconvToGbk) / (oursToUcs2 + oursToGbk));
    std::printf("CUcs2 members (GsmGbkText): GB2UcsString %.1f MB/s, Ucs2GBString %.1f MB/s\n",
                mb / cucs2ToUcs2, mb / cucs2ToGbk);
    std::printf("(ratio = iconv time / our time; above 1 means ours is faster)  [%zu]\n", sink % 10);
    iconv_close(toUcs2);
    iconv_close(toGbk);
    return 0;
}
