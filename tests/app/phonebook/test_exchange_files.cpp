// The phonebook CSV file and the message files: what the writer puts in them, what the reader
// takes back, and that a file either is written whole or not at all.
#include "HeadlessTest.h"

#include "phonebook/ExchangeFiles.h"
#include "phonebook/RecordWrite.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

class ExchangeFilesTest : public testsupport::CaptionsTest {
protected:
    static QString u(const char* utf8) { return QString::fromUtf8(utf8); }
    static PbListRow handset(const char* name, const char* info, const char* group) {
        return PbListRow{u(name), u(info), u(group), captions().CapHandset, u("7"), u(""), false};
    }
    static PbListRow sim(const char* name, const char* number) {
        return PbListRow{u(name), captions().CapPhone + u(":") + u(number), u(""), simStorageWord(), u("3"), u(""), false};
    }
};

TEST_F(ExchangeFilesTest, CsvLinesOfHandsetAndSimRows) {
    struct Case {
        const char* what;
        PbListRow row;
        const char* line;  // empty: the row gives no line
    };
    const std::vector<Case> cases = {
        {"handset contact, mobile and e-mail, friend group",
         handset("张三", "移动电话:13800138000;电子邮件:zs@example.com;", "朋友"),
         "张三,>13800138000,,,,,zs@example.com,,,,,, 2,1"},
        {"SIM contact", sim("李四", "10086"), "李四,>10086,,,,,,,,,,,,0"},
        {"an imported SIM row: the number ends at its item's semicolon",
         PbListRow{u("王"), u("移动电话:10010;"), u(""), simStorageWord(), u(""), u(""), false}, "王,>10010,,,,,,,,,,,,0"},
        {"every item, QQ included, in field order",
         handset("W", "邮编:100000;地址:Road 1;传呼机号码:5;传真号码:4;家庭号码:3;办公电话:2;移动电话:1;"
                      "QQ号码:123;QQ呢称:nick;电子邮件:e;记事:note;", "私人"),
         "W,>1,>2,>3,>4,>5,e,note,Road 1,100000,nick,123, 5,1"},
        {"a comma in a note and a name is quoted", handset("Li, Lei", "记事:a, b;", "同事"),
         "\"Li, Lei\",,,,,,,\"a, b\",,,,, 3,1"},
        {"a quote is doubled inside quotes", handset("X", "记事:5\" screen;", "默认"),
         "X,,,,,,,\"5\"\" screen\",,,,, 0,1"},
        {"a line break in a note is quoted", handset("Y", "记事:one\r\ntwo;", "家庭"),
         "Y,,,,,,,\"one\r\ntwo\",,,,, 1,1"},
        {"a label inside another item's value is not an item",
         handset("Z", "移动电话:555;记事:call 移动电话 first;", "社会"), "Z,>555,,,,,,call 移动电话 first,,,,, 4,1"},
        {"the note is the rest of the info, item labels in it included",
         handset("N", "移动电话:1;记事:x; 电子邮件:y;移动电话:9;", "默认"), "N,>1,,,,,,x; 电子邮件:y;移动电话:9,,,,, 0,1"},
        {"the last item needs no semicolon", handset("V", "移动电话:1;电子邮件:v@x", "默认"),
         "V,>1,,,,,v@x,,,,,, 0,1"},
        {"an unknown group word is the default group", handset("G", "移动电话:9;", ""), "G,>9,,,,,,,,,,, 0,1"},
        {"a group byte none of the six keeps its number", handset("G", "移动电话:9;", "7"), "G,>9,,,,,,,,,,, 7,1"},
        {"a filler row gives no line", PbListRow{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QStringList> fields = pbCsvFields(c.row);
        if (QByteArray(c.line).isEmpty()) {
            EXPECT_FALSE(fields.has_value());
            continue;
        }
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->size(), kPbCsvFieldCount);
        EXPECT_EQ(csvLine(*fields), u(c.line));
    }
}

TEST_F(ExchangeFilesTest, FileHasTheHeaderOfTheUiLanguageGbkAndCrLf) {
    for (int language : {0, 1}) {
        setLanguage(language);
        const std::vector<PbListRow> rows = {sim("王五", "123"), PbListRow{}, PbListRow{}};
        const QByteArray bytes = pbCsvBytes(rows);
        EXPECT_EQ(bytes, toGbk(pbCsvHeader() + u("\r\n王五,>123,,,,,,,,,,,,0\r\n")));
    }
    setLanguage(0);
    EXPECT_TRUE(pbCsvBytes({}).startsWith(gbk("姓名,移动电话,业务电话,住宅电话,业务传真,寻呼机,电子邮件地址,附注,街道地址,邮编,组别,存储位置\r\n")));
    setLanguage(1);
    EXPECT_TRUE(pbCsvBytes({}).startsWith("Name,Mobile phone,business phone,home phone,business fax,pager,e-mail address,"
                                          "note,street address,Postal code,group,storage location\r\n"));
}

TEST_F(ExchangeFilesTest, ReaderTakesStandardQuotingAndTheUnquotedExports) {
    struct Case {
        const char* what;
        const char* line;
        const char* name;
        const char* info;
        const char* group;
        bool handsetRow;  // else SIM (or none when storage is empty below)
        bool storageKnown;
    };
    const std::vector<Case> cases = {
        {"unquoted handset line", "张三,>13800138000,,,,,zs@example.com,,,,,, 2,1", "张三",
         "移动电话:13800138000;电子邮件:zs@example.com;", "朋友", true, true},
        {"quoted name with a comma", "\"Li, Lei\",>13800138000,,,,,li@x.com,,,,,,3,1", "Li, Lei",
         "移动电话:13800138000;电子邮件:li@x.com;", "同事", true, true},
        {"quoted name without a comma takes no further field", "\"Li\",>1,,,,,,,,,,,,0", "Li", "移动电话:1;", "",
         false, true},
        {"quoting in any field, doubled quotes", "X,,,,,,,\"5\"\" screen, big\",,,,, 0,1", "X", "记事:5\" screen, big;",
         "默认", true, true},
        {"a quote inside an unquoted value stays", "Q,>1,,,,,,say \"hi\",,,,, 1,1", "Q", "移动电话:1;记事:say \"hi\";",
         "家庭", true, true},
        {"a number without > keeps every digit", "N,13800138000,,,,,,,,,,,,0", "N", "移动电话:13800138000;", "",
         false, true},
        {"only the > before a number is dropped", "M,>13800138000,1390000,,,,,,,,,, 0,1", "M",
         "移动电话:13800138000;办公电话:1390000;", "默认", true, true},
        {"the note comes last, as the library writes it", "A,>1,,,,,e@x,the note,Road 1,100000,,, 0,1", "A",
         "移动电话:1;电子邮件:e@x;地址:Road 1;邮编:100000;记事:the note;", "默认", true, true},
        {"QQ fields are not read", "Q2,,,,,,,,,,nick,123, 5,1", "Q2", "", "私人", true, true},
        {"a group byte none of the six keeps its number", "G,>1,,,,,,,,,,, 7,1", "G", "移动电话:1;", "7", true, true},
        {"group code above a byte gives no group", "G,>1,,,,,,,,,,, 256,1", "G", "移动电话:1;", "", true, true},
        {"a signed group code gives no group", "G,>1,,,,,,,,,,,-7,1", "G", "移动电话:1;", "", true, true},
        {"extra fields after the 14th are ignored", "E,>1,,,,,,,,,,,,0,extra", "E", "移动电话:1;", "", false, true},
        {"blanks around the line are trimmed", "   T,>1,,,,,,,,,,,,0   ", "T", "移动电话:1;", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PbCsvContents got = parsePbCsv(toGbk(pbCsvHeader() + u("\r\n") + u(c.line) + u("\r\n")));
        ASSERT_TRUE(got.headerMatches);
        EXPECT_TRUE(got.complete);
        ASSERT_EQ(got.rows.size(), 1u);
        const PbListRow& row = got.rows[0];
        EXPECT_EQ(row.name, u(c.name));
        EXPECT_EQ(row.info, u(c.info));
        EXPECT_EQ(row.group, u(c.group));
        EXPECT_EQ(row.isHandset(), c.handsetRow && c.storageKnown);
        EXPECT_EQ(row.isSim(), !c.handsetRow && c.storageKnown);
        EXPECT_TRUE(row.index.isEmpty());
    }
}

TEST_F(ExchangeFilesTest, ReaderTakesEitherHeaderAndStopsAtAMalformedLine) {
    struct Case {
        const char* what;
        int language;
        const char* file;
        bool header;
        bool complete;
        int rows;
        int badLine;
    };
    const std::string zh = "姓名,移动电话,业务电话,住宅电话,业务传真,寻呼机,电子邮件地址,附注,街道地址,邮编,组别,存储位置\r\n";
    const std::string en = "Name,Mobile phone,business phone,home phone,business fax,pager,e-mail address,note,street "
                           "address,Postal code,group,storage location\r\n";
    const std::string a = "Alpha One,>1,,,,,,,,,,,,0\r\n";
    const std::vector<std::pair<Case, std::string>> cases = {
        {{"English file in the Chinese UI", 0, nullptr, true, true, 1, 0}, en + a},
        {{"Chinese file in the English UI", 1, nullptr, true, true, 1, 0}, zh + a},
        {{"header in other case", 1, nullptr, false, false, 0, 0}, "name" + en.substr(4) + a},
        {{"empty file", 0, nullptr, false, false, 0, 0}, ""},
        {{"header only", 0, nullptr, true, true, 0, 0}, zh},
        {{"short lines and empty lines are skipped", 0, nullptr, true, true, 2, 0}, zh + "\r\n  x,1  \r\n" + a + a},
        {{"a short record stops; the rows before stay", 0, nullptr, true, false, 1, 3},
         zh + a + "Beta Two,>2,,,,,\r\n" + a},
        {{"an unclosed quote stops", 0, nullptr, true, false, 1, 3}, zh + a + "\"Beta Two,>2,,,,,,,,,,,,0\r\n"},
        {{"a quoted line break joins two lines (a record the handset cannot give back)", 0, nullptr, true, true, 1, 0},
         zh + "Gamma,,,,,,,\"one\r\ntwo\",,,,, 0,1\r\n" + a},
        {{"LF line ends read the same", 0, nullptr, true, true, 2, 0}, zh.substr(0, zh.size() - 2) + "\n" + a + a},
    };
    for (const auto& [c, file] : cases) {
        SCOPED_TRACE(c.what);
        setLanguage(c.language);
        const PbCsvContents got = parsePbCsv(toGbk(QString::fromStdString(file)));
        EXPECT_EQ(got.headerMatches, c.header);
        EXPECT_EQ(got.complete, c.complete);
        EXPECT_EQ(static_cast<int>(got.rows.size()), c.rows);
        EXPECT_EQ(got.badLine, c.badLine);
    }
    setLanguage(0);
    const PbCsvContents joined =
        parsePbCsv(toGbk(QString::fromStdString(zh + "Gamma,,,,,,,\"one\r\ntwo\",,,,, 0,1\r\n" + a)));
    ASSERT_EQ(joined.refused.size(), 1u);
    EXPECT_EQ(joined.refused[0].line, 2);
    EXPECT_EQ(joined.refused[0].reason, u("“one<U+000D><U+000A>two”含有换行，手机的电话簿读回时换行会变成空格"));
    ASSERT_EQ(joined.rows.size(), 1u);
    EXPECT_EQ(joined.rows[0].name, "Alpha One");
}

// Records that cannot go to the handset are left out with their line and the reason; the
// others are read.
TEST_F(ExchangeFilesTest, ReaderRefusesRecordsTheHandsetCannotTakeNamingTheirLines) {
    setLanguage(1);
    struct Case {
        const char* what;
        QString line;
        const char* reason;  // empty: the record is read
    };
    // A record of name N: mobile and office fields, e-mail, storage code.
    const auto line = [](const QString& mobile, const QString& office, const QString& email, const QString& storage) {
        QStringList fields(kPbCsvFieldCount);
        fields[0] = "N";
        fields[1] = mobile;
        fields[2] = office;
        fields[6] = email;
        fields[12] = " 0";
        fields[13] = storage;
        return csvLine(fields);
    };
    const std::vector<Case> cases = {
        {"storage code 2", line(">1", "", "", "2"), "the storage code is neither 0 nor 1"},
        {"empty storage code", line(">1", "", "", ""), "the storage code is neither 0 nor 1"},
        {"1,000 fields of junk", "junk" + QString(",x").repeated(999), "the storage code is neither 0 nor 1"},
        {"number items without a digit", line(">abc", ">-", "", "1"), "a number holds no digit"},
        {"a letter in a number", line(">1", ">12a3", "", "1"), "a number holds \"a\""},
        {"a 41-digit number", line(">" + QString(41, '1'), "", "", "0"), "a number is longer than 40 characters"},
        {"a SIM entry without a number", line("", "", "e@x", "0"), "a SIM card entry has no number"},
        {"a handset record with an e-mail only", line("", "", "e@x", "1"), ""},
        {"a number with pause, wait and plus", line(">+86139w12p3", "", "", "1"), ""},
        {"40 digits", line(">" + QString(40, '1'), "", "", "0"), ""},
        {"a 49-byte e-mail", line(">1", "", QString(49, 'e'), "1"), "Email is longer than the 48 bytes (UTF-8) the handset holds"},
        {"a 48-byte e-mail", line(">1", "", QString(48, 'e'), "1"), ""},
        {"a SIM entry's e-mail is not kept, whatever its length", line(">1", "", QString(60, 'e'), "0"), ""},
    };
    QString file = pbCsvHeader() + "\r\n";
    for (const Case& c : cases) file += c.line + "\r\n";
    const PbCsvContents got = parsePbCsv(toGbk(file));
    ASSERT_TRUE(got.complete);
    size_t refused = 0, read = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        if (QString::fromUtf8(c.reason).isEmpty()) {
            ASSERT_LT(read, got.rows.size());
            EXPECT_EQ(got.rows[read++].name, "N");
            continue;
        }
        ASSERT_LT(refused, got.refused.size());
        const PbCsvRefusal& r = got.refused[refused++];
        EXPECT_EQ(r.line, static_cast<int>(i) + 2);
        EXPECT_EQ(r.reason, QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(refused, got.refused.size());
    EXPECT_EQ(read, got.rows.size());
}

// A quote that never closes is found in one pass and named by its line, however long the
// file: 100,000 lines would take hours (and time the test out) if each line rescanned the
// record before it.
TEST_F(ExchangeFilesTest, AnUnclosedQuoteIsARefusalFoundInOnePass) {
    const QString a = "Alpha One,>1,,,,,,,,,,,,0\r\n";
    QString file = pbCsvHeader() + "\r\n" + a + "\"Open,>2,,,,,,,,,,,,0\r\n";
    for (int i = 0; i < 100000; ++i) file += a;
    const PbCsvContents got = parsePbCsv(toGbk(file));
    EXPECT_TRUE(got.headerMatches);
    EXPECT_FALSE(got.complete);
    EXPECT_EQ(got.badLine, 3);
    EXPECT_EQ(got.damage, QString::fromUtf8("的引号没有结束"));
    // A quoted note over many lines is one record (too long for the handset, so refused by its
    // first line), and the lines after it count on.
    QString note = pbCsvHeader() + "\r\nN,,,,,,,\"" + QString("line\r\n").repeated(30000) + "end\",,,,, 0,1\r\nBad record,>1\r\n";
    const PbCsvContents long_ = parsePbCsv(toGbk(note));
    EXPECT_FALSE(long_.complete);
    EXPECT_EQ(long_.badLine, 30003);
    ASSERT_EQ(long_.refused.size(), 1u);
    EXPECT_EQ(long_.refused[0].line, 2);
}

// A ";" inside a value does not end its item, and the note, the last item, keeps whatever it
// holds, item labels of either language included: it is one CSV field, comes back from the
// import as the same info, and the editor loads it as one line.
TEST_F(ExchangeFilesTest, ANoteHoldingItemLabelsSurvivesExportAndImportAsOneNote) {
    // %E, %M and %N stand for the e-mail, mobile and notes labels of the UI language.
    const std::vector<const char*> notes = {"meet at 5; bring docs", "x; %E:y", "x; %M:9", "x;%M:9;", "x; 电子邮件:y",
                                            "a;;b", "%N:twice", ";"};
    for (int language : {0, 1}) {
        setLanguage(language);
        const CaptionTable& c = captions();
        for (const char* pattern : notes) {
            QString note = u(pattern);
            note.replace("%E", c.CapEmail).replace("%M", c.CapMobilePhone).replace("%N", c.CapNotes);
            SCOPED_TRACE(note.toStdString());
            const QString info = c.CapMobilePhone + u(":1;") + c.CapAddress + u(":Road 1;;Gate 2;") + c.CapNotes + ":" + note + ";";
            const PbListRow row{u("Semi"), info, c.CapFriend, c.CapHandset, u("3"), u(""), false};
            const QStringList fields = *pbCsvFields(row);
            EXPECT_EQ(fields[1], ">1");
            EXPECT_EQ(fields[6], "");
            EXPECT_EQ(fields[7], note);
            EXPECT_EQ(fields[8], "Road 1;;Gate 2");
            const PbCsvContents back = parsePbCsv(pbCsvBytes({row}));
            ASSERT_EQ(back.rows.size(), 1u);
            EXPECT_EQ(back.rows[0].info, info);
            EXPECT_EQ(editorLinesFromInfo(info),
                      (QStringList{c.CapMobilePhone + ":1", c.CapAddress + ":Road 1;;Gate 2", c.CapNotes + ":" + note}));
        }
    }
    // The library's words in FPB.txt split the same way in the English UI.
    EXPECT_EQ(splitInfoItems(u("移动电话:1;记事:a;b;")).size(), 2u);
    // A number of no known type is an item of its own, in either language's label.
    for (const char* info : {"默认号码类型:1;默认号码类型:2;地址:x;", "Default number type:1;Default number type:2;地址:x;"}) {
        const std::vector<PbInfoItem> items = splitInfoItems(u(info));
        ASSERT_EQ(items.size(), 3u) << info;
        EXPECT_EQ(items[0].value, "1");
        EXPECT_EQ(items[1].value, "2");
    }
}

TEST_F(ExchangeFilesTest, CsvRoundTripKeepsEveryRowInBothLanguages) {
    for (int language : {0, 1}) {
        setLanguage(language);
        SCOPED_TRACE(language);
        const CaptionTable& c = captions();
        const std::vector<PbListRow> rows = {
            sim("张三", "13800138000"),
            PbListRow{u("O'Brien, \"Pat\""), c.CapMobilePhone + u(":123;") + c.CapNotes + u(":x, y;"), c.CapColleague,
                      c.CapHandset, u(""), u(""), false},
            PbListRow{u(" lead"), c.CapEmail + u(":a@b;") + c.CapPostalCode + u(":100;"), c.CapPrivate, c.CapHandset,
                      u(""), u(""), false},
        };
        const PbCsvContents back = parsePbCsv(pbCsvBytes(rows));
        ASSERT_TRUE(back.complete);
        ASSERT_EQ(back.rows.size(), rows.size());
        // The SIM row comes back with its number as the mobile item, the way the batch write takes it.
        EXPECT_EQ(back.rows[0].name, rows[0].name);
        EXPECT_EQ(back.rows[0].info, c.CapMobilePhone + u(":13800138000;"));
        EXPECT_TRUE(back.rows[0].isSim());
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(back.rows[i].name, rows[i].name);
            EXPECT_EQ(back.rows[i].info, rows[i].info);
            EXPECT_EQ(back.rows[i].group, rows[i].group);
            EXPECT_EQ(back.rows[i].storage, rows[i].storage);
        }
    }
}

TEST_F(ExchangeFilesTest, MessageFilesHoldGroupsOfLinesAndComeBackRowForRow) {
    const std::vector<MessageFileRow> inbox = {
        {u("张三"), u("你好\r\n明天见"), u("已读"), u("2026-12-01 10:00")},
        {},
        {u("10086"), u("line\rbreak\nand more"), u("未读"), u("t")},
    };
    const QByteArray in = inboxFileBytes(inbox);
    // The line breaks are pictured by symbols GBK lacks (the file is UTF-8 behind the mark).
    const QString inText = in.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(in.mid(3)) : fromGbk(in);
    EXPECT_EQ(inText, u("张三\r\n你好␍␊明天见\r\n已读\r\n2026-12-01 10:00\r\n\r\n\r\n\r\n\r\n"
                        "10086\r\nline␍break␊and more\r\n未读\r\nt\r\n"));
    const MessageFileContents inBack = parseInboxFile(in);
    EXPECT_TRUE(inBack.complete);
    EXPECT_EQ(inBack.rows, inbox);

    const std::vector<MessageFileRow> outbox = {{u("李四"), u("ok"), u("已发送"), u("ignored")}, {}};
    const QByteArray out = outboxFileBytes(outbox);
    EXPECT_EQ(out, gbk("李四\r\nok\r\n已发送\r\n\r\n\r\n\r\n"));
    const MessageFileContents outBack = parseOutboxFile(out);
    EXPECT_TRUE(outBack.complete);
    ASSERT_EQ(outBack.rows.size(), 2u);
    EXPECT_EQ(outBack.rows[0], (MessageFileRow{u("李四"), u("ok"), u("已发送"), u("")}));

    // 41 inbox rows, 38 of them fillers, are 164 lines and give 41 rows back.
    std::vector<MessageFileRow> padded(41);
    padded[0] = inbox[0];
    EXPECT_EQ(inboxFileBytes(padded).count("\r\n"), 164);
    EXPECT_EQ(parseInboxFile(inboxFileBytes(padded)).rows.size(), 41u);

    struct Partial {
        const char* what;
        const char* file;
        bool inbox;
        size_t rows;
        bool complete;
    };
    for (const Partial& p : std::vector<Partial>{
             {"empty file", "", true, 0, true},
             {"inbox ends inside a group", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", true, 1, false},
             {"outbox ends inside a group", "a\r\nb\r\n", false, 0, false},
             {"no line end after the last line", "a\r\nb\r\nc", false, 1, true},
         }) {
        SCOPED_TRACE(p.what);
        const MessageFileContents got = p.inbox ? parseInboxFile(gbk(p.file)) : parseOutboxFile(gbk(p.file));
        EXPECT_EQ(got.rows.size(), p.rows);
        EXPECT_EQ(got.complete, p.complete);
    }
    EXPECT_EQ(outboxFileFor(u("/tmp/box.in")), u("/tmp/box.out"));
    EXPECT_EQ(outboxFileFor(u("/tmp/boxabc")), u("/tmp/box.out"));
}

// Every character of a message value comes back, whatever it is: line breaks and zero
// characters written as the symbols that picture them (so every row stays its group of lines),
// those symbols standing in a text marked, and every other character (control characters and
// backslashes included) as it is.
TEST_F(ExchangeFilesTest, MessageValuesComeBackCharacterForCharacter) {
    struct Case {
        const char* what;
        QString value;
        QString line;  // the value's line in the file; empty: not checked
    };
    const QString nul(QChar(0));
    const std::vector<Case> cases = {
        {"a zero character inside", "a" + nul + "b", u("a␀b")},
        {"a zero character alone", nul, u("␀")},
        {"LF", "one\ntwo", u("one␊two")},
        {"CR LF", "one\r\ntwo", u("one␍␊two")},
        {"CR alone", "one\rtwo", u("one␍two")},
        {"other control characters stay", QString::fromUtf8("\x01\x07\x1b\t\x7f") + QChar(0x85), {}},
        {"backslashes stand as they are", "C:\\new\\0\\r\\", "C:\\new\\0\\r\\"},
        {"the symbols themselves are marked", u("␊␍␀␛x␛"), u("␛␊␛␍␛␀␛␛x␛␛")},
        {"a backslash before a line break", "a\\\nb", u("a\\␊b")},
        {"Chinese", u("你好，明天见"), u("你好，明天见")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MessageFileRow> inbox = {{c.value, c.value, c.value, c.value}, {u("10086"), u("after"), u("未读"), u("t")}};
        const QByteArray in = inboxFileBytes(inbox);
        EXPECT_EQ(in.count("\r\n"), 8);
        if (!c.line.isEmpty()) {
            const QString lines = c.line + "\r\n" + c.line + "\r\n";
            const QByteArray expected = in.startsWith("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" + lines.toUtf8() : toGbk(lines);
            EXPECT_TRUE(in.startsWith(expected)) << in.toStdString();
        }
        const MessageFileContents inBack = parseInboxFile(in);
        EXPECT_TRUE(inBack.complete);
        EXPECT_EQ(inBack.rows, inbox);
        const std::vector<MessageFileRow> outbox = {{c.value, c.value, c.value, {}}, {u("10086"), u("after"), u("未发送"), {}}};
        EXPECT_EQ(parseOutboxFile(outboxFileBytes(outbox)).rows, outbox);
    }
    // A character GBK has no place for: the file is UTF-8 behind the byte-order mark, whole.
    const std::vector<MessageFileRow> wide = {{u("10086"), u("晚安 😀"), u("已读"), u("t")}};
    const QByteArray in = inboxFileBytes(wide);
    EXPECT_TRUE(in.startsWith("\xEF\xBB\xBF" "10086\r\n"));
    EXPECT_EQ(parseInboxFile(in).rows, wide);
}

// Every file the program writes reads back through its own reader as it was written, in
// whichever encoding the writer chose; a message file in the plain format (values as they
// stand, as other programs and earlier exports write them) reads as it stands.
TEST_F(ExchangeFilesTest, FilesReadBackAsWrittenAndPlainMessageFilesAsTheyStand) {
    const QByteArray mark("\xEF\xBB\xBF");
    struct CsvCase {
        const char* what;
        int language;
        std::vector<const char*> names;
        bool marked;  // GBK bytes the reader would take for other text: UTF-8 behind the mark
    };
    for (const CsvCase& k : std::vector<CsvCase>{
             {"GBK bytes that are UTF-8 too, English UI", 1, {"叶元", "卢同", "小些"}, true},
             {"the same names in the Chinese UI (its header is no UTF-8)", 0, {"叶元", "卢同", "小些"}, false},
             {"GBK bytes that are no UTF-8, English UI", 1, {"张三", "李四"}, false},
             {"ASCII only", 1, {"Ann", "Bob"}, false},
         }) {
        SCOPED_TRACE(k.what);
        setLanguage(k.language);
        const CaptionTable& c = captions();
        std::vector<PbListRow> rows;
        for (const char* name : k.names)
            rows.push_back(PbListRow{u(name), c.CapMobilePhone + u(":139;"), c.CapFriend, c.CapHandset, u("1"), u(""), false});
        const QByteArray bytes = pbCsvBytes(rows);
        EXPECT_EQ(bytes.startsWith(mark), k.marked);
        const PbCsvContents back = parsePbCsv(bytes);
        EXPECT_TRUE(back.complete);
        EXPECT_TRUE(back.refused.empty());
        ASSERT_EQ(back.rows.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(back.rows[i].name, rows[i].name);
            EXPECT_EQ(back.rows[i].info, rows[i].info);
        }
    }

    struct MessageCase {
        const char* what;
        QString sender;
        QString text;
        std::optional<bool> marked;  // nothing: either encoding reads back
    };
    for (const MessageCase& k : std::vector<MessageCase>{
             {"a first sender whose GBK begins like the mark", u("锘可"), u("你好"), true},
             {"the same characters the other way round", u("可锘"), u("你好"), false},
             {"backslashes in the program's own format", u("10086"), u("C:\\new\\reports\\"), false},
             {"a line break in the program's own format", u("10086"), u("第一行\n第二行"), std::nullopt},
         }) {
        SCOPED_TRACE(k.what);
        const std::vector<MessageFileRow> inbox = {{k.sender, k.text, u("已读"), u("t")}, {u("李四"), u("二"), u("未读"), u("u")}};
        const QByteArray in = inboxFileBytes(inbox);
        if (k.marked) {
            EXPECT_EQ(in.startsWith(mark), *k.marked);
        }
        EXPECT_EQ(parseInboxFile(in).rows, inbox);
        const std::vector<MessageFileRow> outbox = {{k.sender, k.text, u("已发送"), {}}};
        EXPECT_EQ(parseOutboxFile(outboxFileBytes(outbox)).rows, outbox);
    }

    // Plain files: each line is the value, whatever it holds.
    struct PlainCase {
        const char* what;
        QByteArray file;
        MessageFileRow first;
    };
    for (const PlainCase& k : std::vector<PlainCase>{
             {"backslashes", gbk("10086\r\nC:\\new\\reports\r\n已读\r\nt\r\n"), {u("10086"), u("C:\\new\\reports"), u("已读"), u("t")}},
             {"an escape of the earlier exports", gbk("10086\r\na\\nb\\\\c\\0\r\n已读\r\nt\r\n"),
              {u("10086"), u("a\\nb\\\\c\\0"), u("已读"), u("t")}},
             {"GBK that begins with the mark's bytes", gbk("锘可\r\n你好\r\n已读\r\nt\r\n"), {u("锘可"), u("你好"), u("已读"), u("t")}},
         }) {
        SCOPED_TRACE(k.what);
        const MessageFileContents got = parseInboxFile(k.file);
        EXPECT_TRUE(got.complete);
        ASSERT_EQ(got.rows.size(), 1u);
        EXPECT_EQ(got.rows[0], k.first);
    }
}

// Lines end with CR LF, LF or a CR alone, in both kinds of file; a CR alone or a line end
// inside a quoted CSV value is part of the value.
TEST_F(ExchangeFilesTest, LinesEndWithCrLfLfOrACrAlone) {
    const QString header = pbCsvHeader(1);
    const QString records[] = {"Alpha One,>1,,,,,,,,,,,,0", "Beta,>2,,,,,,\"a\rb\",,,,, 0,1", "  x,1  ", "Gamma,>3,,,,,,,,,,,,0"};
    const QStringList messages = {"10086", "hello", "Read", "t", "10010", "bye", "Unread", "u"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const QString csv = header + end + records[0] + end + records[1] + end + records[2] + end + records[3] + end;
        const PbCsvContents got = parsePbCsv(toGbk(csv));
        EXPECT_TRUE(got.complete);
        // The quoted CR is the note's; a line break is no value the handset gives back.
        ASSERT_EQ(got.rows.size(), 2u);
        ASSERT_EQ(got.refused.size(), 1u);
        EXPECT_EQ(got.refused[0].reason, u("“a<U+000D>b”含有换行，手机的电话簿读回时换行会变成空格"));
        EXPECT_EQ(got.rows[1].name, "Gamma");
        // A short record stops the reader at its line, counted by the same line ends.
        const PbCsvContents cut = parsePbCsv(toGbk(header + end + records[0] + end + "Beta Two,>2,,,," + end));
        EXPECT_EQ(cut.badLine, 3);
        const PbCsvContents utf8 = parsePbCsv(("\xEF\xBB\xBF" + csv).toUtf8());
        EXPECT_EQ(utf8.rows.size(), 2u);

        const MessageFileContents in = parseInboxFile(toGbk(messages.join(QString::fromLatin1(end))));
        EXPECT_TRUE(in.complete);
        ASSERT_EQ(in.rows.size(), 2u);
        EXPECT_EQ(in.rows[1], (MessageFileRow{"10010", "bye", "Unread", "u"}));
    }
}

// A zero character or another control character in a contact's fields is written into the
// CSV file with everything after it; the import keeps what the handset keeps as it is and
// refuses, naming the line, what would not reach the handset, or come back from it, whole.
TEST_F(ExchangeFilesTest, ControlCharactersInContactsAreExportedWholeAndKeptOrRefusedByLine) {
    setLanguage(1);
    const CaptionTable& c = captions();
    const QString nul(QChar(0));
    struct Case {
        const char* what;
        QString name;
        QString info;
        bool sim;
        const char* refusal;  // empty: the row comes back with this name and info
    };
    const std::vector<Case> cases = {
        {"a zero character in a note", "Zero Note", c.CapMobilePhone + ":1;" + c.CapNotes + ":a" + nul + "b;", false,
         "it holds a zero character (U+0000), which would cut the text on its way to the handset"},
        {"a zero character in a name", "Ze" + nul + "ro", c.CapMobilePhone + ":1;", false,
         "it holds a zero character (U+0000), which would cut the text on its way to the handset"},
        {"a control character in a name", QString("Bell\x07"), c.CapMobilePhone + ":1;", false,
         "the name holds the control character U+0007"},
        {"a line break in a SIM name", "Two\nLines", c.CapPhone + ":1", true, "the name holds the control character U+000A"},
        {"a control character in a number", "Bad Number", c.CapMobilePhone + ":1\x01" "2;", false,
         "a number holds \"U+0001\""},
        {"a tab and an escape character in a note stay", "Tabbed", c.CapMobilePhone + ":1;" + c.CapNotes + ":a\tb\x1b;", false, ""},
        {"a line break in a note", "Broken", c.CapMobilePhone + ":1;" + c.CapNotes + ":a\r\nc;", false,
         "\"a<U+000D><U+000A>c\" holds a line break, which the handset's phonebook reads back as a blank"},
        {"an escape character in an address stays", "Esc", c.CapAddress + ":Road\x1b 1;", false, ""},
    };
    std::vector<PbListRow> rows;
    for (const Case& k : cases)
        rows.push_back(PbListRow{k.name, k.info, k.sim ? QString() : c.CapFriend, k.sim ? simStorageWord() : c.CapHandset,
                                 "1", "", false});
    rows.push_back(PbListRow{"Last", c.CapMobilePhone + ":99;", c.CapFriend, c.CapHandset, "2", "", false});
    const QByteArray bytes = pbCsvBytes(rows);
    EXPECT_TRUE(bytes.endsWith("Last,>99,,,,,,,,,,, 2,1\r\n")) << "nothing after a zero character is cut";

    const PbCsvContents back = parsePbCsv(bytes);
    ASSERT_TRUE(back.complete);
    ASSERT_EQ(back.rows.back().name, "Last");
    size_t read = 0, refused = 0;
    int line = 2;  // of the record; a quoted line break makes a record two lines
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int recordLine = line;
        line += 1 + static_cast<int>(k.name.count('\n') + k.info.count('\n'));
        if (QByteArray(k.refusal).isEmpty()) {
            ASSERT_LT(read, back.rows.size());
            EXPECT_EQ(back.rows[read].name, k.name);
            EXPECT_EQ(back.rows[read++].info, k.info);
            continue;
        }
        ASSERT_LT(refused, back.refused.size());
        const PbCsvRefusal& r = back.refused[refused++];
        EXPECT_EQ(r.line, recordLine);
        EXPECT_EQ(r.name, k.name);
        EXPECT_EQ(r.reason, QString::fromUtf8(k.refusal));
    }
    EXPECT_EQ(refused, back.refused.size());
    EXPECT_EQ(read + 1, back.rows.size());
    QStringList c1(kPbCsvFieldCount);
    c1[0] = QString("Next") + QChar(0x85);
    c1[1] = ">1";
    c1[13] = "0";
    EXPECT_EQ(csvRowFault(c1), "the name holds the control character U+0085");
    EXPECT_EQ(visibleText("Ze" + nul + "ro\n"), "Ze<U+0000>ro<U+000A>");
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ExchangeFilesTest, AFileThatCannotBeWrittenLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("pb.csv"));
    ASSERT_TRUE(writePbCsvFile(good, {sim("A", "1")}));
    EXPECT_EQ(readAll(good), pbCsvBytes({sim("A", "1")}));
    // Overwriting replaces the old content whole.
    ASSERT_TRUE(writePbCsvFile(good, {}));
    EXPECT_EQ(readAll(good), pbCsvBytes({}));

    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/pb.csv"));
    EXPECT_FALSE(writePbCsvFile(missingFolder, {sim("A", "1")}));
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A folder that may not be written: no file, no temporary left.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFile(locked + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {  // not when running as root
        EXPECT_FALSE(writeInboxFile(locked + QStringLiteral("/box.in"), {{}}));
        EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

}

}  // namespace

namespace {

// What the reader makes of a file's bytes: UTF-8 when the file is UTF-8 throughout (with or
// without the mark), GBK otherwise; bytes of neither stop it at their line.
TEST_F(ExchangeFilesTest, FileBytesReadAsUtf8OrGbkAndBytesOfNeitherNameTheirLine) {
    const QString header = pbCsvHeader(0);
    const QString name = u("欧阳明");
    const QString body = header + "\r\n" + name + ",>1,,,,,,,,,,, 0,1\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        int badLine;
        QString firstName;  // of the rows read; empty when the file is refused
    };
    const std::vector<Case> cases = {
        {"UTF-8", body.toUtf8(), 0, name},
        {"UTF-8 with the mark", "\xEF\xBB\xBF" + body.toUtf8(), 0, name},
        {"GBK", toGbk(body), 0, name},
        {"GBK, then bytes of neither on line 3", toGbk(body) + "X\xFF\xFF,>1,,,,,,,,,,, 0,1\r\n", 3, {}},
        {"UTF-8, then a GBK line: neither reads the whole file", body.toUtf8() + toGbk(body.mid(header.size() + 2)), 3, {}},
        {"the mark, then GBK", "\xEF\xBB\xBF" + toGbk(body), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pbCsvText(c.bytes).badLine, c.badLine);
        const PbCsvContents got = parsePbCsv(c.bytes);
        EXPECT_EQ(got.complete, c.badLine == 0);
        EXPECT_EQ(got.rows.empty() ? QString() : got.rows[0].name, c.firstName);
    }
}

// Names as long as their stores keep them, and the fields a record does not keep named.
TEST_F(ExchangeFilesTest, NamesTooLongAreRefusedAndFieldsNotKeptAreNamed) {
    setLanguage(1);
    auto fields = [](const QString& name, const char* storage) {
        QStringList f(kPbCsvFieldCount);
        f[0] = name;
        f[2] = ">2";
        f[13] = QString::fromLatin1(storage);
        return f;
    };
    struct Case {
        const char* what;
        QStringList fields;
        const char* fault;
    };
    const QString twenty = QString(20, QChar(0x5F20));  // 60 UTF-8 bytes
    const std::vector<Case> cases = {
        {"60 bytes fit a handset record", fields(twenty, "1"), ""},
        {"61 bytes do not", fields(twenty + "a", "1"), "the name is longer than the 60 bytes (UTF-8) the handset holds"},
        {"12 letters fit the card", fields("ABCDEFGHIJKL", "0"), ""},
        {"13 do not", fields("ABCDEFGHIJKLM", "0"),
         "the name is longer than the SIM card holds (12 characters, 6 with a Chinese one)"},
        {"7 with a Chinese one do not", fields(u("Li李Lei12"), "0"),
         "the name is longer than the SIM card holds (12 characters, 6 with a Chinese one)"},
    };
    for (const Case& c : cases) EXPECT_EQ(csvRowFault(c.fields), QString::fromUtf8(c.fault)) << c.what;

    QStringList sim = fields("Card", "0");
    sim[1] = ">1";
    sim[6] = "a@b";
    sim[11] = "12345";
    EXPECT_EQ(csvFieldsNotKept(sim), "Office number, Email, QQ number not kept: a SIM card entry holds a name and one number");
    QStringList handsetRow = fields("Home", "1");
    EXPECT_EQ(csvFieldsNotKept(handsetRow), "");
    handsetRow[10] = "nick";
    EXPECT_EQ(csvFieldsNotKept(handsetRow), "QQ nickname not kept: the handset's records have no such items");
    // The SIM row keeps its first number only.
    EXPECT_EQ(rowFromCsvFields(sim)->info, "Mobile phone:1;");
}

}  // namespace
