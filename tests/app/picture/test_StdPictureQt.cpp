// Tests of loading pictures through Qt into StdPicture and showing a cImage as a QImage.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "PictureTestSupport.h"
#include "picture/StdPictureQt.h"
#include "picture/cImage.h"
#include "picture/cJpeg.h"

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

namespace {

// A small picture saved by Qt in one of its formats, as the file's bytes.
QByteArray savedAs(const char* format, QImage::Format pixelFormat = QImage::Format_RGB888) {
    QImage q(7, 5, QImage::Format_RGB888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) q.setPixel(x, y, qRgb(30 * x, 50 * y, 200 - 20 * x));
    if (pixelFormat == QImage::Format_Indexed8) q = q.convertToFormat(QImage::Format_Indexed8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(q.save(&buffer, format));
    return bytes;
}

// Run-length BMPs of 4 x 2 pixels over a table of black, red and green.
// RLE8: bottom row a run of index 1 (red), end of row, top row a run of index 2 (green), end
// of picture. RLE4: bottom row a run alternating 1 and 2, end of row, top row four literal
// pixels 1 2 1 2 (two bytes), end of picture.
QByteArray runLengthBmp(bool rle8) {
    const std::vector<uint8_t> runs = rle8 ? std::vector<uint8_t>{4, 1, 0, 0, 4, 2, 0, 1}
                                           : std::vector<uint8_t>{4, 0x12, 0, 0, 0, 4, 0x12, 0x12, 0, 1};
    QByteArray b(14 + 40 + 3 * 4, '\0');
    auto put32 = [&b](int at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    auto put16 = [&b](int at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size() + runs.size()));
    put32(10, static_cast<uint32_t>(b.size()));
    put32(14, 40);
    put32(18, 4);
    put32(22, 2);
    put16(26, 1);
    put16(28, rle8 ? 8 : 4);
    put32(30, rle8 ? 1 : 2);  // BI_RLE8, BI_RLE4
    put32(34, static_cast<uint32_t>(runs.size()));
    put32(46, 3);
    b[54 + 4 + 2] = static_cast<char>(255);  // entry 1 red (blue, green, red, 0)
    b[54 + 8 + 1] = static_cast<char>(255);  // entry 2 green
    b.append(reinterpret_cast<const char*>(runs.data()), static_cast<qsizetype>(runs.size()));
    return b;
}

// A 2 x 1 GIF with a colour table, a control extension and one image (Qt writes no GIF).
QByteArray smallGif() {
    static const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen 2 x 1, table of 2
        0, 0, 0, 255, 255, 255,                                 // black, white
        0x21, 0xF9, 4, 0, 0, 0, 0, 0,                           // graphic control extension
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                        // image 2 x 1 at (0, 0)
        2, 2, 0x4C, 0x0A, 0,                                    // clear, 1, 0, end
        0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

struct Fixture {
    const char* name;
    QByteArray bytes;
};

std::vector<Fixture> wholeFiles() {
    return {{"24-bit BMP", savedAs("BMP")},
            {"8-bit BMP", savedAs("BMP", QImage::Format_Indexed8)},
            {"RLE8 BMP", runLengthBmp(true)},
            {"RLE4 BMP", runLengthBmp(false)},
            {"PNG", savedAs("PNG")},
            {"JPEG", savedAs("JPG")},
            {"GIF", smallGif()},
            {"PPM", savedAs("PPM")}};
}

}  // namespace

TEST(StdPictureQtDamage, EveryTruncationIsRefusedWithAReason) {
    for (const Fixture& f : wholeFiles()) {
        StdPicture p;
        std::string error;
        ASSERT_TRUE(decodeStdPicture(f.bytes, p, &error)) << f.name << ": " << error;
        for (qsizetype cut = 0; cut < f.bytes.size(); ++cut) {
            error.clear();
            EXPECT_FALSE(decodeStdPicture(f.bytes.left(cut), p, &error)) << f.name << " cut to " << cut;
            EXPECT_FALSE(error.empty()) << f.name << " cut to " << cut;
        }
    }
    // The reasons say what is wrong.
    std::string error;
    StdPicture p;
    const QByteArray bmp = savedAs("BMP");
    EXPECT_FALSE(decodeStdPicture(bmp.left(bmp.size() - 1), p, &error));
    EXPECT_NE(error.find("BMP file is truncated"), std::string::npos) << error;
    const QByteArray png = savedAs("PNG");
    EXPECT_FALSE(decodeStdPicture(png.left(png.size() - 1), p, &error));
    EXPECT_NE(error.find("PNG file is truncated"), std::string::npos) << error;
    const QByteArray jpg = savedAs("JPG");
    EXPECT_FALSE(decodeStdPicture(jpg.left(jpg.size() - 1), p, &error));
    EXPECT_NE(error.find("JPEG file is truncated"), std::string::npos) << error;
    const QByteArray gif = smallGif();
    EXPECT_FALSE(decodeStdPicture(gif.left(gif.size() - 1), p, &error));
    EXPECT_NE(error.find("GIF file is truncated"), std::string::npos) << error;
    // Bytes after a JPEG's end mark (some cameras add them) do not make it damaged.
    EXPECT_TRUE(decodeStdPicture(jpg + QByteArray(40, '\x55'), p, &error)) << error;
    const QByteArray rle = runLengthBmp(true);
    EXPECT_FALSE(decodeStdPicture(rle.left(rle.size() - 2), p, &error));
    EXPECT_NE(error.find("run-length"), std::string::npos) << error;
}

TEST(StdPictureQtDamage, RunLengthBmpIsReadWhole) {
    const Rgb red{255, 0, 0}, green{0, 255, 0};
    StdPicture p;
    ASSERT_TRUE(decodeStdPicture(runLengthBmp(true), p));
    EXPECT_EQ(p.pixel(3, 1), red);
    EXPECT_EQ(p.pixel(0, 0), green);
    ASSERT_TRUE(decodeStdPicture(runLengthBmp(false), p));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(p.pixel(x, 1), x % 2 ? green : red) << x;
        EXPECT_EQ(p.pixel(x, 0), x % 2 ? green : red) << x;
    }
}

TEST(StdPictureQtDamage, PixelOffsetPastTheEndIsRefused) {
    QByteArray bmp = savedAs("BMP");
    const uint32_t offset = static_cast<uint32_t>(bmp.size()) + 100;
    std::memcpy(bmp.data() + 10, &offset, 4);
    StdPicture p;
    std::string error;
    EXPECT_FALSE(decodeStdPicture(bmp, p, &error));
    EXPECT_NE(error.find("damaged or truncated"), std::string::npos) << error;
}

TEST(StdPictureQtDamage, DamagedBytesNeverCrashTheLoaderOrTheEncoder) {
    // Every byte of each file spoiled in turn (and, in the headers, every bit): whatever the
    // readers make of it is either refused or a picture the image class and the encoder take.
    for (const Fixture& f : wholeFiles()) {
        for (qsizetype at = 0; at < f.bytes.size(); ++at) {
            for (int mask : {0xFF, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}) {
                if (mask != 0xFF && at >= 64) break;
                QByteArray spoiled = f.bytes;
                spoiled[at] = static_cast<char>(spoiled[at] ^ mask);
                StdPicture p;
                std::string error;
                if (!decodeStdPicture(spoiled, p, &error)) {
                    EXPECT_FALSE(error.empty()) << f.name << " byte " << at;
                    continue;
                }
                cImage image;
                int16_t bits = 0;
                if (!image.CopyStdPicture(p, bits)) continue;
                cJpeg jpeg;
                std::vector<uint8_t> out;
                if (jpeg.SampleHDC(image.hDC(), image.Width(), image.Height()) == 0) {
                    EXPECT_EQ(jpeg.Encode(out), cJpeg::SaveWritten) << f.name << " byte " << at;
                }
            }
        }
    }
}
