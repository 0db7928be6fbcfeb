// StdPictureQt.cpp - QImage to StdPicture and cImage to QImage.
#include "picture/StdPictureQt.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <cstring>
#include <filesystem>

#include "picture/PictureFileCheck.h"

#include "picture/cImage.h"

namespace {

// Keeps the indices as they are: rows are copied with QImage's own line length, padding included,
// so stride must be bytesPerLine and not a value worked out from the width.
StdPicture withTable(const QImage& image, int16_t bits) {
    StdPicture p;
    p.width = image.width();
    p.height = image.height();
    p.bitsPerPixel = bits;
    p.stride = static_cast<int32_t>(image.bytesPerLine());
    p.pixels.resize(static_cast<size_t>(p.stride) * p.height);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.pixels.data() + static_cast<size_t>(y) * p.stride, image.constScanLine(y),
                    static_cast<size_t>(p.stride));
    for (QRgb c : image.colorTable())
        p.colourTable.push_back(RgbQuad{static_cast<uint8_t>(qBlue(c)), static_cast<uint8_t>(qGreen(c)),
                                        static_cast<uint8_t>(qRed(c)), 0});
    return p;
}

}  // namespace

StdPicture stdPictureFromQImage(const QImage& image) {
    if (image.isNull()) return {};
    // Format_Mono stores the leftmost pixel in the high bit, as StdPicture expects. Format_MonoLSB
    // has the opposite bit order and therefore takes the 24-bit path below.
    if (image.format() == QImage::Format_Mono) return withTable(image, 1);
    if (image.format() == QImage::Format_Indexed8) return withTable(image, 8);
    // Everything else as 24-bit blue, green, red; transparent pixels over white, as a
    // picture box would show them.
    QImage rgb = image;
    if (rgb.hasAlphaChannel()) {
        QImage flat(rgb.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb s = rgb.pixel(x, y);
                const int a = qAlpha(s);
                // Blends one channel over white, with 127 added so that the division rounds to
                // nearest. Alpha 255 returns c unchanged and alpha 0 returns 255; c = 0 at alpha
                // 128 gives 32512 / 255 = 127.
                auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                flat.setPixel(x, y, qRgb(mix(qRed(s)), mix(qGreen(s)), mix(qBlue(s))));
            }
        rgb = flat;
    }
    // BGR888 lays the bytes out in memory as blue, green, red, the order StdPicture::pixel reads
    // for 24 bits.
    rgb = rgb.convertToFormat(QImage::Format_BGR888);
    StdPicture p;
    p.width = rgb.width();
    p.height = rgb.height();
    p.bitsPerPixel = 24;
    // Rows are packed here, while QImage pads its scan lines to 4 bytes: a width of 5 takes 15
    // bytes against 16. Hence the copy goes row by row, not in one block.
    p.stride = p.width * 3;
    p.pixels.resize(static_cast<size_t>(p.stride) * p.height);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.pixels.data() + static_cast<size_t>(y) * p.stride, rgb.constScanLine(y),
                    static_cast<size_t>(p.stride));
    return p;
}

// On failure picture keeps its former content, as it is assigned only after both the completeness
// check and the decoding have succeeded.
bool decodeStdPicture(const QByteArray& bytes, StdPicture& picture, std::string* error) {
    std::string reason;
    // Must come before the reader, which may return a non-null image for a file cut short.
    if (!pictureDataComplete(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                         reason)) {
        if (error) *error = reason;
        return false;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = "the picture is damaged, truncated or in a format that cannot be read (" +
                            reader.errorString().toStdString() + ")";
        return false;
    }
    picture = stdPictureFromQImage(image);
    return true;
}

bool loadStdPicture(const std::string& path, StdPicture& picture, std::string* error) {
    std::error_code ec;
    // The error_code overloads keep the filesystem calls from throwing on a path that cannot be
    // examined; such a path counts as not regular and ends here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = std::filesystem::exists(path, ec) ? "not a file" : "no such file";
        return false;
    }
    // The size is tested before anything is read, so an oversized file never reaches memory. A
    // file of exactly kMaxPictureFileBytes still passes.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxPictureFileBytes) {
        if (error) *error = ec ? ec.message() : "the file is too large for a picture";
        return false;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString().toStdString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself and may return only the bytes it got, so the file's error
    // state has to be asked before they are decoded.
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString().toStdString();
        return false;
    }
    return decodeStdPicture(bytes, picture, error);
}

QImage toQImage(const cImage& image) {
    if (image.isEmpty()) return {};
    QImage out(image.Width(), image.Height(), QImage::Format_RGB888);
    for (int y = 0; y < image.Height(); ++y) {
        // The row pointer is fetched anew for each line because RGB888 lines can carry padding
        // after the last pixel.
        uchar* row = out.scanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.pixel(x, y);
            row[3 * x] = c.red;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.blue;
        }
    }
    return out;
}
