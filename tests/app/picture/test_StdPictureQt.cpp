// Tests of loading pictures through Qt into StdPicture and showing a cImage as a QImage.
#include <gtest/gtest.h>

#include <QImage>

#include "PictureTestSupport.h"
#include "picture/StdPictureQt.h"
#include "picture/cImage.h"

TEST(StdPictureQt, TrueColourBecomes24BitWithTheSamePixels) {
    QImage q(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) q.setPixel(x, y, qRgb(x * 50, y * 100, 7));
    const StdPicture p = stdPictureFromQImage(q);
    EXPECT_EQ(p.bitsPerPixel, 24);
    cImage image;
    int16_t bits = 0;
    ASSERT_TRUE(image.CopyStdPicture(p, bits));  // a 32-bit display format is not refused
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(image.pixel(4, 2), (Rgb{200, 200, 7}));
    EXPECT_EQ(image.pixel(0, 1), (Rgb{0, 100, 7}));
    const QImage back = toQImage(image);
    EXPECT_EQ(back.pixel(4, 2), qRgb(200, 200, 7));
}

TEST(StdPictureQt, TransparencyIsShownOverWhite) {
    QImage q(1, 1, QImage::Format_ARGB32);
    q.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const StdPicture p = stdPictureFromQImage(q);
    EXPECT_EQ(p.pixel(0, 0), (Rgb{255, 255, 255}));
}

TEST(StdPictureQt, IndexedPicturesKeepTheirTable) {
    QImage q(3, 2, QImage::Format_Indexed8);
    q.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) q.setPixel(x, y, static_cast<uint>((x + y) % 3));
    const StdPicture p = stdPictureFromQImage(q);
    EXPECT_EQ(p.bitsPerPixel, 8);
    cImage image;
    int16_t bits = 0;
    ASSERT_TRUE(image.CopyStdPicture(p, bits));
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(image.pixelIndex(2, 1), 0);
    EXPECT_EQ(image.pixel(1, 0), (Rgb{0, 255, 0}));

    QImage mono(9, 1, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);
    const StdPicture m = stdPictureFromQImage(mono);
    EXPECT_EQ(m.bitsPerPixel, 1);
    EXPECT_EQ(m.pixel(8, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(m.pixel(7, 0), (Rgb{0, 0, 0}));
}

TEST(StdPictureQt, UnreadableFilesAreReported) {
    picturetest::TempDir dir;
    picturetest::writeBytes(dir.file("bad.png"), {0x89, 'P', 'N', 'G'});
    StdPicture p;
    std::string error;
    EXPECT_FALSE(loadStdPicture(dir.file("bad.png"), p, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(loadStdPicture(dir.file("missing.bmp"), p, &error));
}
