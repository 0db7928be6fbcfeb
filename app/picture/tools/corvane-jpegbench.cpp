// corvane-jpegbench - times the program's JPEG encoder against libjpeg-turbo.
//
//   corvane-jpegbench [SECONDS_PER_CASE]
//
// Encodes the two wallpaper sizes (128 x 160, 176 x 220), a 1024 x 768 photo-like picture and,
// side by side with their even neighbours, odd sizes (175 x 219, 65 x 33, 33 x 17), whose
// chroma is stretched to ceil(w/2) x ceil(h/2), with cJpeg at the program's settings (quality 75, 2 x 2 luminance sampling) and with
// libjpeg-turbo given the same quantisation tables, the float DCT and optimised Huffman
// tables, both in memory in this process. Prints per case the shortest time of each, their
// ratio, the file sizes and the PSNR of each decoded file against the source.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "picture/cImage.h"
#include "picture/cJpeg.h"
#include "picture/jpeg/JpegQuality.h"

namespace {

// A deterministic picture with what photographs have: smooth shading, texture, sharp edges
// and a little sensor noise.
cImage photoLike(int width, int height) {
    cImage image;
    image.Create(width, height, 24);
    uint32_t seed = 12345;
    auto noise = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 24) % 9) - 4;
    };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            double r = 120 + 90 * std::sin(3.1 * u + 1.3 * v) + 25 * std::sin(40 * u * v);
            double g = 110 + 70 * std::cos(2.3 * v - 0.7 * u) + 20 * std::sin(25 * (u + v));
            double b = 140 + 80 * std::sin(1.7 * (u - v)) + 15 * std::cos(60 * u);
            const double dx = u - 0.6, dy = v - 0.45;
            if (dx * dx + dy * dy < 0.04) { r = 230 - 60 * v; g = 200 - 40 * u; b = 60; }
            if (u > 0.1 && u < 0.3 && v > 0.55 && v < 0.9) { r *= 0.35; g *= 0.4; b *= 0.5; }
            auto px = [&](double c) { return static_cast<uint8_t>(std::clamp(static_cast<int>(c) + noise(), 0, 255)); };
            row[3 * x] = px(b);
            row[3 * x + 1] = px(g);
            row[3 * x + 2] = px(r);
        }
    }
    return image;
}

std::vector<uint8_t> encodeOurs(const cImage& image) {
    cJpeg jpeg;
    std::vector<uint8_t> out;
    if (jpeg.SampleHDC(image.hDC(), image.Width(), image.Height()) != 0 || jpeg.Encode(out) != 0) {
        std::fprintf(stderr, "cJpeg failed: %s\n", jpeg.lastError().c_str());
        std::exit(1);
    }
    return out;
}

std::vector<uint8_t> encodeTurbo(const cImage& image) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width());
    cinfo.image_height = static_cast<JDIMENSION>(image.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    // The same tables as cJpeg at quality 75, natural order, unscaled.
    cJpeg reference;
    for (int t = 0; t < 2; ++t) {
        unsigned int natural[64];
        for (int n = 0; n < 64; ++n) natural[n] = reference.quantTable(t).values[jpeg::kZigZag[n]];
        jpeg_add_quant_table(&cinfo, t, natural, 100, TRUE);
    }
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.optimize_coding = TRUE;
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPROW> rows(static_cast<size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y) rows[y] = const_cast<uint8_t*>(image.scanLine(y));
    while (cinfo.next_scanline < cinfo.image_height)
        jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// PSNR over R, G and B of a file decoded by libjpeg against the source picture.
double psnr(const std::vector<uint8_t>& file, const cImage& image) {
    jpeg_decompress_struct dinfo;
    jpeg_error_mgr jerr;
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&dinfo, TRUE);
    dinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&dinfo);
    std::vector<uint8_t> row(static_cast<size_t>(dinfo.output_width) * 3);
    double sum = 0;
    while (dinfo.output_scanline < dinfo.output_height) {
        const int y = static_cast<int>(dinfo.output_scanline);
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&dinfo, &p, 1);
        const uint8_t* src = image.scanLine(y);
        for (size_t i = 0; i < row.size(); ++i) {
            const double d = static_cast<double>(row[i]) - src[i];
            sum += d * d;
        }
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    const double mse = sum / (3.0 * image.Width() * image.Height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Shortest time of one call in milliseconds over runs of about `seconds`: the run least
// disturbed by other work on the machine.
double fastestMs(const std::function<void()>& work, double seconds) {
    std::vector<double> times;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    } while (std::chrono::steady_clock::now() < end || times.size() < 5);
    return *std::min_element(times.begin(), times.end());
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int sizes[][2] = {{128, 160}, {176, 220}, {175, 219}, {66, 34},  {65, 33},
                            {34, 18},   {33, 17},   {1024, 768}, {1023, 767}};
    std::printf("%-10s %10s %10s %6s %9s %9s %9s %9s %9s\n", "picture", "cJpeg ms", "turbo ms", "ratio",
                "cJpeg B", "-COM B", "turbo B", "cJpeg dB", "turbo dB");
    for (const auto& s : sizes) {
        const cImage image = photoLike(s[0], s[1]);
        const std::vector<uint8_t> ours = encodeOurs(image), theirs = encodeTurbo(image);
        const double tOurs = fastestMs([&] { encodeOurs(image); }, seconds);
        const double tTheirs = fastestMs([&] { encodeTurbo(image); }, seconds);
        char name[32];
        std::snprintf(name, sizeof name, "%dx%d", s[0], s[1]);
        // "-COM": our size without the credit comment segment, which libjpeg does not write.
        const size_t withoutComment = ours.size() - (cJpeg::creditComment().size() + 4);
        std::printf("%-10s %10.3f %10.3f %6.2f %9zu %9zu %9zu %9.2f %9.2f\n", name, tOurs, tTheirs,
                    tOurs / tTheirs, ours.size(), withoutComment, theirs.size(), psnr(ours, image),
                    psnr(theirs, image));
    }
    return 0;
}
