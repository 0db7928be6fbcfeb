// gen_gbk_tables - writes the GBK <-> Unicode tables of the link library.
//
// The double-byte part of code page 936 is taken from ICU's "windows-936-2000" converter, which
// carries the Private Use Area cells (U+E000..U+E864) that Windows gives to the user-defined and
// unassigned GBK codes, so that all 126 x 190 cells are filled and the mapping is a bijection.
//
// Every other character of the basic plane (U+0080 and up, surrogates aside) gets the four-byte
// form that ICU's "gb18030" converter gives it. Where GB18030 gives a character two bytes that
// code page 936 spends on a Private Use Area cell, the character takes the four-byte form that
// GB18030 gives that cell, so that the two-byte cells keep code page 936's meaning and each of
// the 39,420 four-byte forms of the basic plane names one character. They are written as runs
// of consecutive characters with consecutive four-byte forms, once by character and once by
// form. (Beyond the basic plane the four-byte form is computed, not tabled.)
//
// Build and run (libicu-dev):
//   g++ -O2 -std=c++20 tools/gen_gbk_tables.cpp $(pkg-config --cflags --libs icu-uc) -o /tmp/gen_gbk_tables
//   /tmp/gen_gbk_tables link/src/charset/GbkTables.inc
// The output is committed; the library build only includes it.
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kLeadCount = 126;   // lead bytes 0x81..0xFE
constexpr int kTrailCount = 190;  // trail bytes 0x40..0x7E, 0x80..0xFE

int trailOfColumn(int column) { return column < 63 ? 0x40 + column : 0x41 + column; }

// The four-byte forms of the basic plane are counted from 81 30 81 30: byte 1 runs 0x81..0xFE,
// bytes 2 and 4 run 0x30..0x39, byte 3 runs 0x81..0xFE.
constexpr unsigned kFourByteCount = 39420;

unsigned linearOfFourByte(const unsigned char *b) {
    return (((b[0] - 0x81u) * 10 + (b[1] - 0x30u)) * 126 + (b[2] - 0x81u)) * 10 + (b[3] - 0x30u);
}

// The GB18030 bytes of one unit (empty when ICU has none).
std::vector<unsigned char> gb18030Of(UConverter *cnv, UChar unit) {
    char out[8] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(cnv);
    const int32_t n = ucnv_fromUChars(cnv, out, sizeof out, &unit, 1, &status);
    if (U_FAILURE(status) || n <= 0)
        return {};
    return std::vector<unsigned char>(out, out + n);
}

struct Run {
    unsigned unit, linear, count;
};

void writeRuns(FILE *f, const char *comment, const std::vector<Run> &runs) {
    std::fprintf(f, "// %s\n", comment);
    for (size_t i = 0; i < runs.size(); ++i)
        std::fprintf(f, "{0x%04X, %u, %u},%s", runs[i].unit, runs[i].linear, runs[i].count,
                     (i % 4 == 3 || i + 1 == runs.size()) ? "\n" : " ");
}

// The four-byte runs of the basic plane, by character. Stops the program on an inconsistency.
std::vector<Run> fourByteRuns(const std::vector<unsigned> &forward) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *gb = ucnv_open("gb18030", &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU has no gb18030 converter: %s\n", u_errorName(status));
        std::exit(1);
    }
    ucnv_setFromUCallBack(gb, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::vector<bool> inGbk(0x10000), linearUsed(kFourByteCount);
    for (unsigned unit : forward)
        inGbk[unit] = true;
    std::vector<Run> runs;
    for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
        if (inGbk[unit] || (unit >= 0xD800 && unit <= 0xDFFF))
            continue;
        std::vector<unsigned char> bytes = gb18030Of(gb, static_cast<UChar>(unit));
        if (bytes.size() == 2) {  // a cell that code page 936 gives to a Private Use Area unit
            const unsigned column = bytes[1] - (bytes[1] < 0x80 ? 0x40 : 0x41);
            bytes = gb18030Of(gb, static_cast<UChar>(forward[(bytes[0] - 0x81) * kTrailCount + column]));
        }
        const unsigned linear = bytes.size() == 4 ? linearOfFourByte(bytes.data()) : kFourByteCount;
        if (linear >= kFourByteCount || linearUsed[linear]) {
            std::fprintf(stderr, "U+%04X has no four-byte form of its own\n", unit);
            std::exit(1);
        }
        linearUsed[linear] = true;
        const bool continues = !runs.empty() && runs.back().unit + runs.back().count == unit &&
                               runs.back().linear + runs.back().count == linear;
        if (continues)
            ++runs.back().count;
        else
            runs.push_back({unit, linear, 1});
    }
    ucnv_close(gb);
    for (unsigned linear = 0; linear < kFourByteCount; ++linear) {
        if (!linearUsed[linear]) {
            std::fprintf(stderr, "the four-byte form %u names no character\n", linear);
            std::exit(1);
        }
    }
    return runs;
}

UChar convertPair(UConverter *cnv, unsigned lead, unsigned trail) {
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    UChar out[4] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(cnv);
    const int32_t n = ucnv_toUChars(cnv, out, 4, in, 2, &status);
    if (U_FAILURE(status) || n != 1) {
        std::fprintf(stderr, "no single unit for %02X%02X\n", lead, trail);
        std::exit(1);
    }
    return out[0];
}

void writeArray(FILE *f, const char *comment, const std::vector<unsigned> &values) {
    std::fprintf(f, "// %s\n", comment);
    for (size_t i = 0; i < values.size(); ++i)
        std::fprintf(f, "0x%04X,%s", values[i], (i % 12 == 11 || i + 1 == values.size()) ? "\n" : " ");
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.inc>\n", argv[0]);
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter *cnv = ucnv_open("windows-936-2000", &status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "ICU has no windows-936-2000 converter: %s\n", u_errorName(status));
        return 1;
    }
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

    std::vector<unsigned> forward;
    std::vector<std::pair<unsigned, unsigned>> inverse;  // (unicode, gbk code)
    for (int row = 0; row < kLeadCount; ++row) {
        for (int column = 0; column < kTrailCount; ++column) {
            const unsigned lead = 0x81 + row, trail = trailOfColumn(column);
            const unsigned unit = convertPair(cnv, lead, trail);
            forward.push_back(unit);
            inverse.emplace_back(unit, lead << 8 | trail);
        }
    }
    ucnv_close(cnv);
    const std::vector<Run> byUnit = fourByteRuns(forward);
    std::vector<Run> byLinear = byUnit;
    std::sort(byLinear.begin(), byLinear.end(), [](const Run &a, const Run &b) { return a.linear < b.linear; });

    std::sort(inverse.begin(), inverse.end());
    for (size_t i = 1; i < inverse.size(); ++i) {
        if (inverse[i].first == inverse[i - 1].first) {
            std::fprintf(stderr, "U+%04X has two GBK codes; the inverse would not be exact\n", inverse[i].first);
            return 1;
        }
    }
    std::vector<unsigned> sortedUnicode, gbkOfUnicode;
    for (const auto &[unit, code] : inverse) {
        sortedUnicode.push_back(unit);
        gbkOfUnicode.push_back(code);
    }

    FILE *f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "// Generated by tools/gen_gbk_tables.cpp from ICU \"windows-936-2000\". Do not edit.\n");
    std::fprintf(f, "#ifdef GBK_TABLE_FORWARD\n");
    writeArray(f, "GbkToUnicodeTable: row = lead - 0x81, column = trail - 0x40 (0x40..0x7E) or trail - 0x41", forward);
    std::fprintf(f, "#endif\n#ifdef GBK_TABLE_INVERSE_UNICODE\n");
    writeArray(f, "UnicodeToGbkTable.unicode: every unit of the forward table, ascending", sortedUnicode);
    std::fprintf(f, "#endif\n#ifdef GBK_TABLE_INVERSE_GBK\n");
    writeArray(f, "UnicodeToGbkTable.gbk: the GBK code of the unit at the same index", gbkOfUnicode);
    std::fprintf(f, "#endif\n#ifdef GBK_FOUR_BYTE_RUN_COUNT\n%zu\n", byUnit.size());
    std::fprintf(f, "#endif\n#ifdef GBK_FOUR_BYTE_RUNS_BY_UNIT\n");
    writeRuns(f, "FourByteRuns.byUnit: {first unit, its four-byte index, count}, by unit", byUnit);
    std::fprintf(f, "#endif\n#ifdef GBK_FOUR_BYTE_RUNS_BY_INDEX\n");
    writeRuns(f, "FourByteRuns.byIndex: the same runs, by four-byte index", byLinear);
    std::fprintf(f, "#endif\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
