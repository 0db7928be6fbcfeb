// Tests of cImage: creation and layout, colour tables, the copies and the new-image members.
#include <gtest/gtest.h>

#include <limits>

#include "PictureTestSupport.h"
#include "picture/ImageBlit.h"
#include "picture/StdPicture.h"
#include "picture/cImage.h"

using picturetest::fixtureFHasF;
using picturetest::makeF;

namespace {

// These must equal the two colours makeF paints with, because isRed compares all three channels
// exactly. Changing one side alone would make red pixels read as not red.
const Rgb kRed{220, 20, 30};
const Rgb kBlue{20, 40, 200};

bool isRed(Rgb c) { return c == kRed; }

}  // namespace

// Rows are padded up to a multiple of four bytes. 130 pixels at 24 bits need 390 bytes and take
// 392; 33 pixels at 1 bit need 5 bytes and take 8; 128 pixels at 24 bits are exactly 384 and get
// no padding.
TEST(cImageCreate, BytesPerScanLineAtEachDepth) {
    struct Case { int width, bits, bytes; };
    const Case cases[] = {{1, 1, 4},    {1, 4, 4},    {1, 8, 4},   {1, 24, 4},  {128, 24, 384},
                          {130, 24, 392}, {33, 1, 8},  {9, 4, 8},   {5, 8, 8},   {32, 1, 4},
                          {176, 24, 528}, {3, 24, 12}};
    for (const Case& c : cases) {
        cImage image;
        ASSERT_TRUE(image.Create(c.width, 2, static_cast<int16_t>(c.bits))) << c.width << "x" << c.bits;
        EXPECT_EQ(image.BytesPerScanLine(), c.bytes) << c.width << " px at " << c.bits << " bits";
    }
}

// A refused Create must leave both the handle and the bits pointer null, so callers can test
// either. The oversized case has rows of 3,145,728 bytes times 4096 rows, 12,884,901,888 bytes in
// all, so the product has to be formed in more than 32 bits before it is compared.
TEST(cImageCreate, RefusesOtherDepthsAndImpossibleSizes) {
    for (int16_t bits : {int16_t{0}, int16_t{2}, int16_t{16}, int16_t{32}}) {
        cImage image;
        EXPECT_FALSE(image.Create(10, 10, bits)) << bits;
        EXPECT_EQ(image.hDC(), nullptr);
        EXPECT_EQ(image.DIBitsPtr(), nullptr);
    }
    cImage image;
    EXPECT_FALSE(image.Create(0, 10, 24));
    EXPECT_FALSE(image.Create(10, -1, 24));
    // A row size times height beyond a signed 32-bit count is refused, not overflowed.
    EXPECT_FALSE(image.Create(1 << 20, 1 << 12, 24));
    EXPECT_EQ(image.hDC(), nullptr);
}

TEST(cImageCreate, GreyRampsBelow24Bits) {
    cImage one, four, eight;
    ASSERT_TRUE(one.Create(4, 4, 1));
    ASSERT_TRUE(four.Create(4, 4, 4));
    ASSERT_TRUE(eight.Create(4, 4, 8));
    EXPECT_EQ(one.colourTable()[0], (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(one.colourTable()[1], (RgbQuad{255, 255, 255, 0}));
    // The step is 17 because 255 / 15 = 17, so index 15 lands exactly on white.
    for (int i = 0; i < 16; ++i) {
        const auto v = static_cast<uint8_t>(17 * i);
        EXPECT_EQ(four.colourTable()[i], (RgbQuad{v, v, v, 0}));
    }
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        EXPECT_EQ(eight.colourTable()[i], (RgbQuad{v, v, v, 0}));
    }
}

TEST(cImageCreate, PixelsAreBottomUpBlueGreenRed) {
    cImage image;
    ASSERT_TRUE(image.Create(5, 3, 24));
    image.setPixel(2, 0, Rgb{10, 20, 30});  // top row
    const uint8_t* bits = image.DIBitsPtr();
    // The top row is stored last. Five pixels take 15 bytes, padded to 16, so pixel (2, 0) starts
    // at 2 * 16 + 3 * 2 = 38, with blue at 38, green at 39 and red at 40.
    const size_t at = static_cast<size_t>(3 - 1 - 0) * image.BytesPerScanLine() + 3 * 2;
    EXPECT_EQ(bits[at], 30);
    EXPECT_EQ(bits[at + 1], 20);
    EXPECT_EQ(bits[at + 2], 10);
    // The handle is the address of the image itself, so it is valid only as long as that image
    // lives.
    EXPECT_EQ(image.hDC(), &image);
}

TEST(cImageCreate, SecondCreateReplacesTheFirst) {
    cImage image;
    ASSERT_TRUE(image.Create(4, 4, 24));
    image.setPixel(0, 0, Rgb{1, 2, 3});
    ASSERT_TRUE(image.Create(2, 2, 8));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.BitCount(), 8);
    // The new 8-bit image starts at index 0, which its grey ramp shows as black; nothing of the
    // earlier 24-bit pixel survives.
    EXPECT_EQ(image.pixel(0, 0), (Rgb{0, 0, 0}));
    EXPECT_FALSE(image.Create(2, 2, 16));  // a failed Create leaves the image empty
    EXPECT_TRUE(image.isEmpty());
}

TEST(cImageCopyStdPicture, SixteenBitPictureBecomes24BitAndTheDepthIsReturned) {
    StdPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.bitsPerPixel = 16;
    picture.stride = 4;
    // The bytes are the little-endian words 0x7C00 and 0x001F. A full five-bit channel, 31, has to
    // widen to 255; a plain shift by three would give only 248.
    picture.pixels = {0x00, 0x7C, 0x1F, 0x00};  // pure red, pure blue in 5-5-5
    cImage image;
    // The depth is passed in and out: 0 leaves the choice to the copy, which writes back the depth
    // it used, while a non-zero value asks for that depth.
    int16_t bits = 0;
    ASSERT_TRUE(image.CopyStdPicture(picture, bits));
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(image.pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.pixel(1, 0), (Rgb{0, 0, 255}));
}

// A 32-bit QImage still loads despite this refusal, because stdPictureFromQImage hands it over as
// 24 bits.
TEST(cImageCopyStdPicture, ThirtyTwoBitPictureIsRefusedAndLeavesTheImageEmpty) {
    StdPicture picture;
    picture.width = 1;
    picture.height = 1;
    picture.bitsPerPixel = 32;
    picture.stride = 4;
    picture.pixels = {1, 2, 3, 0};
    cImage image;
    int16_t bits = 0;
    EXPECT_FALSE(image.CopyStdPicture(picture, bits));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(image.hDC(), nullptr);
}

TEST(cImageCopyStdPicture, PalettePictureKeepsItsTableAndIndices) {
    StdPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.bitsPerPixel = 4;
    picture.stride = 4;
    // The high four bits are the left pixel, so 0x12 0x30 reads 1, 2, 3 and a spare nibble. Rows
    // here run top-down, unlike the bottom-up rows of cImage, so the copy has to turn them over.
    picture.pixels = {0x12, 0x30, 0, 0, 0x21, 0x00, 0, 0};  // indices 1 2 3 / 2 1 0
    // Entries are in blue, green, red order, which makes entry 1 red and entry 3 blue. Only four
    // of the sixteen possible entries are given.
    picture.colourTable = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    cImage image;
    int16_t bits = 0;
    ASSERT_TRUE(image.CopyStdPicture(picture, bits));
    EXPECT_EQ(bits, 4);
    EXPECT_EQ(image.pixelIndex(0, 0), 1);
    EXPECT_EQ(image.pixelIndex(2, 0), 3);
    EXPECT_EQ(image.pixelIndex(0, 1), 2);
    EXPECT_EQ(image.pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.pixel(2, 0), (Rgb{0, 0, 255}));
}

TEST(cImageCopyStdPicture, ColourPictureAskedFor8BitsMapsToTheGreyRamp) {
    StdPicture picture;
    picture.width = 1;
    picture.height = 1;
    picture.bitsPerPixel = 24;
    // The stride is three bytes, not padded to four, so the copy must step by the picture's own
    // stride and not by a computed one.
    picture.stride = 3;
    picture.pixels = {100, 100, 100};
    cImage image;
    // Asking for 8 bits makes the copy match colours against the grey ramp, where entry i has the
    // value i; grey 100 therefore becomes index 100.
    int16_t bits = 8;
    ASSERT_TRUE(image.CopyStdPicture(picture, bits));
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(image.pixelIndex(0, 0), 100);
}

TEST(cImageCopies, CopyHdcChoosesTheDepthFromTheColourTable) {
    cImage source;
    ASSERT_TRUE(source.Create(8, 8, 8));
    cImage copy;
    int16_t bits = 0;
    ASSERT_TRUE(copy.CopyHDC(source.hDC(), 4, 4, bits, 2, 2));
    EXPECT_EQ(bits, 8);
    cImage rgb = makeF();
    cImage fromRgb;
    // Reset is needed because the first call left 8 here, which the next call would take as a
    // request for 8 bits.
    bits = 0;
    ASSERT_TRUE(fromRgb.CopyHDC(rgb.hDC(), 4, 3, bits, 1, 1));
    EXPECT_EQ(bits, 24);
    // The last two arguments of CopyHDC are the source's left and top, so copy pixel (0, 0) is
    // fixture pixel (1, 1).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(isRed(fromRgb.pixel(x, y)), fixtureFHasF(x + 1, y + 1)) << x << "," << y;
    EXPECT_FALSE(copy.CopyHDC(nullptr, 4, 4, bits));
}

TEST(cImageCopies, CopyPalletHdcNeedsATableOnBothSides) {
    cImage a, b, rgb;
    ASSERT_TRUE(a.Create(2, 2, 8));
    ASSERT_TRUE(b.Create(2, 2, 4));
    ASSERT_TRUE(rgb.Create(2, 2, 24));
    const RgbQuad red{0, 0, 255, 0};
    // Index 3 is chosen to lie within the 16 entries that the 4-bit image can take from the 256 of
    // this one.
    a.setColourTable(3, 1, &red);
    EXPECT_TRUE(b.CopyPalletHDC(a.hDC()));  // 16 entries read and set
    EXPECT_EQ(b.colourTable()[3], red);
    EXPECT_FALSE(b.CopyPalletHDC(rgb.hDC()));
    EXPECT_FALSE(rgb.CopyPalletHDC(a.hDC()));
}

TEST(cImageCopies, PaintHdcAppliesTheRasterOperation) {
    cImage f = makeF();
    cImage canvas;
    ASSERT_TRUE(canvas.Create(8, 7, 24));
    f.PaintHDC(canvas.hDC(), 1, 2, RasterOp::SrcCopy);
    // Painted at (1, 2), the F's red pixel (1, 0) lands on (2, 2).
    EXPECT_TRUE(isRed(canvas.pixel(2, 2)));
    EXPECT_EQ(canvas.pixel(0, 0), (Rgb{0, 0, 0}));
    f.PaintHDC(canvas.hDC(), 1, 2, RasterOp::SrcInvert);  // x ^ x = 0
    EXPECT_EQ(canvas.pixel(2, 2), (Rgb{0, 0, 0}));
    // Only 3 x 2 pixels of the F fit on the 8 x 7 canvas from here. Canvas pixel (7, 6) receives F
    // pixel (2, 1), which is blue, and the operation stores its complement: 235, 215, 55.
    f.PaintHDC(canvas.hDC(), 5, 5, RasterOp::NotSrcCopy);  // clipped at the corner
    EXPECT_EQ(canvas.pixel(7, 6), (Rgb{static_cast<uint8_t>(255 - 20), 255 - 40, 255 - 200}));
}

TEST(cImageNewImages, GreyscaleIsAn8BitGreyCopy) {
    cImage f = makeF();
    auto grey = f.Greyscale();
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->BitCount(), 8);
    const Rgb red = grey->pixel(1, 0), blue = grey->pixel(0, 0);
    EXPECT_EQ(red.red, red.green);
    EXPECT_EQ(red.green, red.blue);
    // The added 1 rounds the mean to nearest. It makes no difference for red, 270 / 3 = 90, but
    // blue is 260 / 3 = 86.67 and must give 87, where plain division would give 86.
    EXPECT_EQ(red.red, (220 + 20 + 30 + 1) / 3);
    EXPECT_EQ(blue.red, (20 + 40 + 200 + 1) / 3);
}

TEST(cImageNewImages, HalftoneResampleAveragesAndNearestDoesNot) {
    cImage checker;
    ASSERT_TRUE(checker.Create(4, 4, 24));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) checker.setPixel(x, y, (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
    // Each result pixel covers a 2 x 2 block with two black and two white pixels; 510 / 4 = 127.5
    // is rounded up to 128.
    auto half = checker.Resample(2, 2);
    ASSERT_TRUE(half);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(half->pixel(x, y), (Rgb{128, 128, 128}));
    // A 3-to-2 shrink weighs the middle pixel half to each side.
    cImage row;
    ASSERT_TRUE(row.Create(3, 1, 24));
    row.setPixel(0, 0, Rgb{0, 0, 0});
    row.setPixel(1, 0, Rgb{90, 90, 90});
    row.setPixel(2, 0, Rgb{180, 180, 180});
    auto two = row.Resample(2, 1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->pixel(0, 0).red, 30);   // (0 * 1 + 90 * 0.5) / 1.5
    EXPECT_EQ(two->pixel(1, 0).red, 150);  // (90 * 0.5 + 180 * 1) / 1.5
    cImage nearest;
    ASSERT_TRUE(nearest.Create(2, 2, 24));
    // ColorOnColor picks one source pixel and never blends, so the result is pure black or pure
    // white. Which of the two is left open.
    stretchBlt(nearest, 0, 0, 2, 2, checker, 0, 0, 4, 4, StretchMode::ColorOnColor);
    const Rgb c = nearest.pixel(0, 0);
    EXPECT_TRUE(c == (Rgb{0, 0, 0}) || c == (Rgb{255, 255, 255}));
    // Resampling to the same size must return the exact colours, since isRed allows no rounding
    // drift.
    auto same = makeF().Resample(6, 5);
    ASSERT_TRUE(same);
    EXPECT_TRUE(isRed(same->pixel(1, 4)));
}

// The F has no symmetry, so a wrong axis or direction cannot pass by chance. Angles are taken
// modulo a full turn: -180 acts as 180, and 630 = 360 + 270 acts as 270. Quarter turns swap width
// and height, and 45 degrees gives null, as does mirroring an empty image.
TEST(cImageNewImages, MirrorAndRotateMoveEveryPixel) {
    const cImage f = makeF();
    auto horizontal = f.Mirror(false);
    auto vertical = f.Mirror(true);
    auto r90 = f.Rotate(90);
    auto r180 = f.Rotate(-180);
    auto r270 = f.Rotate(630);
    ASSERT_TRUE(horizontal && vertical && r90 && r180 && r270);
    EXPECT_EQ(r90->Width(), 5);
    EXPECT_EQ(r90->Height(), 6);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool red = fixtureFHasF(x, y);
            EXPECT_EQ(isRed(horizontal->pixel(5 - x, y)), red) << x << "," << y;
            EXPECT_EQ(isRed(vertical->pixel(x, 4 - y)), red) << x << "," << y;
            EXPECT_EQ(isRed(r180->pixel(5 - x, 4 - y)), red) << x << "," << y;
            // 90: upper-left to lower-left; a quarter turn counter-clockwise.
            EXPECT_EQ(isRed(r90->pixel(y, 5 - x)), red) << x << "," << y;
            EXPECT_EQ(isRed(r270->pixel(4 - y, x)), red) << x << "," << y;
        }
    EXPECT_EQ(f.Rotate(45), nullptr);
    cImage empty;
    EXPECT_EQ(empty.Mirror(true), nullptr);
}

namespace {

// Each pixel records its own position: red is 60 times the column and green 60 times the row, at
// most 180. The constant blue 7 tells copied pixels from black filling. rampAt repeats the
// formula, so the two must change together.
cImage ramp4() {
    cImage image;
    image.Create(4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, Rgb{static_cast<uint8_t>(60 * x), static_cast<uint8_t>(60 * y), 7});
    return image;
}

Rgb rampAt(int x, int y) { return Rgb{static_cast<uint8_t>(60 * x), static_cast<uint8_t>(60 * y), 7}; }

}  // namespace

TEST(cImageBlits, CopiesWithinOneImageReadTheSourceAsItWas) {
    cImage down = ramp4();
    // Source and destination overlap. Copying row by row from the top in place would read rows
    // already overwritten and spread row 0 over the whole image.
    ASSERT_TRUE(bitBlt(down, 0, 1, 4, 3, down, 0, 0));  // rows move down by one
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(down.pixel(x, y), rampAt(x, y == 0 ? 0 : y - 1)) << x << "," << y;

    cImage right = ramp4();
    right.PaintHDC(right.hDC(), 1, 0);  // the whole image one column to the right
    for (int y = 0; y < 4; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(right.pixel(x, y), rampAt(x - 1, y)) << x << "," << y;

    cImage grown = ramp4();
    // The upper-left 2 x 2 block is enlarged over itself, so its own pixels are overwritten while
    // still needed: result (1, 1) must come from (0, 0), yet (2, 2) needs the old (1, 1).
    ASSERT_TRUE(stretchBlt(grown, 0, 0, 4, 4, grown, 0, 0, 2, 2, StretchMode::ColorOnColor));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(grown.pixel(x, y), rampAt(x / 2, y / 2)) << x << "," << y;

    cImage mirrored = ramp4();
    // The points say where the source's upper-left, upper-right and lower-left corners go. They
    // are edges, not pixels, hence 4 and not 3. Exchanging left and right this way puts source
    // column 0 in column 3.
    const PlgPoint corners[3] = {{4, 0}, {0, 0}, {4, 4}};
    ASSERT_TRUE(plgBlt(mirrored, corners, mirrored, 0, 0, 4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(mirrored.pixel(x, y), rampAt(3 - x, y)) << x << "," << y;
}

TEST(cImageBlits, PositionsAtTheEndsOfTheRangeAreClippedNotOverflowed) {
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const cImage source = ramp4();
    cImage image = ramp4();
    // A copy that is clipped away entirely still counts as success. Here hi + hi exceeds 32 bits;
    // in the next call the right edge is lo + hi = -1, and in the one after it is exactly 0, so no
    // column is touched.
    EXPECT_TRUE(bitBlt(image, hi, hi, hi, hi, source, lo, lo));
    EXPECT_TRUE(bitBlt(image, lo, lo, hi, hi, source, hi, hi));
    EXPECT_TRUE(bitBlt(image, -hi, 0, hi, 4, source, 0, 0));
    for (StretchMode mode : {StretchMode::Halftone, StretchMode::ColorOnColor}) {
        EXPECT_TRUE(stretchBlt(image, hi - 1, hi - 1, 3, 3, source, hi - 2, hi - 2, 5, 5, mode));
        EXPECT_TRUE(stretchBlt(image, lo, lo, 3, 3, source, lo, lo, 5, 5, mode));
        // The destination is wholly inside but the source is wholly outside, so the image must
        // stay as it was and not be filled with black.
        EXPECT_TRUE(stretchBlt(image, 0, 0, 4, 4, source, hi - 1, lo, 2, 2, mode));
    }
    // The edge from the first corner to the second is lo - hi, about -4.29 billion, which does not
    // fit in 32 bits. The result of plgBlt is not checked, only that the pixels stay intact.
    const PlgPoint far[3] = {{hi, hi}, {lo, hi}, {hi, lo}};
    plgBlt(image, far, source, hi - 1, lo, 4, 4);
    // Nothing outside the images was read into them, and a clipped copy still lands.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixel(x, y).blue, 7) << x << "," << y;
    // Clipping one column on the left must move the source start as well, so destination column 0
    // shows source column 1.
    EXPECT_TRUE(bitBlt(image, -1, 0, 4, 4, source, 0, 0));
    EXPECT_EQ(image.pixel(0, 2), rampAt(1, 2));
}
