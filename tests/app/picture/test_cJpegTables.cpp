// Tests of the encoder's settings and sampling: quality scaling, zig-zag order, sampling
// factors, component grids, edge padding and colour conversion.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "PictureTestSupport.h"
#include "picture/cImage.h"
#include "picture/cJpeg.h"
#include "picture/jpeg/JpegQuality.h"

namespace {

// Reads the values in the order the table holds them, which is also the order written to the file.
// count must not exceed 64.
std::vector<int> firstValues(const cJpeg& jpeg, int table, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(jpeg.quantTable(table).values[i]);
    return out;
}

cImage filled(int w, int h, Rgb colour) {
    cImage image;
    image.Create(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colour);
    return image;
}

}  // namespace

TEST(cJpegQuality, ScalingTableOfTheQualities) {
    struct Case { int quality, table; std::vector<int> values; };
    // The short lists check only the start of a table, the full ones all 64 entries. At quality
    // 100 every quantiser is held at 1, because zero could not divide; at quality 1 every one is
    // held at 255, the most that fits the byte of a baseline table.
    const std::vector<Case> cases = {
        {75, 0, {8, 6, 6, 8, 6, 6, 8, 8, 7, 8, 10, 9, 8, 10, 12, 20}},
        {75, 1, {9, 10, 10, 12, 11, 12, 24, 14, 14, 24, 50, 34, 28, 34, 50, 50}},
        {50, 0, {16, 12, 12, 14, 12, 10, 16, 14, 14, 14, 18, 18}},  // half to even raises odd values
        {10, 0, {80, 56, 60, 70}},
        {100, 0, std::vector<int>(64, 1)},
        {100, 1, std::vector<int>(64, 1)},
        {1, 0, std::vector<int>(64, 255)},
        {1, 1, std::vector<int>(64, 255)},
    };
    for (const Case& c : cases) {
        cJpeg jpeg;
        jpeg.Quality(c.quality);
        EXPECT_EQ(firstValues(jpeg, c.table, static_cast<int>(c.values.size())), c.values)
            << "quality " << c.quality << " table " << c.table;
    }
    // From 50 up the scale is 200 - 2 x quality, here 200 - 150 = 50. Below 50 it is 5000 /
    // quality, so 49 gives 102.04 and is rounded down to 102.
    EXPECT_EQ(jpeg::qualityScale(75), 50);
    EXPECT_EQ(jpeg::qualityScale(30), 167);  // 166.67 rounded
    EXPECT_EQ(jpeg::qualityScale(49), 102);
}

TEST(cJpegQuality, OutOfRangeQualityChangesNothing) {
    cJpeg jpeg;
    jpeg.Quality(60);
    // auto drops any reference, so this is a snapshot that the later calls can't alter.
    const auto before = jpeg.quantTable(0).values;
    jpeg.Quality(0);
    jpeg.Quality(101);
    jpeg.Quality(-5);
    EXPECT_EQ(jpeg.Quality(), 60);
    EXPECT_EQ(jpeg.quantTable(0).values, before);
}

TEST(cJpegQuality, ChrominanceBaseHolds99FromPosition14) {
    // Pins the start of the run: the entry just before it must still differ from 99.
    EXPECT_EQ(jpeg::kChrominanceBase[13], 66);
    for (int i = 14; i < 64; ++i) EXPECT_EQ(jpeg::kChrominanceBase[i], 99) << i;
}

TEST(cJpegQuality, ZigZagFollowsTheDiagonals) {
    // T.81 Figure A.6: the natural position of each zig-zag index.
    const int natural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    for (int z = 0; z < 64; ++z) {
        // The two arrays are inverses of each other. Index 2 of the zig-zag lies at natural
        // position 8, so kZigZag[8] is 2 and kNaturalOrder[2] is 8. Mixing them up would still
        // give numbers in range, which is why both directions are checked.
        EXPECT_EQ(jpeg::kZigZag[natural[z]], z) << z;
        EXPECT_EQ(jpeg::kNaturalOrder[z], natural[z]) << z;
    }
}

TEST(cJpegSampling, SamplingFactorsAreCheckedAndSettingsKeptOnRefusal) {
    cJpeg jpeg;
    // All four chrominance factors zero means greyscale. The 3 x 2 is accepted but stored as 1 x
    // 1, because a single component has nothing to be sampled relative to.
    EXPECT_EQ(jpeg.SetSamplingFrequencies(3, 2, 0, 0, 0, 0), 0);
    ASSERT_EQ(jpeg.components().size(), 1u);
    EXPECT_EQ(jpeg.components()[0].H, 1);
    EXPECT_EQ(jpeg.components()[0].V, 1);
    EXPECT_EQ(jpeg.SetSamplingFrequencies(4, 1, 1, 1, 1, 1), 0);
    // Factors must lie in 1 to 4, and zeros are allowed for chrominance only when all four are
    // zero. The cases are a single chrominance zero, a 5 in the first place, a luminance zero and
    // a 5 in the last place.
    for (auto bad : {std::array<int, 6>{2, 2, 1, 0, 1, 1}, std::array<int, 6>{5, 1, 1, 1, 1, 1},
                     std::array<int, 6>{0, 1, 1, 1, 1, 1}, std::array<int, 6>{1, 1, 1, 1, 1, 5}}) {
        EXPECT_EQ(jpeg.SetSamplingFrequencies(bad[0], bad[1], bad[2], bad[3], bad[4], bad[5]), 1);
        EXPECT_EQ(jpeg.lastError(), "Invalid Sampling Value");
    }
    // The 4 x 1 settings accepted before the refusals must survive them, together with the maxima
    // derived from them.
    ASSERT_EQ(jpeg.components().size(), 3u);
    EXPECT_EQ(jpeg.components()[0].H, 4);
    EXPECT_EQ(jpeg.frame().hmax, 4);
    EXPECT_EQ(jpeg.frame().vmax, 1);
}

TEST(cJpegSampling, DefaultsGiveWallpaperGrids) {
    const cImage image = picturetest::photoLike(128, 160);
    cJpeg jpeg;
    ASSERT_EQ(jpeg.SampleHDC(image.hDC(), 128, 160, 0, 0), 0);
    const auto& c = jpeg.components();
    ASSERT_EQ(c.size(), 3u);
    // 128 x 160 pixels are 16 x 20 = 320 blocks of 8 x 8. Chrominance is halved both ways to 64 x
    // 80, which gives 8 x 10 = 80 blocks.
    EXPECT_EQ(c[0].blocksWide * c[0].blocksHigh, 320);
    EXPECT_EQ(c[1].blocksWide * c[1].blocksHigh, 80);
    EXPECT_EQ(c[2].blocksWide * c[2].blocksHigh, 80);
    EXPECT_EQ(c[1].sampledWidth, 64);
    EXPECT_EQ(c[1].sampledHeight, 80);
    EXPECT_EQ(c[0].coefficients.size(), 320u * 64);
    // Changing the sampling discards what was sampled.
    jpeg.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    std::vector<uint8_t> out;
    // The old coefficients belong to grids of the previous factors, so they can't be encoded with
    // the new ones.
    EXPECT_EQ(jpeg.Encode(out), cJpeg::SaveNothingSampled);
}

TEST(cJpegSampling, OddSizesRoundTheSampledSizeUp) {
    const cImage image = picturetest::photoLike(175, 9);
    cJpeg jpeg;
    ASSERT_EQ(jpeg.SampleHDC(image.hDC(), 175, 9), 0);
    const auto& c = jpeg.components();
    // 175 / 8 is 21.9 and 9 / 8 is 1.1, rounded up to 22 and 2. Chrominance is rounded up twice:
    // 175 / 2 gives 88 samples and then 11 blocks, 9 / 2 gives 5 samples and then 1 block.
    EXPECT_EQ(c[0].blocksWide, 22);
    EXPECT_EQ(c[0].blocksHigh, 2);
    EXPECT_EQ(c[1].sampledWidth, 88);
    EXPECT_EQ(c[1].sampledHeight, 5);
    EXPECT_EQ(c[1].blocksWide, 11);
    EXPECT_EQ(c[1].blocksHigh, 1);
}

TEST(cJpegSampling, PaddingRepeatsTheLastColumnAndRow) {
    // A 10 x 10 picture must code exactly like the 16 x 16 picture that repeats its last
    // column and row: the padding adds no edge.
    cImage small, padded;
    ASSERT_TRUE(small.Create(10, 10, 24));
    ASSERT_TRUE(padded.Create(16, 16, 24));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int sx = std::min(x, 9), sy = std::min(y, 9);
            // Blue jumps from 0 to 255 in the last column alone, so padding with anything but that
            // column would change the coefficients. The products stay within a byte: at most 9 *
            // 25 = 225 and 9 * 20 = 180.
            const Rgb c{static_cast<uint8_t>(sx * 25), static_cast<uint8_t>(sy * 20), static_cast<uint8_t>(sx == 9 ? 255 : 0)};
            padded.setPixel(x, y, c);
            if (x < 10 && y < 10) small.setPixel(x, y, c);
        }
    cJpeg a, b;
    // Without subsampling no averaging takes part, so a difference can only come from the padding.
    a.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    b.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    ASSERT_EQ(a.SampleHDC(small.hDC(), 10, 10), 0);
    ASSERT_EQ(b.SampleHDC(padded.hDC(), 16, 16), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.components()[k].coefficients, b.components()[k].coefficients) << k;
}

TEST(cJpegSampling, OddSizesSampleChromaOverTheEdgeRepeatedPicture) {
    // Chroma of an odd picture is the 2 x 2 boxes of the picture with its last column and row
    // repeated: it must code exactly like the even picture that repeats them. Both the 24-bit
    // path and the general stretch (a palette picture; 2 x 1 sampling) are covered.
    struct Case { int w, h, bits, h1, v1; };
    const Case cases[] = {{175, 219, 24, 2, 2}, {65, 33, 24, 2, 2}, {33, 17, 24, 2, 2}, {1, 1, 24, 2, 2},
                          {33, 17, 8, 2, 2}, {33, 17, 24, 2, 1}, {21, 11, 24, 4, 2}};
    for (const Case& c : cases) {
        // Chrominance has factors 1 x 1 in all these cases, so one of its samples covers h1 x v1
        // pixels.
        const int kx = c.h1, ky = c.v1;
        // Rounds up to whole boxes: 175 becomes 176 at 2, and 21 becomes 24 at 4, which repeats
        // the last column three times.
        const int ew = (c.w + kx - 1) / kx * kx, eh = (c.h + ky - 1) / ky * ky;
        const cImage photo = picturetest::photoLike(ew, eh);
        cImage odd, even;
        ASSERT_TRUE(odd.Create(c.w, c.h, c.bits));
        ASSERT_TRUE(even.Create(ew, eh, c.bits));
        for (int y = 0; y < eh; ++y)
            for (int x = 0; x < ew; ++x) {
                const int sx = std::min(x, c.w - 1), sy = std::min(y, c.h - 1);
                Rgb colour = photo.pixel(sx, sy);
                // The green value serves as the palette index in both pictures, so their pixels
                // agree whatever the palette holds.
                if (c.bits == 8) colour = Rgb{colour.green, colour.green, colour.green};
                if (c.bits == 8) even.setPixelIndex(x, y, colour.green); else even.setPixel(x, y, colour);
                if (x < c.w && y < c.h) {
                    if (c.bits == 8) odd.setPixelIndex(x, y, colour.green); else odd.setPixel(x, y, colour);
                }
            }
        cJpeg a, b;
        a.SetSamplingFrequencies(c.h1, c.v1, 1, 1, 1, 1);
        b.SetSamplingFrequencies(c.h1, c.v1, 1, 1, 1, 1);
        ASSERT_EQ(a.SampleHDC(odd.hDC(), c.w, c.h), 0);
        ASSERT_EQ(b.SampleHDC(even.hDC(), ew, eh), 0);
        // Starts at 1 because this test is about the two chrominance components.
        for (int k = 1; k < 3; ++k)
            EXPECT_EQ(a.components()[k].coefficients, b.components()[k].coefficients)
                << c.w << "x" << c.h << " bits " << c.bits << " " << c.h1 << "x" << c.v1 << " component " << k;
    }
}

TEST(cJpegSampling, PaletteSourceCodesLikeItsColours) {
    cImage grey8;
    ASSERT_TRUE(grey8.Create(9, 7, 8));
    cImage rgb;
    ASSERT_TRUE(rgb.Create(9, 7, 24));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            const auto v = static_cast<uint8_t>(x * 28 + y);
            // Equal results require that entry v of the palette Create sets up is the grey (v, v,
            // v). The largest index is 8 * 28 + 6 = 230.
            grey8.setPixelIndex(x, y, v);
            rgb.setPixel(x, y, Rgb{v, v, v});
        }
    cJpeg a, b;
    ASSERT_EQ(a.SampleHDC(grey8.hDC(), 9, 7), 0);
    ASSERT_EQ(b.SampleHDC(rgb.hDC(), 9, 7), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.components()[k].coefficients, b.components()[k].coefficients) << k;
}

TEST(cJpegSampling, WhiteAndBlackLevels) {
    // The expected values are levels after subtracting 128: white is 255 - 128 = 127 and black is
    // -128. Neutral colours have no chrominance.
    struct Case { Rgb colour; int y, cb, cr; };
    const Case cases[] = {{{255, 255, 255}, 127, 0, 0}, {{0, 0, 0}, -128, 0, 0}};
    for (const Case& c : cases) {
        const cImage image = filled(8, 8, c.colour);
        cJpeg jpeg;
        jpeg.Quality(100);  // quantiser 1: the DC coefficient is 8 x the mean sample
        jpeg.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
        ASSERT_EQ(jpeg.SampleHDC(image.hDC(), 8, 8), 0);
        // White gives 8 * 127 = 1016 and black 8 * -128 = -1024. Chrominance may be off by one
        // through rounding in the colour conversion.
        EXPECT_EQ(jpeg.components()[0].coefficients[0], 8 * c.y);
        EXPECT_NEAR(jpeg.components()[1].coefficients[0], 8 * c.cb, 1);
        EXPECT_NEAR(jpeg.components()[2].coefficients[0], 8 * c.cr, 1);
        // A flat block has no variation, so every coefficient after the first is zero.
        for (int k = 1; k < 64; ++k) EXPECT_EQ(jpeg.components()[0].coefficients[k], 0);
    }
}

TEST(cJpegSampling, RefusedSourcesLeaveNothingSampled) {
    const cImage image = picturetest::photoLike(16, 16);
    cJpeg jpeg;
    ASSERT_EQ(jpeg.SampleHDC(image.hDC(), 16, 16), 0);
    cImage empty;
    // A default-constructed image was never given a size or pixels. The refusal also drops the
    // picture sampled successfully before.
    EXPECT_EQ(jpeg.SampleHDC(empty.hDC(), 16, 16), 1);
    std::vector<uint8_t> out;
    EXPECT_EQ(jpeg.Encode(out), cJpeg::SaveNothingSampled);  // not the previous picture
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), 17, 16), 1);       // wider than the image
    // The last two arguments are left and top: 9 + 8 = 17 passes the width of 16, whereas 8 + 8 =
    // 16 further down just reaches the edge and is accepted.
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), 8, 8, 9, 0), 1);   // runs off the right edge
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), 8, 8, -1, 0), 1);
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), 0, 8), 1);
    EXPECT_FALSE(jpeg.lastError().empty());
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), 8, 8, 8, 8), 0);   // an inner rectangle is fine
}

TEST(cJpegSampling, SubRectangleCodesLikeACopyOfIt) {
    const cImage image = picturetest::photoLike(40, 30);
    cImage part;
    int16_t bits = 0;
    ASSERT_TRUE(part.CopyHDC(image.hDC(), 21, 13, bits, 7, 5));
    cJpeg a, b;
    // The offset 7, 5 is not a multiple of 8, so blocks must be counted from the corner of the
    // rectangle and not of the image. Its 21 x 13 pixels also leave partial blocks, and equal
    // coefficients mean these repeat the rectangle's own edge instead of taking in the image
    // pixels beyond it.
    ASSERT_EQ(a.SampleHDC(image.hDC(), 21, 13, 7, 5), 0);
    ASSERT_EQ(b.SampleHDC(part.hDC(), 21, 13), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.components()[k].coefficients, b.components()[k].coefficients) << k;
}
