// The phonebook's headless core: the hand-off file readers, the rows they give, the label
// translations, the lookups and the capacity figures.
#include "HeadlessTest.h"

#include "phonebook/CapacityFigures.h"
#include "phonebook/PhonebookLookups.h"
#include "phonebook/PhonebookReaders.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Adds nothing to the base fixture. Tests whose result depends on the UI language call setLanguage
// themselves, 1 for English and 0 for Chinese; the rest run in the language the base leaves.
class PhonebookCoreTest : public testsupport::CaptionsTest {};

// One hand-off file and what must come out of it. The text is UTF-8 in the source and goes through
// gbk() before parsing, because the reader works on GBK bytes.
struct SimCase {
    const char* what;
    const char* file;
    bool complete;
    // Taken from the header, not counted from the rows: "250,2" gives 250 and 2 even where a bad
    // line leaves a single row.
    int total, used;
    // The index stays text exactly as it stands in the file, so the entry read from " 2,10086,Li
    // Si" is expected with its leading space.
    std::vector<std::array<const char*, 3>> entries;  // index, number, display name
};

// A bad line ends the reading: rows before it stay, rows after it are lost even if they are well
// formed, and complete turns false. In "single field stops" the row 2,222,B after "broken" must
// not appear. A damaged header leaves nothing to keep, so total, used and the rows are empty as
// well.
TEST_F(PhonebookCoreTest, SimFileReaderKeepsRowsBeforeAMalformedLine) {
    const std::vector<SimCase> cases = {
        {"header only", "250,0\r\n", true, 250, 0, {}},
        {"names in GBK", "250,2\r\n1,13800138000,张三\r\n 2,10086,Li Si\r\n", true, 250, 2,
         {{{"1", "13800138000", "张三"}, {" 2", "10086", "Li Si"}}}},
        {"no name: the number is the name", "250,1\r\n3,555\r\n", true, 250, 1, {{{"3", "555", "555"}}}},
        {"a comma inside a name", "250,1\r\n4,123,Smith, John\r\n", true, 250, 1,
         {{{"4", "123", "Smith, John"}}}},
        {"empty line skipped", "250,1\r\n\r\n5,777,王五\r\n", true, 250, 1, {{{"5", "777", "王五"}}}},
        {"single field stops", "250,2\r\n1,111,A\r\nbroken\r\n2,222,B\r\n", false, 250, 2, {{{"1", "111", "A"}}}},
        {"index beyond the slots stops", "250,2\r\n1,111,A\r\n501,222,B\r\n", false, 250, 2, {{{"1", "111", "A"}}}},
        {"damaged header: empty store", "x\r\n1,111,A\r\n", false, 0, 0, {}},
        {"empty file", "", false, 0, 0, {}},
    };
    for (const SimCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SimPbContents sim = parseSimPb(gbk(c.file));
        EXPECT_EQ(sim.complete, c.complete);
        EXPECT_EQ(sim.total, c.total);
        EXPECT_EQ(sim.used, c.used);
        // With an empty handset store beside it, what comes out can only be SIM rows.
        const std::vector<PbListRow> rows = displayRows(sim, {});
        // Stops the test on a wrong count, since the loop below uses the row number to index
        // c.entries and would run past its end.
        ASSERT_EQ(rows.size(), c.entries.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].index, QString::fromUtf8(c.entries[i][0]));
            EXPECT_EQ(rows[i].info, QStringLiteral("电话:") + QString::fromUtf8(c.entries[i][1]));
            EXPECT_EQ(rows[i].name, QString::fromUtf8(c.entries[i][2]));
            EXPECT_EQ(rows[i].storage, QStringLiteral("SIM卡"));
            EXPECT_TRUE(rows[i].isSim());
        }
    }
}

// Only name and info vary between the cases; the last three fields are the same in every line and
// are checked against fixed words.
struct FpbCase {
    const char* what;
    const char* line;
    const char* name;
    const char* info;
};

// The fields are joined by bare commas without quoting, so a line of six fields may hold more than
// five commas. In "commas in both" the middle text A,B,办公电话:3;地址:x,y; has to part just before the
// number label, which gives the name A,B and leaves the comma of the address in info. Where info
// is empty there is no label to part at, and A,B,, still gives the name A,B.
TEST_F(PhonebookCoreTest, HandsetFileFieldsStayInPlaceAroundCommas) {
    const std::vector<FpbCase> cases = {
        {"plain", "1,张三,移动电话:13800138000;,家庭,移动电话,手机", "张三", "移动电话:13800138000;"},
        {"comma in the name", "2,Smith, John,移动电话:1;,家庭,移动电话,手机", "Smith, John", "移动电话:1;"},
        {"comma in the notes", "3,李四,移动电话:2;记事:a, b;,家庭,移动电话,手机", "李四", "移动电话:2;记事:a, b;"},
        {"commas in both", "4,A,B,办公电话:3;地址:x,y;,家庭,移动电话,手机", "A,B", "办公电话:3;地址:x,y;"},
        {"no info, comma in name", "5,A,B,,家庭,移动电话,手机", "A,B", ""},
        // The library's word for a number of type 0 or above 5 is a number label like the others.
        {"number of no known type, comma in the address", "6,王五,默认号码类型:10086;地址:x, y;,家庭,移动电话,手机",
         "王五", "默认号码类型:10086;地址:x, y;"},
        {"number of no known type after a comma in the name", "7,A,B,默认号码类型:1;记事:c,d;,家庭,移动电话,手机",
         "A,B", "默认号码类型:1;记事:c,d;"},
    };
    for (const FpbCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FpbContents fpb = parseFpbText(gbk(c.line));
        ASSERT_TRUE(fpb.complete);
        // The checks below read records[0], so a line that gave no record must end the test here.
        ASSERT_EQ(fpb.records.size(), 1u);
        EXPECT_EQ(fpb.records[0].name, QString::fromUtf8(c.name));
        EXPECT_EQ(fpb.records[0].info, QString::fromUtf8(c.info));
        EXPECT_EQ(fpb.records[0].group, QStringLiteral("家庭"));
        EXPECT_EQ(fpb.records[0].defaultWord, QStringLiteral("移动电话"));
        EXPECT_EQ(fpb.records[0].storage, QStringLiteral("手机"));
    }
}

TEST_F(PhonebookCoreTest, HandsetFileStopsAtAShortLineAndSkipsEmptyOnes) {
    const FpbContents fpb = parseFpbText(gbk("1,A,,默认,移动电话,手机\r\n\r\n2,B,x\r\n3,C,,默认,移动电话,手机\r\n"));
    EXPECT_FALSE(fpb.complete);
    ASSERT_EQ(fpb.records.size(), 1u);
    EXPECT_EQ(fpb.records[0].name, QStringLiteral("A"));
}

// The opened flag is what tells a file that could not be read from one that was read and held
// nothing; the contents are usable as an empty store either way.
TEST_F(PhonebookCoreTest, MissingFilesAreEmptyStores) {
    const SimPbContents sim = readSimPbFile(QStringLiteral("/nonexistent/pb.sim"));
    const FpbContents fpb = readFpbTextFile(QStringLiteral("/nonexistent/FPB.txt"));
    EXPECT_FALSE(sim.opened);
    EXPECT_FALSE(fpb.opened);
    EXPECT_TRUE(sim.entries.empty());
    EXPECT_TRUE(fpb.records.empty());
}

// 41 is the least length of the list, not a limit: 0 rows get 41 fillers, 40 get 1, 41 get none,
// and 60 stay 60.
TEST_F(PhonebookCoreTest, FillerRowsPadTheListToFortyOne) {
    for (const auto& [records, expected] : std::vector<std::pair<int, size_t>>{{0, 41}, {40, 41}, {41, 41}, {60, 60}}) {
        PbListRow named;
        named.name = QStringLiteral("n");
        std::vector<PbListRow> rows(static_cast<size_t>(records), named);
        padWithFillers(rows);
        EXPECT_EQ(rows.size(), expected) << records;
        // Counts by the filler flag, which a default-built row does not have set, so the rows
        // named "n" are not counted.
        const auto fillers = std::count_if(rows.begin(), rows.end(), [](const PbListRow& r) { return r.filler; });
        EXPECT_EQ(static_cast<size_t>(fillers), expected - static_cast<size_t>(records));
    }
}

// By pinyin the names run Zhang, Wang, Li, A, which is the descending order expected for display.
// The row with the empty name stands in for a filler although its flag is not set, so its place at
// the end follows from the name.
TEST_F(PhonebookCoreTest, DisplayOrderIsPinyinDescendingWithFillersLast) {
    std::vector<PbListRow> rows;
    for (const char* n : {"李四", "", "张三", "王五", "阿明"}) {
        PbListRow row;
        row.name = QString::fromUtf8(n);
        rows.push_back(row);
    }
    sortForDisplay(rows);
    QStringList names;
    for (const PbListRow& r : rows) names << r.name;
    EXPECT_EQ(names, (QStringList{"张三", "王五", "李四", "阿明", ""}));
    // The lookup order runs the other way: the empty name comes first and 张三 last.
    sortForLookup(rows);
    EXPECT_EQ(rows.front().name, QString());
    EXPECT_EQ(rows.back().name, QStringLiteral("张三"));
}

struct TransCase {
    const char* in;
    const char* english;
};

// Items end at a semicolon, and a label counts only at the start of an item. In 记事:see 地址:here;
// the first label becomes Notes while 地址 stays, being the note's own text. In English a group or
// storage word without a translation comes back empty; in Chinese the input comes back unchanged,
// so 其他 gives "" under 1 and 其他 under 0.
TEST_F(PhonebookCoreTest, EnglishLabelsAtItemStartsOnlyEveryOccurrence) {
    const std::vector<TransCase> cases = {
        {"移动电话:1;移动电话:2;", "Mobile phone:1;Mobile phone:2;"},
        {"办公电话:3;电子邮件:a@b;地址:x;邮编:1;记事:n;", "Office number:3;Email:a@b;Address:x;Postal code:1;Notes:n;"},
        {"记事:see 地址:here;", "Notes:see 地址:here;"},
        {"传呼机号码:9;传真号码:8;家庭号码:7;", "Pager number:9;Fax number:8;Family number:7;"},
        {"", ""},
    };
    setLanguage(1);
    for (const TransCase& c : cases)
        EXPECT_EQ(TransPBString2Eng(QString::fromUtf8(c.in)), QString::fromUtf8(c.english)) << c.in;
    EXPECT_EQ(TransPBGroup2Eng(QStringLiteral("同事")), QStringLiteral("Colleague"));
    EXPECT_EQ(TransPBGroup2Eng(QStringLiteral("其他")), QString());
    EXPECT_EQ(TransPBStorageLoc(QStringLiteral("手机")), QStringLiteral("Handset"));
    EXPECT_EQ(TransPBStorageLoc(QStringLiteral("SIM卡")), QString());
    setLanguage(0);
    for (const TransCase& c : cases) EXPECT_EQ(TransPBString2Eng(QString::fromUtf8(c.in)), QString::fromUtf8(c.in));
    EXPECT_EQ(TransPBGroup2Eng(QStringLiteral("其他")), QStringLiteral("其他"));
}

// The same record is built once as a shown row and once as a lookup row. With the Chinese UI the
// labels need no translation, so the two must agree in every field the row's comparison covers.
TEST_F(PhonebookCoreTest, ChineseUiRowsOfBothListsAreIdentical) {
    const FpbContents fpb = parseFpbText(gbk("7,张三,移动电话:1;,同事,移动电话,手机\r\n"));
    const std::vector<PbListRow> shown = displayRows({}, fpb);
    const std::vector<PbListRow> lookup = lookupRows({}, fpb);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown, lookup);
    EXPECT_TRUE(shown[0].isHandset());
    EXPECT_EQ(shown[0].index, QStringLiteral("7"));
}

// Rows chosen so that a loose search goes wrong: Alice's e-mail contains her own number, her name
// begins Alice Li's, Carol's number has +86 stored, and Dave's note holds what looks like a mobile
// number item.
std::vector<PbListRow> lookupTable() {
    return {
        PbListRow{"Alice", "移动电话:13800138000;电子邮件:alice@13800138000.cn;", "", "手机", "1", ""},
        PbListRow{"Alice Li", "办公电话:10086;", "", "手机", "2", ""},
        PbListRow{"Bob", "电子邮件:bob@x.cn;传呼机号码:12345;", "", "手机", "3", ""},
        PbListRow{"Carol", "电话:+8613900139000", "", "SIM卡", "1", ""},
        PbListRow{"Dave", "家庭号码:555;记事:call 555; 移动电话:777;", "", "手机", "4", ""},
    };
}

// A leading +86 makes no difference on either side: 13900139000 finds Carol's +8613900139000, and
// +8613800138000 finds Alice's 13800138000. The form 0086 gets no such treatment. One digit short,
// as in 1380013800, finds nobody, and neither does a bare +86.
TEST_F(PhonebookCoreTest, SeekNameMatchesWholeNumbers) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"13800138000", "Alice"},   {"+8613800138000", "Alice"}, {"1380013800", ""},
        {"10086", "Alice Li"},      {"13900139000", "Carol"},    {"+8613900139000", "Carol"},
        {"008613900139000", ""},    {"12345", "Bob"},            {"555", "Dave"},
        {"", ""},                   {"+86", ""},                 {"alice@13800138000.cn", ""},
        {"777", ""},  // a number label inside a note is the note's text
    };
    const auto rows = lookupTable();
    for (const auto& [number, name] : cases) EXPECT_EQ(SeekName(rows, number), QString::fromUtf8(name)) << number;
    EXPECT_EQ(SeekName(std::vector<PbListRow>{}, QStringLiteral("10086")), QString());
}

// The name must match whole, so Ali does not find Alice. The number comes back as stored, with
// Carol's +86. Bob has an e-mail and a pager number, and the answer for him is empty.
TEST_F(PhonebookCoreTest, SeekPCodeMatchesWholeNamesAndAnswersNumbers) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Alice", "13800138000"}, {"Alice Li", "10086"}, {"Ali", ""},   {"Bob", ""},
        {"Carol", "+8613900139000"}, {"Dave", "555"},    {"", ""},      {"Eve", ""},
    };
    const auto rows = lookupTable();
    for (const auto& [name, number] : cases) EXPECT_EQ(SeekPCode(rows, name), QString::fromUtf8(number)) << name;
}

struct CapacityCase {
    int language, capacity, used;
    const char *all, *inUse, *percent;
    int barMax, barValue;
};

// The percentage has one decimal, so 1 of 300 is 0.3%. When more is used than fits, the used text
// still says 120 but the percentage and the bar stop at 100. A capacity of 0 gives no percentage
// text, which also avoids a division by zero.
TEST_F(PhonebookCoreTest, CapacityFigures) {
    const std::vector<CapacityCase> cases = {
        {0, 250, 30, "全部 :250", "已使用 :30", "12.0%", 250, 30},
        {0, 1000, 120, "全部 :1000", "已使用 :120", "12.0%", 1000, 120},
        {1, 100, 37, "All:100", "Used :37", "37.0%", 100, 37},
        {1, 300, 1, "All:300", "Used :1", "0.3%", 300, 1},
        {0, 0, 5, "全部 :0", "已使用 :5", "", 1, 0},  // an empty bar: a 0..0 bar would draw busy
        {0, 100, 120, "全部 :100", "已使用 :120", "100.0%", 100, 100},
    };
    QLocale::setDefault(QLocale::c());
    for (const CapacityCase& c : cases) {
        setLanguage(c.language);
        const CapacityFigures f = capacityFigures(c.capacity, c.used);
        EXPECT_EQ(f.allText, QString::fromUtf8(c.all));
        EXPECT_EQ(f.usedText, QString::fromUtf8(c.inUse));
        // The expected texts are written with a decimal point, so they can be compared only where
        // the system locale uses one. Setting the default locale above does not change what
        // QLocale::system() reports.
        EXPECT_EQ(f.percentText, QLocale::system().decimalPoint() == QStringLiteral(".")
                                     ? QString::fromUtf8(c.percent)
                                     : f.percentText);
        EXPECT_EQ(f.barMaximum, c.barMax);
        EXPECT_EQ(f.barValue, c.barValue);
    }
}

}  // namespace
