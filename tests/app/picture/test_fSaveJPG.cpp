// Tests of the JPEG settings form and the file routines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "PictureTestSupport.h"
#include "picture/cImage.h"
#include "picture/cJpeg.h"
#include "picture/fSaveJPG.h"
#include "picture/mCommon.h"

using namespace picturetest;

namespace {

// The picture is shared, so a test can go on using it after the form has dropped its own hold on
// it.
std::shared_ptr<const cImage> wallpaper() {
    return std::make_shared<const cImage>(photoLike(128, 160));
}

}  // namespace

// Before Form_Load the caption carries no number; loading picks list item 3, sets quality 75 and
// creates the encoder, which already holds both settings without any further click.
TEST(fSaveJPGForm, DefaultsAfterLoading) {
    fSaveJPG form;
    EXPECT_EQ(form.qualityCaption(), "Quality:");
    form.Form_Load();
    EXPECT_EQ(form.subSampleIndex(), 3);
    EXPECT_STREQ(fSaveJPG::kSubSampleItems[3], "2:2  [Default]");
    EXPECT_FALSE(form.greyscale());
    EXPECT_TRUE(form.subSampleEnabled());
    EXPECT_EQ(form.quality(), 75);
    EXPECT_EQ(form.qualityCaption(), "Quality: 75");
    ASSERT_NE(form.encoder(), nullptr);
    EXPECT_EQ(form.encoder()->Quality(), 75);
    const auto& c = form.encoder()->components();
    ASSERT_EQ(c.size(), 3u);
    // Both factors are packed into one number, so 22 means H = 2 and V = 2, and 11 means 1 and 1.
    EXPECT_EQ(c[0].H * 10 + c[0].V, 22);
    EXPECT_EQ(c[1].H * 10 + c[1].V, 11);
    EXPECT_EQ(c[2].H * 10 + c[2].V, 11);
}

TEST(fSaveJPGForm, SubSampleItemsGiveTheirFactors) {
    fSaveJPG form;
    form.Form_Load();
    struct Case { int index; const char* text; int h, v; };
    // The list is not in counting order: going 1:1, 1:2, 1:3 and so on, index 10 would be 3:3, but
    // it is 4:1. The position therefore can't be worked out from the factors, and text and index
    // are checked together.
    const Case cases[] = {{0, "1:1  [Max Quality]", 1, 1}, {10, "4:1", 4, 1}, {15, "4:4  [Max Compress]", 4, 4},
                          {6, "2:3", 2, 3}, {13, "3:4", 3, 4}};
    for (const Case& c : cases) {
        EXPECT_STREQ(fSaveJPG::kSubSampleItems[c.index], c.text);
        form.selectSubSample(c.index);
        EXPECT_EQ(form.encoder()->components()[0].H, c.h) << c.text;
        EXPECT_EQ(form.encoder()->components()[0].V, c.v) << c.text;
        // Only the first component takes the chosen factors; the second stays at 1 whatever the
        // item.
        EXPECT_EQ(form.encoder()->components()[1].H, 1);
    }
}

TEST(fSaveJPGForm, GreyscaleDisablesTheSubSamplingAndBack) {
    fSaveJPG form;
    form.Form_Load();
    form.selectSubSample(10);
    form.setGreyscale(true);
    EXPECT_FALSE(form.subSampleEnabled());
    EXPECT_EQ(form.encoder()->components().size(), 1u);
    form.setGreyscale(false);
    EXPECT_TRUE(form.subSampleEnabled());
    ASSERT_EQ(form.encoder()->components().size(), 3u);
    EXPECT_EQ(form.encoder()->components()[0].H, 4);  // item 10 applied again
    // The value is limited before it is stored, so the form, its caption and the encoder all end
    // up with 100, not 130.
    form.setQuality(130);
    EXPECT_EQ(form.quality(), 100);
    EXPECT_EQ(form.qualityCaption(), "Quality: 100");
    EXPECT_EQ(form.encoder()->Quality(), 100);
}

// Cancel is a normal end of the dialog: it drops the picture and the encoder and calls hideEditor
// once, just as a successful save does, but leaves the disk alone.
TEST(fSaveJPGForm, CancelWritesNothingButFinishes) {
    TempDir dir;
    fSaveJPG form;
    int hides = 0;
    form.hideEditor = [&hides] { ++hides; };
    form.SaveImage(wallpaper(), dir.file("morv_jpeg.jpg"));
    form.Form_Load();
    EXPECT_EQ(form.cmdFinish_Click(0), fSaveJPG::FinishResult::Cancelled);
    EXPECT_FALSE(FileExists(dir.file("morv_jpeg.jpg")));
    EXPECT_FALSE(form.holdsImage());
    EXPECT_EQ(form.encoder(), nullptr);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(form.visible());
}

TEST(fSaveJPGForm, OkReplacesAnExistingReadOnlyFile) {
    TempDir dir;
    const std::string target = dir.file("morv_jpeg.jpg");
    // Three bytes that are no JPEG, so the comparison below passes only if the whole content was
    // replaced. The file is made read-only next; on Linux that does not stop its removal, which
    // depends on the folder's permissions.
    writeBytes(target, {1, 2, 3});
    ::chmod(target.c_str(), 0444);
    fSaveJPG form;
    int hides = 0;
    form.hideEditor = [&hides] { ++hides; };
    auto image = wallpaper();
    form.SaveImage(image, target);
    form.Form_Load();
    ASSERT_EQ(form.cmdFinish_Click(1), fSaveJPG::FinishResult::Saved) << form.lastError();
    const auto file = readBytes(target);
    ASSERT_GT(file.size(), 1000u);
    // Exactly what the encoder at the program's settings makes of the picture.
    cJpeg reference;
    std::vector<uint8_t> expected;
    // The reference encoder keeps the settings it was constructed with, so equal bytes also show
    // that Form_Load changes nothing about them.
    ASSERT_EQ(reference.SampleHDC(image->hDC(), 128, 160), 0);
    ASSERT_EQ(reference.Encode(expected), 0);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(form.holdsImage());
}

// Each block fails one step later than the one before: no encoder, sampling, writing, deleting.
// The old file survives the first two because it is not touched until the new picture has been
// sampled.
TEST(fSaveJPGForm, FailuresAreReportedAndKeepTheOldFile) {
    TempDir dir;
    const std::string target = dir.file("morv_jpeg.jpg");
    writeBytes(target, {9, 9});
    {
        fSaveJPG form;  // never loaded: no encoder
        form.SaveImage(wallpaper(), target);
        EXPECT_EQ(form.cmdFinish_Click(1), fSaveJPG::FinishResult::NotReady);
    }
    {
        fSaveJPG form;  // an empty picture cannot be sampled
        int hides = 0;
        form.hideEditor = [&hides] { ++hides; };
        form.SaveImage(std::make_shared<const cImage>(), target);
        form.Form_Load();
        EXPECT_EQ(form.cmdFinish_Click(1), fSaveJPG::FinishResult::SampleFailed);
        EXPECT_FALSE(form.lastError().empty());
        // After a failure the editor stays open, unlike after Cancel or a successful save.
        EXPECT_EQ(hides, 0);
    }
    EXPECT_EQ(readBytes(target), (std::vector<uint8_t>{9, 9}));
    {
        fSaveJPG form;  // the target folder does not exist
        form.SaveImage(wallpaper(), dir.file("gone/morv_jpeg.jpg"));
        form.Form_Load();
        // There is no old file to delete here, so the missing folder first shows up on writing.
        EXPECT_EQ(form.cmdFinish_Click(1), fSaveJPG::FinishResult::SaveFailed);
        EXPECT_NE(form.lastError().find("gone"), std::string::npos);
    }
    // Root passes permission checks, so the deletion would succeed and the case is left out. For
    // other users, removing a file needs write permission on its folder, which mode 0555 takes
    // away.
    if (::geteuid() != 0) {  // a folder without write permission keeps its file
        std::filesystem::create_directory(dir.file("locked"));
        const std::string locked = dir.file("locked/morv_jpeg.jpg");
        writeBytes(locked, {7});
        ::chmod(dir.file("locked").c_str(), 0555);
        fSaveJPG form;
        form.SaveImage(wallpaper(), locked);
        form.Form_Load();
        EXPECT_EQ(form.cmdFinish_Click(1), fSaveJPG::FinishResult::DeleteFailed);
        EXPECT_EQ(readBytes(locked), (std::vector<uint8_t>{7}));
        ::chmod(dir.file("locked").c_str(), 0755);
    }
}

TEST(FileRoutines, FileExistsAndKillFile) {
    TempDir dir;
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(dir.file("none")));
    EXPECT_FALSE(FileExists(dir.path()));  // a folder is not a file
    writeBytes(dir.file("Photo.JPG"), {1});
    EXPECT_TRUE(FileExists(dir.file("Photo.JPG")));
    EXPECT_FALSE(FileExists(dir.file("photo.jpg")));  // names keep their case
    writeBytes(dir.file(".hidden"), {1});
    EXPECT_TRUE(FileExists(dir.file(".hidden")));
    ::symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str());
    // The link points nowhere, so a check that follows links would answer false here.
    EXPECT_TRUE(FileExists(dir.file("dangling")));  // the name is taken

    // True means that no file stands in the way, not that something was deleted; the folder below
    // gives true as well.
    EXPECT_TRUE(KillFile(dir.file("none")));  // nothing to do
    EXPECT_TRUE(KillFile(dir.file("Photo.JPG")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("Photo.JPG")));
    EXPECT_TRUE(KillFile(dir.file("dangling")));
    // is_symlink looks at the link itself; exists would follow it and be false even with the link
    // still there.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("dangling")));
    EXPECT_TRUE(KillFile(dir.path()));  // a folder is left alone
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(FileRoutines, ExtensionIsTheRealEndOfTheName) {
    struct Case { const char* path; const char* extension; };
    // The extension follows the last dot of the last path part, and a dot that opens the name does
    // not count: "/a/.b.png" gives "png", while ".hidden" and "dir.d/name" give nothing. Case is
    // kept, hence LowerAscii for comparing.
    const Case cases[] = {{"x.jpeg", "jpeg"}, {"/pics/a.JPG", "JPG"}, {"a.b.bmp", "bmp"}, {"noext", ""},
                          {"dir.d/name", ""}, {"trailing.", ""}, {".hidden", ""}, {"/a/.b.png", "png"},
                          {"", ""}, {"wall.gif.bmp", "bmp"}};
    for (const Case& c : cases) EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(LowerAscii("Photo.JPEG"), "photo.jpeg");
}
