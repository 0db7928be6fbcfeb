// corvane-jpegenc - encodes a picture file with the program's JPEG encoder (a test tool).
//
//   corvane-jpegenc INPUT OUTPUT [QUALITY]
//
// INPUT is a BMP, PNG or PPM file. OUTPUT is written the way the picture download writes
// its JPEG (the settings form at its defaults: colour, "2:2  [Default]", quality 75), or at
// QUALITY (1..100) when given; an existing OUTPUT is replaced, unless it is INPUT itself.
// Exit status 0 on success, 1 when the picture cannot be read or encoded (a damaged or
// truncated file among them), 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "picture/StdPictureQt.h"
#include "picture/cImage.h"
#include "picture/fSaveJPG.h"
#include "picture/mCommon.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: corvane-jpegenc INPUT OUTPUT [QUALITY]\n"
                         "  INPUT: a BMP, PNG or PPM picture; QUALITY: 1 to 100 (default 75)\n");
    return 2;
}

bool parseQuality(const char* text, int& quality) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100) return false;
    quality = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return usage();
    const std::string input = argv[1], output = argv[2];
    int quality = fSaveJPG::kDefaultQuality;
    if (argc == 4 && !parseQuality(argv[3], quality)) return usage();

    const std::string kind = LowerAscii(FileExtension(input));
    if (kind != "bmp" && kind != "png" && kind != "ppm") {
        std::fprintf(stderr, "corvane-jpegenc: %s: expected a .bmp, .png or .ppm file\n", input.c_str());
        return 2;
    }
    // The output is deleted before it is written: never let that be the picture itself.
    std::error_code ec;
    if (std::filesystem::equivalent(input, output, ec)) {
        std::fprintf(stderr, "corvane-jpegenc: %s: OUTPUT names the input picture; give another name\n",
                     output.c_str());
        return 2;
    }
    StdPicture picture;
    std::string error;
    if (!loadStdPicture(input, picture, &error)) {
        std::fprintf(stderr, "corvane-jpegenc: cannot read %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    auto image = std::make_shared<cImage>();
    int16_t bits = 0;
    if (!image->CopyStdPicture(picture, bits)) {
        std::fprintf(stderr, "corvane-jpegenc: %s: unsupported picture\n", input.c_str());
        return 1;
    }
    fSaveJPG form;
    form.SaveImage(image, output);
    form.Form_Load();
    form.setQuality(quality);
    if (form.cmdFinish_Click(1) != fSaveJPG::FinishResult::Saved) {
        std::fprintf(stderr, "corvane-jpegenc: %s\n", form.lastError().c_str());
        return 1;
    }
    return 0;
}
