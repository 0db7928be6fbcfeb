// Readers of the SIM, SMS and version answer lines: wire strings in, fields out.
#include "simcard/SimAnswers.h"

#include <gtest/gtest.h>

using namespace ravhelm::simcard;

namespace {

struct CountCase {
    const char* name;
    const char* line;
    bool found;
    int used;
    int total;
};

TEST(SimAnswers, StoreStatusLines) {
    const CountCase cpbs[] = {
        {"usual", "+CPBS: \"SM\",3,250", true, 3, 250},
        {"lower case prefix", "+cpbs: \"SM\",0,100", true, 0, 100},
        {"blank after commas", "+CPBS: \"SM\", 12, 40", true, 12, 40},
        {"storage only", "+CPBS: \"SM\"", false, 0, 0},
        {"one count", "+CPBS: \"SM\",3", false, 0, 0},
        {"other answer", "+CPMS: \"SM\",3,250", false, 0, 0},
        {"not a number", "+CPBS: \"SM\",x,y", false, 0, 0},
    };
    for (const auto& c : cpbs) {
        SCOPED_TRACE(c.name);
        auto count = parseCpbsLine(c.line);
        ASSERT_EQ(count.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(count->used, c.used);
            EXPECT_EQ(count->total, c.total);
        }
    }
    auto cpms = parseCpmsLine("+CPMS: \"SM\",5,30,\"SM\",5,30,\"SM\",5,30");
    ASSERT_TRUE(cpms);
    EXPECT_EQ(cpms->used, 5);
    EXPECT_EQ(cpms->total, 30);
    EXPECT_TRUE(parseCpmsLine("+cpms: \"ME\",0,10"));
    EXPECT_FALSE(parseCpmsLine("+CPBS: \"SM\",3,250"));
}

TEST(SimAnswers, PhonebookEntryLines) {
    struct Case {
        const char* name;
        const char* line;
        bool found;
        const char* index;
        const char* number;
        const char* nameHex;
    } cases[] = {
        {"usual", "+CPBR: 1,\"13800138000\",129,\"004100420043\"", true, " 1", "13800138000",
         "004100420043"},
        {"no blank after colon", "+CPBR:7,\"+8613900000000\",145,\"554A\"", true, "7",
         "+8613900000000", "554A"},
        {"empty name", "+CPBR: 2,\"10086\",129,\"\"", true, " 2", "10086", ""},
        {"lower case prefix", "+cpbr: 3,\"1\",129,\"0031\"", true, " 3", "1", "0031"},
        {"broken before the name", "+CPBR: 4,\"10086\",129", false, "", "", ""},
        {"broken inside the name", "+CPBR: 4,\"10086\",129,\"0041", false, "", "", ""},
        {"no comma after index", "+CPBR: 4", false, "", "", ""},
        {"other line", "+CPBW: (1-250),40,(129,145),14", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = parseCpbrLine(c.line);
        ASSERT_EQ(entry.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(entry->index, c.index);
        EXPECT_EQ(entry->number, c.number);
        EXPECT_EQ(entry->nameHex, c.nameHex);
    }
}

TEST(SimAnswers, MessageListHeaders) {
    auto received = parseCmglLine(
        "+CMGL: 1,\"REC READ\",\"002B0038003600310033\",\"\",\"05/03/07,14:05:33+32\",145,4");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->index, " 1");
    EXPECT_EQ(received->status, "REC READ");
    EXPECT_EQ(received->number, "002B0038003600310033");
    ASSERT_TRUE(received->hasStamp);
    EXPECT_EQ(received->date, "05/03/07");
    EXPECT_EQ(received->time, "14:05");

    auto stored = parseCmglLine("+CMGL: 2,\"STO UNSENT\",\"0031\",\"\",,129,2");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->knownStatus);
    EXPECT_TRUE(stored->hasNumber);
    EXPECT_FALSE(stored->hasStamp);

    auto unknown = parseCmglLine("+CMGL: 9,\"DRAFT\",\"0031\",\"\"");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->index, " 9");
    EXPECT_FALSE(unknown->knownStatus);
    EXPECT_FALSE(unknown->hasNumber);

    auto all = parseCmglLine("+CMGL: 3,\"ALL\",\"0031\",\"\"");
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->knownStatus);

    auto stampWithoutSeconds = parseCmglLine("+CMGL: 4,\"REC UNREAD\",\"0031\",\"\",\"05/03/07,14:05+32\"");
    ASSERT_TRUE(stampWithoutSeconds);
    EXPECT_EQ(stampWithoutSeconds->time, "14:05");

    // The list reply is matched in exact case: a lower-case line is a body line.
    EXPECT_FALSE(isCmglLine("+cmgl: 1,\"REC READ\",\"0031\",\"\""));
    EXPECT_FALSE(parseCmglLine("+CMGL: 1"));
}

TEST(SimAnswers, NewMessageHeaders) {
    struct Case {
        const char* name;
        const char* line;
        const char* number;  // nullptr: not found
        const char* stamp;
    } cases[] = {
        {"number, empty name, stamp with zone",
         "+CMT: \"0031003300380030\",\"\",\"05/03/07,14:05:33+32\",145,4,0,8,\"0031\",145,5",
         "0031003300380030", "05/03/07 14:05:33"},
        {"negative zone", "+CMT: \"0031\",\"\",\"26/12/17,09:00:01-08\"", "0031", "26/12/17 09:00:01"},
        {"stamp without comma", "+CMT: \"0031\",\"\",\"26/12/17 09:00:01+08\"", "0031",
         "26/12/17 09:00:01"},
        {"header broken after the number", "+CMT: \"0031\",\"", "0031", nullptr},
        {"header without quotes", "+CMT: 1,2", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = parseCmtLine(c.line);
        ASSERT_EQ(header.number.has_value(), c.number != nullptr);
        if (c.number) {
            EXPECT_EQ(*header.number, c.number);
        }
        ASSERT_EQ(header.stamp.has_value(), c.stamp != nullptr);
        if (c.stamp) {
            EXPECT_EQ(*header.stamp, c.stamp);
        }
    }
    EXPECT_FALSE(isCmtLine("+cmt: \"0031\""));
}

TEST(SimAnswers, ModelCheck) {
    EXPECT_EQ(parseGetverLine("*GETVER: R7310K V1.2"), "R7310K V1.2");
    EXPECT_EQ(parseGetverLine("*getver:X"), "X");
    EXPECT_FALSE(parseGetverLine("OK"));

    EXPECT_TRUE(modelAccepted("R7310K V1.2", "R7310\rK8"));
    EXPECT_TRUE(modelAccepted("K8 build 3", "R7310\rK8\r"));
    EXPECT_FALSE(modelAccepted("X100", "R7310\rK8"));
    EXPECT_FALSE(modelAccepted("X100", ""));
    EXPECT_FALSE(modelAccepted("X100", "\r\r"));  // empty entries accept nothing
}

}  // namespace
