// The encoder against the reference implementation, libjpeg-turbo's tools: every file decodes
// with djpeg -strict; single-scan files are exactly what jpegtran -optimize writes for the same
// coefficients; at the program's settings cjpeg with the same tables, float DCT and optimised
// coding gives the same size and quality; the sharp fixture comes back the right way round.
// Each test skips when a tool is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>

#include "PictureTestSupport.h"
#include "TestPaths.h"
#include "picture/cImage.h"
#include "picture/cJpeg.h"
#include "picture/fSaveJPG.h"
#include "picture/jpeg/JpegQuality.h"

using namespace picturetest;

namespace {

struct Sampling {
    int h, v;
    bool grey;
};

std::string name(const Sampling& s) {
    return s.grey ? std::string("grey") : std::to_string(s.h) + ":" + std::to_string(s.v);
}

std::vector<Sampling> everySampling() {
    std::vector<Sampling> out;
    for (const char* item : fSaveJPG::kSubSampleItems) out.push_back({item[0] - '0', item[2] - '0', false});
    out.push_back({1, 1, true});
    return out;
}

std::vector<uint8_t> encode(const cImage& image, const Sampling& s, int quality = 75) {
    cJpeg jpeg;
    jpeg.Quality(quality);
    if (s.grey) jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    else jpeg.SetSamplingFrequencies(s.h, s.v, 1, 1, 1, 1);
    std::vector<uint8_t> out;
    EXPECT_EQ(jpeg.SampleHDC(image.hDC(), image.Width(), image.Height()), 0);
    EXPECT_EQ(jpeg.Encode(out), 0);
    return out;
}

const std::vector<std::pair<int, int>> kSizes = {{1, 1},   {6, 5},     {7, 3},     {13, 17},  {33, 1},
                                                 {1, 40},  {128, 160}, {176, 220}, {172, 216}};

class ReferenceTools : public ::testing::Test {
protected:
    void SetUp() override {
        djpeg = findTool("djpeg");
        jpegtran = findTool("jpegtran");
        cjpeg = findTool("cjpeg");
    }
    void needs(const std::string& tool, const char* what) {
        if (tool.empty()) GTEST_SKIP() << what << " (libjpeg-turbo-progs) is not installed";
    }
    // Decodes with djpeg -strict; false when djpeg refuses the file.
    bool decode(const std::string& jpg, Pixmap& out) {
        const std::string pnm = jpg + ".pnm";
        if (runTool({djpeg, "-strict", "-pnm", "-outfile", pnm, jpg}) != 0) return false;
        return readPnm(pnm, out);
    }
    TempDir dir;
    std::string djpeg, jpegtran, cjpeg;
};

}  // namespace

TEST_F(ReferenceTools, EverySizeAndSamplingDecodesStrictly) {
    needs(djpeg, "djpeg");
    for (auto [w, h] : kSizes) {
        const cImage image = photoLike(w, h, static_cast<uint32_t>(w * 31 + h));
        for (const Sampling& s : everySampling()) {
            const std::string file = dir.file("d.jpg");
            writeBytes(file, encode(image, s));
            Pixmap decoded;
            ASSERT_TRUE(decode(file, decoded)) << w << "x" << h << " " << name(s);
            EXPECT_EQ(decoded.width, w);
            EXPECT_EQ(decoded.height, h);
            EXPECT_EQ(decoded.channels, s.grey ? 1 : 3);
            // A decoded picture close to the source shows the blocks went where they belong.
            // A picture close to the source shows the blocks went where they belong; misplaced
            // blocks fall far below these (tiny pictures lose more to chroma sampling).
            if (w >= 8 && h >= 8) {
                const double floor = s.grey ? 10.0 : (w >= 100 ? 24.0 : 15.0);
                EXPECT_GT(psnr(decoded, image), floor) << w << "x" << h << " " << name(s);
            }
        }
    }
}

TEST_F(ReferenceTools, SingleScanFilesMatchJpegtranOptimize) {
    needs(jpegtran, "jpegtran");
    for (auto [w, h] : kSizes) {
        const cImage image = photoLike(w, h, static_cast<uint32_t>(w + 7 * h));
        for (const Sampling& s : everySampling()) {
            if (!s.grey && s.h * s.v > 8) continue;  // two scans: jpegtran writes its tables per scan
            const std::string file = dir.file("t.jpg"), again = dir.file("t2.jpg");
            const std::vector<uint8_t> ours = encode(image, s);
            writeBytes(file, ours);
            ASSERT_EQ(runTool({jpegtran, "-optimize", "-copy", "none", "-outfile", again, file}), 0);
            EXPECT_TRUE(withoutComments(ours) == readBytes(again)) << w << "x" << h << " " << name(s);
        }
    }
}

TEST_F(ReferenceTools, QualityScalesMatchJpegtranToo) {
    needs(jpegtran, "jpegtran");
    const cImage image = photoLike(176, 220);
    for (int quality : {1, 10, 30, 50, 90, 100}) {
        const std::string file = dir.file("q.jpg"), again = dir.file("q2.jpg");
        const std::vector<uint8_t> ours = encode(image, {2, 2, false}, quality);
        writeBytes(file, ours);
        ASSERT_EQ(runTool({jpegtran, "-optimize", "-copy", "none", "-outfile", again, file}), 0);
        EXPECT_TRUE(withoutComments(ours) == readBytes(again)) << "quality " << quality;
    }
}

TEST_F(ReferenceTools, ExtremeQualitiesAndNoiseDecodeStrictly) {
    // Noise at quality 100 gives the largest coefficients and differences there are; quality
    // 1 the longest runs of zeros.
    needs(djpeg, "djpeg");
    cImage noise;
    ASSERT_TRUE(noise.Create(37, 29, 24));
    uint32_t seed = 5;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, (seed >> 30) & 1 ? Rgb{255, 255, 255} : Rgb{0, 0, 0});
        }
    for (int quality : {1, 100}) {
        for (const Sampling& s : {Sampling{1, 1, false}, Sampling{2, 2, false}, Sampling{4, 4, false},
                                  Sampling{1, 1, true}}) {
            const std::string file = dir.file("n.jpg");
            writeBytes(file, encode(noise, s, quality));
            Pixmap decoded;
            ASSERT_TRUE(decode(file, decoded)) << "quality " << quality << " " << name(s);
            if (quality == 100 && (s.grey || s.h == 1)) {
                EXPECT_GT(psnr(decoded, noise), 30.0) << name(s);
            }
        }
    }
}

TEST_F(ReferenceTools, CjpegWithOurTablesGivesTheSameSizeAndQuality) {
    needs(cjpeg, "cjpeg");
    needs(djpeg, "djpeg");
    cJpeg settings;  // the program's settings: quality 75, 2 x 2
    const std::string tables = dir.file("tables.txt");
    {
        std::ofstream out(tables);
        for (int t = 0; t < 2; ++t) {
            for (int n = 0; n < 64; ++n)
                out << settings.quantTable(t).values[jpeg::kZigZag[n]] << ((n % 8 == 7) ? "\n" : " ");
            out << "\n";
        }
    }
    for (auto [w, h] : std::vector<std::pair<int, int>>{{128, 160}, {176, 220}, {640, 480}}) {
        const cImage image = photoLike(w, h, 3);
        const std::string ppm = dir.file("in.ppm"), theirs = dir.file("cjpeg.jpg"), ours = dir.file("ours.jpg");
        writePpm(image, ppm);
        // -quality 50 scales the given tables by 100 %, so they are used as they are.
        ASSERT_EQ(runTool({cjpeg, "-quality", "50", "-qtables", tables, "-dct", "float", "-optimize",
                           "-sample", "2x2", "-outfile", theirs, ppm}), 0);
        const std::vector<uint8_t> file = encode(image, {2, 2, false});
        writeBytes(ours, file);
        const auto reference = readBytes(theirs);
        // Same quantisation tables in both files.
        std::vector<std::vector<uint8_t>> dqtOurs, dqtTheirs;
        for (const Segment& s : parseSegments(file)) if (s.marker == 0xDB) dqtOurs.push_back(s.payload);
        for (const Segment& s : parseSegments(reference)) if (s.marker == 0xDB) dqtTheirs.push_back(s.payload);
        EXPECT_EQ(dqtOurs, dqtTheirs);
        // Sizes compared without our credit comment, which cjpeg does not write: within 1 % at
        // the wallpaper sizes, and never more than 1 % larger.
        const double size = static_cast<double>(withoutComments(file).size());
        if (w <= 176) {
            EXPECT_NEAR(size, static_cast<double>(reference.size()), 0.01 * reference.size()) << w << "x" << h;
        }
        EXPECT_LE(size, 1.01 * static_cast<double>(reference.size())) << w << "x" << h;
        Pixmap a, b;
        ASSERT_TRUE(decode(ours, a));
        ASSERT_TRUE(decode(theirs, b));
        EXPECT_NEAR(psnr(a, image), psnr(b, image), 0.1) << w << "x" << h;
    }
}

TEST_F(ReferenceTools, SharpFixtureComesBackTheRightWayRound) {
    needs(djpeg, "djpeg");
    struct Case { int scale; Sampling s; int quality; };
    const Case cases[] = {{1, {1, 1, false}, 100}, {1, {1, 1, false}, 90}, {8, {2, 2, false}, 75}, {4, {4, 1, false}, 75}};
    for (const Case& c : cases) {
        const cImage f = makeF(c.scale);
        const std::string file = dir.file("f.jpg");
        writeBytes(file, encode(f, c.s, c.quality));
        Pixmap decoded;
        ASSERT_TRUE(decode(file, decoded));
        for (int y = 0; y < f.Height(); ++y)
            for (int x = 0; x < f.Width(); ++x) {
                // Judge the middle of each fixture cell; chroma sampling may blur its edges.
                if (c.scale > 1 && (x % c.scale == 0 || y % c.scale == 0 || x % c.scale == c.scale - 1 ||
                                    y % c.scale == c.scale - 1))
                    continue;
                const Rgb p = decoded.at(x, y);
                const bool red = p.red > p.blue;
                EXPECT_EQ(red, fixtureFHasF(x / c.scale, y / c.scale))
                    << "pixel " << x << "," << y << " scale " << c.scale << " quality " << c.quality;
            }
        if (c.quality == 100) {
            EXPECT_GT(psnr(decoded, f), 40.0);
        }
    }
}

TEST_F(ReferenceTools, EncoderToolReadsBmpPngAndPpm) {
    needs(djpeg, "djpeg");
    const std::string tool = testsupport::binDir() + "/corvane-jpegenc";
    if (::access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "corvane-jpegenc is not built";
    const cImage image = photoLike(61, 47);
    QImage q(61, 47, QImage::Format_RGB888);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x) {
            const Rgb c = image.pixel(x, y);
            q.setPixel(x, y, qRgb(c.red, c.green, c.blue));
        }
    ASSERT_TRUE(q.save(QString::fromStdString(dir.file("in.bmp"))));
    ASSERT_TRUE(q.save(QString::fromStdString(dir.file("in.PNG")), "PNG"));
    writePpm(image, dir.file("in.ppm"));
    for (const std::string input : {"in.bmp", "in.PNG", "in.ppm"}) {
        const std::string out = dir.file(input + ".jpg");
        ASSERT_EQ(runTool({tool, dir.file(input), out}), 0) << input;
        Pixmap decoded;
        ASSERT_TRUE(decode(out, decoded)) << input;
        EXPECT_GT(psnr(decoded, image), 28.0) << input;
        // The program's settings: quality 75 tables and 2 x 2 sampling.
        const auto segments = parseSegments(readBytes(out));
        EXPECT_EQ(segments[3].payload[1], 8);
        EXPECT_EQ(segments[5].payload[7], 0x22);
    }
    // A given quality; an existing output is replaced.
    const std::string out = dir.file("in.ppm.jpg");
    ASSERT_EQ(runTool({tool, dir.file("in.ppm"), out, "100"}), 0);
    EXPECT_EQ(parseSegments(readBytes(out))[3].payload[1], 1);
    // Usage and input errors.
    EXPECT_EQ(runTool({tool, dir.file("in.ppm")}), 2);
    EXPECT_EQ(runTool({tool, dir.file("in.ppm"), out, "0"}), 2);
    EXPECT_EQ(runTool({tool, dir.file("in.ppm"), out, "75x"}), 2);
    EXPECT_EQ(runTool({tool, dir.file("in.gif"), out}), 2);
    // The output may not be the input, under any of its names.
    const std::vector<uint8_t> ppmBefore = readBytes(dir.file("in.ppm"));
    std::filesystem::create_symlink(dir.file("in.ppm"), dir.file("link.ppm"));
    EXPECT_EQ(runTool({tool, dir.file("in.ppm"), dir.file("in.ppm")}), 2);
    EXPECT_EQ(runTool({tool, dir.file("in.ppm"), dir.file("link.ppm")}), 2);
    EXPECT_EQ(runTool({tool, dir.file("link.ppm"), dir.path() + "/./in.ppm"}), 2);
    EXPECT_EQ(readBytes(dir.file("in.ppm")), ppmBefore);
    writeBytes(dir.file("broken.bmp"), {'B', 'M', 0, 1});
    EXPECT_EQ(runTool({tool, dir.file("broken.bmp"), dir.file("broken.jpg")}), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("broken.jpg")));
    // A file cut short - at its middle or by its last byte - is refused with the reason, and
    // nothing is written.
    for (const std::string input : {"in.bmp", "in.PNG", "in.ppm"}) {
        const std::vector<uint8_t> whole = readBytes(dir.file(input));
        for (const size_t keep : {whole.size() / 2, whole.size() - 1}) {
            const std::string cut = dir.file("cut-" + input), jpg = dir.file("cut.jpg"), err = dir.file("err.txt");
            writeBytes(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(keep)));
            EXPECT_EQ(runTool({tool, cut, jpg}, {}, err), 1) << input << " cut to " << keep;
            EXPECT_FALSE(std::filesystem::exists(jpg)) << input << " cut to " << keep;
            const std::vector<uint8_t> message = readBytes(err);
            const std::string text(message.begin(), message.end());
            EXPECT_NE(text.find("cannot read " + cut + ": "), std::string::npos) << text;
            EXPECT_NE(text.find("truncated"), std::string::npos) << text;
        }
    }
}
