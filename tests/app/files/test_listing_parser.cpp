// The folder listing of List.temp, the filler rows, the name checks and the file paths.
#include "files/DirListing.h"
#include "files/FileNames.h"
#include "shell/AppState.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;

namespace {

// Passed to the parsers as the middle field and expected back in the rows that file() builds, so a
// parser that drops its argument fails the comparisons.
const QString kUsed = QStringLiteral("Used");

// Fills the row by position: name, used text, size. All three are strings, so a swapped order
// would still compile.
FileListRow file(const QString& name, const QString& size) { return {name, kUsed, size}; }

// A row of nullopt means the line must give no row at all, which differs from a row whose name is
// empty.
struct LineCase {
    const char* what;
    QString line;
    std::optional<FileListRow> row;
};

TEST(ListingLine, TypesFieldsAndCommas) {
    // The name runs from the first comma to the last, so "0,a,b,c.jpg,12" gives "a,b,c.jpg" and
    // "12". Blanks around the size are trimmed, but a blank before the type makes the line no
    // file.
    const LineCase cases[] = {
        {"a file", "0,sun.jpg,2276", file("sun.jpg", "2276")},
        {"a Chinese name", QStringLiteral("0,福.jpg,1970"), file(QStringLiteral("福.jpg"), "1970")},
        {"a folder", "1,sub,0", std::nullopt},
        {"a type that is only almost 0", " 0,a,1", std::nullopt},
        {"too few fields", "0,nosize", std::nullopt},
        {"only a type", "0", std::nullopt},
        {"a name with commas", "0,a,b,c.jpg,12", file("a,b,c.jpg", "12")},
        {"an empty name stays a row (refused later)", "0,,5", file("", "5")},
        {"a size with blanks", "0,x.mid, 68 ", file("x.mid", "68")},
    };
    for (const LineCase& c : cases) EXPECT_EQ(parseListingLine(c.line, kUsed), c.row) << c.what;
}

TEST(ListingText, SkipsHeaderBlankLinesAndStopsAtOk) {
    // Only b.jpg and a.jpg survive: the header, the blank line, the folder and the line without a
    // size give no row, and "OK" ends the reading even with blanks around it, before after.jpg.
    const QString text = QStringLiteral("*LIST: /app3/picture\r\n0,b.jpg,10\r\n\r\n1,dir,0\r\n0,bad\r\n"
                                        "0,a.jpg,20\r\n  OK \r\n0,after.jpg,1\r\n");
    // Rows keep the order of the text; sorting is a separate step.
    const std::vector<FileListRow> expected{file("b.jpg", "10"), file("a.jpg", "20")};
    EXPECT_EQ(parseDirListing(text, kUsed), expected);
    // A file on the first line is the header's place and never a row; no "OK" reads to the end.
    EXPECT_EQ(parseDirListing("0,x,1\n0,y,2", kUsed), std::vector<FileListRow>{file("y", "2")});
    EXPECT_TRUE(parseDirListing("", kUsed).empty());
}

TEST(ListingFill, FillersUpToFortyOnePerListing) {
    struct Case { int files; size_t rows; };
    // Three files get 38 fillers, while 41 or more get none and no file is cut off.
    for (Case c : {Case{0, 41}, Case{3, 41}, Case{41, 41}, Case{50, 50}}) {
        std::vector<FileListRow> files;
        for (int i = 0; i < c.files; ++i) files.push_back(file(QString("f%1").arg(i), "1"));
        std::vector<FileListRow> list;
        appendListing(list, files);
        EXPECT_EQ(list.size(), c.rows) << c.files;
        // The cast comes before the subtraction to keep the expected filler count signed, like the
        // result of count_if.
        EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& r) { return r.isFiller(); }),
                  static_cast<long>(c.rows) - c.files);
    }
}

TEST(ListingFill, RingtonesTwoListingsSortTogetherFillersLast) {
    std::vector<FileListRow> list;
    // Each call pads its own listing to 41 rows, whatever the list already holds: 3 files and 38
    // fillers, then 2 files and 39 fillers, 82 in all.
    appendListing(list, {file("b.mid", "1"), file("d.mid", "2"), file("a.mid", "3")});
    appendListing(list, {file("c.mp3", "4"), file("e.mp3", "5")});
    sortByNameDescending(list);
    // Must stop the test on failure, because the loops below index into the list.
    ASSERT_EQ(list.size(), 82u);
    QStringList names;
    for (int i = 0; i < 5; ++i) names << list[i].name;
    EXPECT_EQ(names.join(" "), QString("e.mp3 d.mid c.mp3 b.mid a.mid"));
    for (size_t i = 5; i < list.size(); ++i) EXPECT_TRUE(list[i].isFiller());
}

// The one check of a handset name, as the program applies it to names from the handset's
// listing and from the PC: what would change the command or leave the folder is refused.
TEST(FileNameCheck, OnlyNamesThatMayGoIntoACommand) {
    struct Case { QString name; bool plain; };
    // Only the exact names "." and ".." are refused for their dots; ".hidden" and "..." pass.
    // Commas pass too, as the listing parser keeps them in names.
    const Case cases[] = {
        {"sun.jpg", true},          {QStringLiteral("生日.jpg"), true}, {".hidden", true},
        {"a,b.jpg", true},          {"a b.jpg", true},                 {"...", true},
        {"", false},                {".", false},                      {"..", false},
        {"../x", false},            {"a/b", false},                    {"a\\b", false},
        {"/abs", false},            {QString("a\nb"), false},          {QString("a\rb"), false},
        {QString("tab\t"), false},  {QString(QChar(0x7f)), false},     {QString("x") + QChar(0x85), false},
        {QString("x") + QChar(0x9f), false}, {QString("a") + QChar(0) + "b", false},
        {"ring;+CFUN=0.mid", false}, {"a\"b.mid", false},              {"a?.mid", false},
        {"*.mid", false},           {QStringLiteral("Señor.mp3"), false}, {QStringLiteral("😀.jpg"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name.toStdString();
}

TEST(FilePaths, FoldersByPageAndExtension) {
    const QString root = "/app3/";
    struct Case { int page; QString name; QString path; };
    // The extension is compared in exact case: "ring.mp3" goes to the mp3 folder, "ring.MP3" to
    // melody. A page without a file folder gives an empty path.
    const Case cases[] = {
        {PagePictures, "a.jpg", "/app3/picture/a.jpg"},
        {PagePhotos, "p.jpg", "/app3/photo/p.jpg"},
        {PageRingtones, "ring.mp3", "/app3/mp3/ring.mp3"},
        {PageRingtones, "ring.MP3", "/app3/melody/ring.MP3"},
        {PageRingtones, "ring.mid", "/app3/melody/ring.mid"},
        {PagePhonebook, "x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(handsetFilePath(root, c.page, c.name), c.path) << c.name.toStdString();
    EXPECT_EQ(listFolder(root, 1), "/app3/picture");
    // The ringtone page has two folders; this call gives only melody, and mp3Folder gives the
    // other.
    EXPECT_EQ(listFolder(root, 2), "/app3/melody");
    EXPECT_EQ(listFolder(root, 3), "/app3/photo");
    EXPECT_EQ(listFolder(root, 4), "");
    EXPECT_EQ(mp3Folder(root), "/app3/mp3");
    EXPECT_EQ(pcFilePath("/home/U/Pics", "A.jpg"), "/home/U/Pics/A.jpg");
    // A folder that already ends in a slash gets no second one.
    EXPECT_EQ(pcFilePath("/", "A.jpg"), "/A.jpg");
}

TEST(FetchProgress, MaximumBySize) {
    struct Case { QString size; bool firstPhoto; int max; };
    // The results fit whole steps of 5000 bytes, 12345 giving 2. Where that would be zero, as for
    // 4000 or text that is no number, the maximum is 3 for a first photo and 1 otherwise, so it is
    // never zero here.
    const Case cases[] = {{"5000", false, 1}, {"5001", false, 1}, {"12345", false, 2}, {"12000", false, 2},
                          {"4000", true, 3},  {"10000", true, 2}, {"", false, 1},      {"junk", true, 3}};
    for (const Case& c : cases) EXPECT_EQ(fetchProgressMax(c.size, c.firstPhoto), c.max) << c.size.toStdString();
}

}  // namespace
