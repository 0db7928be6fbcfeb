// Tests of the files the encoder writes: segment layout and order, scans, bit output,
// Huffman tables, and SaveFile's results.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "picture/cImage.h"
#include "picture/cJpeg.h"
#include "picture/jpeg/ByteSink.h"
#include "picture/jpeg/JpegBitWriter.h"
#include "picture/jpeg/JpegHuffman.h"
#include "picture/jpeg/JpegScanPlan.h"
#include "picture/mCommon.h"

using picturetest::parseSegments;
using picturetest::Segment;

namespace {

// Samples the whole image and returns the encoded file. Quality and sampling factors are set
// before SampleHDC, because quantisation happens while sampling and a later change of the factors
// discards the samples. The checks are EXPECT and not ASSERT, since ASSERT returns without a value
// and would not compile here, so after a failure the caller still gets whatever is in out.
std::vector<uint8_t> encode(const cImage& image, int h1, int v1, bool grey = false, int quality = 75) {
    cJpeg jpeg;
    jpeg.Quality(quality);
    // Four zero chrominance factors select a file with one component; h1 and v1 are then ignored.
    if (grey) jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    else jpeg.SetSamplingFrequencies(h1, v1, 1, 1, 1, 1);
    std::vector<uint8_t> out;
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), image.Width(), image.Height()), 0);
    EXPECT_EQ(jpeg.Encode(out), cJpeg::SaveWritten);
    return out;
}

std::vector<uint8_t> markers(const std::vector<Segment>& segments) {
    std::vector<uint8_t> out;
    for (const Segment& s : segments) out.push_back(s.marker);
    return out;
}

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Component identifiers of each scan.
std::vector<std::vector<int>> scanComponents(const std::vector<Segment>& segments) {
    std::vector<std::vector<int>> scans;
    for (const Segment& s : segments) {
        if (s.marker != 0xDA) continue;
        std::vector<int> ids;
        // The payload starts after the length field: a component count, then two bytes per
        // component, the identifier and its table selector. For 03 01 00 02 11 03 11 the loop
        // reads positions 1, 3 and 5 and gives {1, 2, 3}.
        for (int i = 0; i < s.payload[0]; ++i) ids.push_back(s.payload[1 + 2 * i]);
        scans.push_back(ids);
    }
    return scans;
}

}  // namespace

TEST(cJpegFile, ColourWallpaperLayout) {
    const auto file = encode(picturetest::photoLike(128, 160), 2, 2);
    const auto segments = parseSegments(file);
    // Two DB segments carry the luminance and chrominance quantisers, and four C4 segments carry a
    // DC and an AC Huffman table for each. The fixed indexes 3 to 10 used below depend on this
    // order.
    EXPECT_EQ(markers(segments), bytes({0xD8, 0xE0, 0xFE, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));
    const std::vector<uint8_t> head(file.begin(), file.begin() + 20);
    EXPECT_EQ(head, bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00,
                           0x00, 0x01, 0x00, 0x01, 0x00, 0x00}));
    // offset points at the FF of the marker, so the slice covers marker, length, table number and
    // the first eight quantisers. The length 0x43 is 67: 2 for itself, 1 for the table number and
    // 64 values.
    const std::vector<uint8_t> dqt0(file.begin() + static_cast<long>(segments[3].offset),
                                    file.begin() + static_cast<long>(segments[3].offset) + 13);
    EXPECT_EQ(dqt0, bytes({0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x08, 0x06, 0x06, 0x08, 0x08}));
    EXPECT_EQ(segments[4].payload[0], 0x01);
    std::vector<uint8_t> sof(file.begin() + static_cast<long>(segments[5].offset),
                             file.begin() + static_cast<long>(segments[5].offset) + 19);
    // Height comes before width: 0x00A0 is 160 and 0x0080 is 128. Each component then takes three
    // bytes: identifier, sampling factors and quantiser table. 0x22 is 2 x 2 for luminance, 0x11
    // is 1 x 1 for the others.
    EXPECT_EQ(sof, bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0xA0, 0x00, 0x80, 0x03, 0x01, 0x22, 0x00, 0x02,
                          0x11, 0x01, 0x03, 0x11, 0x01}));
    std::vector<int> dhtIds;
    // The high half of the byte is the class, 0 for DC and 1 for AC; the low half is the table
    // number.
    for (int i = 6; i < 10; ++i) dhtIds.push_back(segments[i].payload[0]);
    EXPECT_EQ(dhtIds, (std::vector<int>{0x00, 0x10, 0x01, 0x11}));
    std::vector<uint8_t> sos(file.begin() + static_cast<long>(segments[10].offset),
                             file.begin() + static_cast<long>(segments[10].offset) + 14);
    // Component 1 uses tables 0 (0x00), components 2 and 3 use tables 1 (0x11). The closing 00 3F
    // 00 is the full range of coefficients 0 to 63, which a baseline scan has to state.
    EXPECT_EQ(sos, bytes({0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00}));
}

TEST(cJpegFile, CreditCommentIsThreeLinesRightAfterApp0) {
    const auto segments = parseSegments(encode(picturetest::makeF(), 2, 2));
    ASSERT_EQ(segments[2].marker, 0xFE);
    const std::string text(segments[2].payload.begin(), segments[2].payload.end());
    EXPECT_EQ(text, cJpeg::creditComment());
    size_t breaks = 0;
    // The search resumes two characters on, past the break just found, so each break counts once.
    // Three lines have two breaks between them and none after the last.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++breaks;
    EXPECT_EQ(breaks, 2u);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST(cJpegFile, UserCommentComesBeforeTheCreditAndIsBounded) {
    const cImage f = picturetest::makeF();
    cJpeg jpeg;
    EXPECT_EQ(jpeg.Comment("wallpaper"), 0);
    // One character too many: the 16-bit segment length counts its own two bytes, which leaves
    // 65535 - 2 = 65533 for the text. The refusal keeps the comment set before.
    EXPECT_EQ(jpeg.Comment(std::string(65534, 'x')), 1);
    EXPECT_EQ(jpeg.lastError(), "Illegal Comment Length");
    EXPECT_EQ(jpeg.Comment(), "wallpaper");
    ASSERT_EQ(jpeg.SampleHDC(f.hDC(), 6, 5), 0);
    std::vector<uint8_t> out;
    ASSERT_EQ(jpeg.Encode(out), 0);
    const auto segments = parseSegments(out);
    ASSERT_EQ(segments[2].marker, 0xFE);
    EXPECT_EQ(std::string(segments[2].payload.begin(), segments[2].payload.end()), "wallpaper");
    EXPECT_EQ(segments[3].marker, 0xFE);
    EXPECT_EQ(segments[4].marker, 0xDB);
    // The longest comment still fits its segment.
    EXPECT_EQ(jpeg.Comment(std::string(65533, 'y')), 0);
    // A new comment does not discard the samples, so no second SampleHDC is needed. out still
    // holds the previous file, and segment 2 is read from its start, so this passes only if Encode
    // replaces the contents instead of appending.
    ASSERT_EQ(jpeg.Encode(out), 0);
    EXPECT_EQ(parseSegments(out)[2].payload.size(), 65533u);
}

TEST(cJpegFile, TablesWrittenAreTheOnesTheCoefficientsWereQuantisedWith) {
    const cImage image = picturetest::photoLike(40, 24);
    // Both objects start with the same default settings; steady supplies the reference file.
    cJpeg steady, changed;
    std::vector<uint8_t> expected, out;
    ASSERT_EQ(steady.SampleHDC(image.hDC(), 40, 24), 0);
    ASSERT_EQ(steady.Encode(expected), 0);
    ASSERT_EQ(changed.SampleHDC(image.hDC(), 40, 24), 0);
    changed.Quality(20);  // after sampling: the file keeps the quality-75 tables
    ASSERT_EQ(changed.Encode(out), 0);
    EXPECT_EQ(out, expected);
    // payload[0] is the table number, so payload[1] is the first quantiser, 8 at quality 75.
    EXPECT_EQ(parseSegments(out)[3].payload[1], 8);
    // Sampled again, the new quality applies.
    ASSERT_EQ(changed.SampleHDC(image.hDC(), 40, 24), 0);
    ASSERT_EQ(changed.Encode(out), 0);
    EXPECT_EQ(parseSegments(out)[3].payload[1], changed.quantTable(0).values[0]);
    EXPECT_NE(out, expected);
}

TEST(cJpegFile, GreyscaleLayout) {
    const auto file = encode(picturetest::photoLike(30, 20), 2, 2, true);
    const auto segments = parseSegments(file);
    EXPECT_EQ(markers(segments), bytes({0xD8, 0xE0, 0xFE, 0xDB, 0xC0, 0xC4, 0xC4, 0xDA, 0xD9}));
    // 0x0014 is the height 20 and 0x001E the width 30. The single component is written as 1 x 1
    // although the call passed 2 and 2.
    EXPECT_EQ(segments[4].payload, bytes({0x08, 0x00, 0x14, 0x00, 0x1E, 0x01, 0x01, 0x11, 0x00}));
    EXPECT_EQ(segments[5].payload[0], 0x00);
    EXPECT_EQ(segments[6].payload[0], 0x10);
    EXPECT_EQ(segments[7].payload, bytes({0x01, 0x01, 0x00, 0x00, 0x3F, 0x00}));
}

TEST(cJpegFile, ScansFollowTheBlocksPerMcu) {
    const cImage image = picturetest::photoLike(40, 36);
    struct Case { int h, v; std::vector<std::vector<int>> scans; };
    // A scan with several components may hold at most 10 blocks per MCU. 4 x 2 gives 8 + 1 + 1 =
    // 10 and fits in one scan; 3 x 3 gives 9 + 1 = 10, so the third component needs its own scan;
    // 3 x 4 has 12 blocks already, so luminance goes alone, where the limit does not apply, and
    // the other two share a scan.
    const Case cases[] = {
        {2, 2, {{1, 2, 3}}}, {4, 2, {{1, 2, 3}}}, {2, 4, {{1, 2, 3}}}, {1, 1, {{1, 2, 3}}},
        {3, 3, {{1, 2}, {3}}}, {3, 4, {{1}, {2, 3}}}, {4, 3, {{1}, {2, 3}}}, {4, 4, {{1}, {2, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanComponents(parseSegments(encode(image, c.h, c.v))), c.scans) << c.h << ":" << c.v;
}

TEST(cJpegFile, EveryFFInTheScanDataIsStuffed) {
    // Noise at quality 100 puts many FF bytes into the coded data.
    cImage noise;
    ASSERT_TRUE(noise.Create(64, 48, 24));
    uint32_t seed = 99;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The fixed seed gives the same noise on each run, and unsigned overflow wraps by
            // definition. The colours come from the upper three bytes because the lowest bits of
            // such a generator repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, Rgb{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                                     static_cast<uint8_t>(seed >> 8)});
        }
    const auto segments = parseSegments(encode(noise, 1, 1, false, 100));
    size_t ffSeen = 0;
    for (const Segment& s : segments) {
        if (s.marker != 0xDA) continue;
        ASSERT_FALSE(s.scanData.empty());
        for (size_t i = 0; i < s.scanData.size(); ++i) {
            if (s.scanData[i] != 0xFF) continue;
            ++ffSeen;
            // Has to stop the test, because the next line reads the byte after the FF. A lone FF
            // at the end would also merge with the marker that follows.
            ASSERT_LT(i + 1, s.scanData.size());
            EXPECT_EQ(s.scanData[i + 1], 0x00) << "at " << i;
            // Steps over the stuffed zero, so the next pass starts at real coded data.
            ++i;
        }
    }
    // Without this the loop would also pass on data that holds no FF at all.
    EXPECT_GT(ffSeen, 10u);
    EXPECT_EQ(segments.back().marker, 0xD9);
}

TEST(cJpegBits, FillWithOnesAndStuff) {
    struct Case { std::vector<std::pair<uint32_t, int>> writes; std::vector<uint8_t> out; };
    // Each write is a value and its bit count, sent from the highest bit down. 101 filled with
    // five 1 bits is 10111111, or BF. Eighteen 1 bits and six 0 bits make FF FF C0, and each FF
    // gains a zero byte. The last case writes nothing, and then flush must add nothing.
    const std::vector<Case> cases = {
        {{{0b101, 3}}, {0xBF}},                 // filled with 1 bits
        {{{0xA5, 8}}, {0xA5}},                  // a byte boundary: no fill byte
        {{{0xFF, 8}}, {0xFF, 0x00}},            // stuffed
        {{{0x7F, 7}}, {0xFF, 0x00}},            // the fill makes FF, stuffed too
        {{{0x3FFFF, 18}, {0, 6}}, {0xFF, 0x00, 0xFF, 0x00, 0xC0}},
        {{{0x12345678, 32}, {0xFFFFFFFF, 32}}, {0x12, 0x34, 0x56, 0x78, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        jpeg::ByteSink sink;
        jpeg::BitWriter bits(sink);
        for (auto [value, count] : c.writes) bits.write(value, count);
        // Bits short of a whole byte reach the sink only here, so the comparison has to come after
        // it.
        bits.flush();
        EXPECT_EQ(sink.bytes(), c.out);
    }
}

namespace {

// Checks a built table: every counted symbol has a code of at most 16 bits, codes are
// canonical and prefix-free, and no code consists only of 1 bits.
void expectSoundTable(const jpeg::HuffmanTable& t, const std::vector<int>& symbols) {
    // Sum of 2^-length over the codes. A prefix code that uses up all its space reaches exactly 1,
    // so a sum below 1 proves that a code was left free. Three codes of 2 bits give 0.75. Powers
    // of two down to 2^-16 add up exactly in a double.
    double kraft = 0;
    for (int s : symbols) {
        ASSERT_GT(t.length[s], 0) << "symbol " << s;
        ASSERT_LE(t.length[s], 16) << "symbol " << s;
        kraft += std::ldexp(1.0, -t.length[s]);
        EXPECT_NE(t.code[s], (1u << t.length[s]) - 1) << "all-ones code for " << s;
    }
    EXPECT_LT(kraft, 1.0);
    int total = 0;
    // bits[i] counts the codes of i + 1 bits. The total must equal the number of real symbols, so
    // the reserved one may not remain in the counts.
    for (int n : t.bits) total += n;
    EXPECT_EQ(total, static_cast<int>(symbols.size()));
    EXPECT_EQ(t.symbolCount, total);
}

}  // namespace

TEST(cJpegHuffman, SmallTableAndTieOrder) {
    jpeg::SymbolCounts counts{};
    counts[0] = counts[1] = counts[2] = 1;
    jpeg::HuffmanTable t;
    jpeg::BuildOptimalHuffman(counts, t);
    jpeg::ExpandHuffmanTable(t);
    EXPECT_EQ(t.bits[1], 3);  // three codes of 2 bits; the reserved fourth removed
    EXPECT_EQ((std::vector<int>{t.huffval[0], t.huffval[1], t.huffval[2]}), (std::vector<int>{0, 1, 2}));
    // Equal counts are ordered by symbol, so 0, 1 and 2 get 00, 01 and 10, while 11 stays unused.
    EXPECT_EQ(t.code[0], 0u);
    EXPECT_EQ(t.code[1], 1u);
    EXPECT_EQ(t.code[2], 2u);
    for (uint64_t c : counts) EXPECT_EQ(c, 0u);  // counters left clear for the next table
    expectSoundTable(t, {0, 1, 2});
}

TEST(cJpegHuffman, VeryUnevenCountsStayWithin16Bits) {
    // Fibonacci counts give the deepest possible tree: lengths far beyond 16 before folding.
    jpeg::SymbolCounts counts{};
    std::vector<int> symbols;
    uint64_t a = 1, b = 1;
    for (int s = 0; s < 40; ++s) {
        // Steps of 6 spread the 40 symbols from 0 to 234, within the byte range of Huffman
        // symbols.
        counts[s * 6] = a;
        symbols.push_back(s * 6);
        const uint64_t next = a + b;
        a = b;
        b = next;
    }
    jpeg::HuffmanTable t;
    jpeg::BuildOptimalHuffman(counts, t);
    jpeg::ExpandHuffmanTable(t);
    expectSoundTable(t, symbols);
    // bits[15] counts the codes of exactly 16 bits, which shows that the tree really reached the
    // limit.
    EXPECT_EQ(t.bits[15] > 0, true);
}

TEST(cJpegHuffman, OneSymbolGetsAOneBitCode) {
    jpeg::SymbolCounts counts{};
    counts[0] = 500;
    jpeg::HuffmanTable t;
    jpeg::BuildOptimalHuffman(counts, t);
    jpeg::ExpandHuffmanTable(t);
    // The reserved entry takes part in the tree, so a lone symbol still gets one bit: it receives
    // 0, and 1 is held back.
    EXPECT_EQ(t.length[0], 1);
    EXPECT_EQ(t.code[0], 0u);
    expectSoundTable(t, {0});
}

TEST(cJpegSaveFile, Results) {
    picturetest::TempDir dir;
    const cImage f = picturetest::makeF();
    cJpeg jpeg;
    // Nothing is sampled yet either, so this also fixes the order of the checks: the missing name
    // is reported first.
    EXPECT_EQ(jpeg.SaveFile(""), cJpeg::SaveNoName);
    EXPECT_EQ(jpeg.SaveFile(dir.file("a.jpg")), cJpeg::SaveNothingSampled);
    EXPECT_FALSE(FileExists(dir.file("a.jpg")));
    ASSERT_EQ(jpeg.SampleHDC(f.hDC(), 6, 5), 0);
    EXPECT_EQ(jpeg.SaveFile(dir.file("a.jpg")), cJpeg::SaveWritten);
    std::vector<uint8_t> expected;
    // Encoding again from the same samples gives identical bytes, so the result can stand for what
    // SaveFile wrote.
    jpeg.Encode(expected);
    EXPECT_EQ(picturetest::readBytes(dir.file("a.jpg")), expected);

    // An existing file - also read-only or hidden - is left exactly as it was.
    for (const std::string name : {"old.jpg", "readonly.jpg", ".hidden.jpg"}) {
        // The contents are written before chmod, since a read-only file might refuse them
        // afterwards.
        picturetest::writeBytes(dir.file(name), {1, 2, 3});
        if (name == "readonly.jpg") ::chmod(dir.file(name).c_str(), 0444);
        EXPECT_EQ(jpeg.SaveFile(dir.file(name)), cJpeg::SaveFileExists) << name;
        EXPECT_EQ(picturetest::readBytes(dir.file(name)), bytes({1, 2, 3})) << name;
    }
    // Cannot be created: a missing folder, a name that is a folder. Nothing is left behind.
    EXPECT_EQ(jpeg.SaveFile(dir.file("missing/b.jpg")), cJpeg::SaveWriteFailed);
    EXPECT_FALSE(jpeg.lastError().empty());
    std::filesystem::create_directory(dir.file("folder.jpg"));
    // A folder of that name counts as a failed write, not as SaveFileExists, which the files above
    // gave.
    EXPECT_EQ(jpeg.SaveFile(dir.file("folder.jpg")), cJpeg::SaveWriteFailed);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.jpg")));
    // Names keep their case.
    EXPECT_EQ(jpeg.SaveFile(dir.file("Wall.JPG")), cJpeg::SaveWritten);
    EXPECT_TRUE(std::filesystem::exists(dir.file("Wall.JPG")));
    // Holds only on a file system that distinguishes case; elsewhere wall.jpg would find Wall.JPG.
    EXPECT_FALSE(std::filesystem::exists(dir.file("wall.jpg")));
}

TEST(cJpegScanPlan, InterleavedScanCodesDummyBlocksPastTheGrid) {
    // 172 x 216 at 2 x 2: 11 x 14 MCUs; the luminance grid is 22 x 27 blocks, so the last MCU
    // row holds 22 dummy luminance blocks and no chrominance dummies.
    const cImage image = picturetest::photoLike(172, 216);
    cJpeg jpeg;
    ASSERT_EQ(jpeg.SampleHDC(image.hDC(), 172, 216), 0);
    const auto groups = jpeg::groupComponents(jpeg.components());
    ASSERT_EQ(groups.size(), 1u);
    int mcuBlocks = 0;
    std::array<int, 3> dummies{}, real{};
    jpeg::forEachScanBlock(groups[0], jpeg.components(), jpeg.frame(), [&](int ci, int block) {
        ++mcuBlocks;
        // A negative block number marks a dummy; other numbers are blocks of the component's own
        // grid. ci picks the component's counter.
        ++(block < 0 ? dummies : real)[ci];
    });
    // Each MCU has 4 + 1 + 1 blocks. Luminance has 11 * 14 * 4 = 616 places for its 594 real
    // blocks, which leaves the 22 dummies.
    EXPECT_EQ(mcuBlocks, 11 * 14 * 6);
    EXPECT_EQ(dummies, (std::array<int, 3>{22, 0, 0}));
    EXPECT_EQ(real, (std::array<int, 3>{22 * 27, 11 * 14, 11 * 14}));
}
