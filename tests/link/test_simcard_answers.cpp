// Readers of the SIM, SMS and version answer lines: wire strings in, fields out.
#include "simcard/SimAnswers.h"

#include "simcard/NewSmsFilter.h"
#include "simcard/SimHandoffFiles.h"
#include "simcard/SimText.h"

#include <gtest/gtest.h>

using namespace ravhelm::simcard;

namespace {

// Feeds literal answer lines to the readers and compares the fields they return; no link or
// handset takes part. The first tests check each reader alone, down to what it does with broken
// lines. The table of handset forms then goes a step further: throughReader passes each row
// through its reader and on to the text built from the fields, so different spellings of one
// message, entry or report have to end in the same text.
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
        // An ASSERT, because the fields are read through the optional just below and an empty one
        // must not be dereferenced.
        ASSERT_EQ(count.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(count->used, c.used);
            EXPECT_EQ(count->total, c.total);
        }
    }
    // The standard's answer repeats storage, used and total for three stores; the reader returns a
    // single pair.
    auto cpms = parseCpmsLine("+CPMS: \"SM\",5,30,\"SM\",5,30,\"SM\",5,30");
    ASSERT_TRUE(cpms);
    EXPECT_EQ(cpms->used, 5);
    EXPECT_EQ(cpms->total, 30);
    EXPECT_TRUE(parseCpmsLine("+cpms: \"ME\",0,10"));
    // Each reader insists on its own prefix, although the rest of the two lines has the same
    // shape.
    EXPECT_FALSE(parseCpmsLine("+CPBS: \"SM\",3,250"));
}

TEST(SimAnswers, PhonebookEntryLines) {
    // The index is the text between the colon and the first comma, blank included: "+CPBR: 1,"
    // gives " 1" and "+CPBR:7," gives "7". The name stays in hex at this stage. An entry without
    // its closing quote is refused as a whole, not returned with half a name.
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
        // A refused line has no fields to compare, and its optional is empty.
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
    // The blank after the colon stays in the index and is passed on into the hand-off line.
    EXPECT_EQ(received->index, " 1");
    EXPECT_EQ(received->status, "REC READ");
    // The reader leaves the number as hex; it becomes readable when the hand-off line is built.
    EXPECT_EQ(received->number, "002B0038003600310033");
    ASSERT_TRUE(received->hasStamp);
    EXPECT_EQ(received->date, "05/03/07");
    // Seconds and zone are cut off: "14:05:33+32" becomes "14:05".
    EXPECT_EQ(received->time, "14:05");

    // A stored message has nothing between the two commas where the stamp would be. That is a
    // normal header, so its status and number still count.
    auto stored = parseCmglLine("+CMGL: 2,\"STO UNSENT\",\"0031\",\"\",,129,2");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->knownStatus);
    EXPECT_TRUE(stored->hasNumber);
    EXPECT_FALSE(stored->hasStamp);

    // With a status it does not know the reader keeps the index and takes no further field, even
    // though a number follows.
    auto unknown = parseCmglLine("+CMGL: 9,\"DRAFT\",\"0031\",\"\"");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->index, " 9");
    EXPECT_FALSE(unknown->knownStatus);
    EXPECT_FALSE(unknown->hasNumber);

    // "ALL" is accepted as a status word like the received and stored ones.
    auto all = parseCmglLine("+CMGL: 3,\"ALL\",\"0031\",\"\"");
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->knownStatus);

    // The zone follows the minutes directly here, and the time must still end at "14:05" without
    // any of it.
    auto stampWithoutSeconds = parseCmglLine("+CMGL: 4,\"REC UNREAD\",\"0031\",\"\",\"05/03/07,14:05+32\"");
    ASSERT_TRUE(stampWithoutSeconds);
    EXPECT_EQ(stampWithoutSeconds->time, "14:05");

    // The list reply is matched in exact case: a lower-case line is a body line.
    EXPECT_FALSE(isCmglLine("+cmgl: 1,\"REC READ\",\"0031\",\"\""));
    // Without a comma after the index the line is no header at all, whereas one cut later, after
    // its status, still gives its index.
    EXPECT_FALSE(parseCmglLine("+CMGL: 1"));
}

TEST(SimAnswers, NewMessageHeaders) {
    // Number and stamp are found separately, so a header broken after its number still gives that
    // number. In the stamp the comma turns into a blank and the zone goes, whatever its sign:
    // "26/12/17,09:00:01-08" becomes "26/12/17 09:00:01".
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
        {"header without quotes: fields by position", "+CMT: 1,2", "1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = parseCmtLine(c.line);
        // Compares presence first, so that the values below are read when both the row and the
        // reader have one.
        ASSERT_EQ(header.number.has_value(), c.number != nullptr);
        if (c.number) {
            EXPECT_EQ(*header.number, c.number);
        }
        ASSERT_EQ(header.stamp.has_value(), c.stamp != nullptr);
        if (c.stamp) {
            EXPECT_EQ(*header.stamp, c.stamp);
        }
    }
    // Like the list header, the report is matched in exact case.
    EXPECT_FALSE(isCmtLine("+cmt: \"0031\""));
}

TEST(SimAnswers, ModelCheck) {
    // The blank after the colon is dropped here, unlike the one before a list index.
    EXPECT_EQ(parseGetverLine("*GETVER: R7310K V1.2"), "R7310K V1.2");
    EXPECT_EQ(parseGetverLine("*getver:X"), "X");
    EXPECT_FALSE(parseGetverLine("OK"));

    // The list is separated by CR and an entry may be shorter than the handset's answer: "R7310"
    // accepts "R7310K V1.2", and "K8" accepts "K8 build 3". A CR after the last entry does no
    // harm.
    EXPECT_TRUE(modelAccepted("R7310K V1.2", "R7310\rK8"));
    EXPECT_TRUE(modelAccepted("K8 build 3", "R7310\rK8\r"));
    EXPECT_FALSE(modelAccepted("X100", "R7310\rK8"));
    // An empty list accepts no handset, rather than every one.
    EXPECT_FALSE(modelAccepted("X100", ""));
    EXPECT_FALSE(modelAccepted("X100", "\r\r"));  // empty entries accept nothing
}

// ---- answer forms of real handsets
//
// The same message, entry or count as different handsets send it (TS 27.005/27.007 allow all
// of these), through the reader and the hand-off line it becomes. Every form of a row group
// must give the same line.

enum class Reader { Message, Entry, NewMessage, Counts };

// One spelling of an answer and the text it has to end in. Rows that differ in spelling alone
// repeat the same expected text, so a new handset's form is added by copying that text.
struct VariantCase {
    const char* name;
    Reader reader;
    std::vector<std::string> lines;  // the header line, then body lines
    std::string handoff;              // what the reader makes of them ("|" joins texts)
};

std::string throughReader(const VariantCase& c) {
    switch (c.reader) {
    case Reader::Message: {
        auto header = parseCmglLine(c.lines[0]);
        if (!header) return "<none>";
        std::string out = smsSimMessageStart(*header);
        // Body lines are added under a whole header only; under a cut one the text stops after the
        // index, as in "\r\n 4,". A user data header can stand only at the start of the body, so
        // the first line alone is searched for one and later lines are added as they are.
        for (size_t i = 1; wholeCmglHeader(*header) && i < c.lines.size(); ++i)
            out += smsSimBodyPart(i == 1 ? withoutUserDataHeader(c.lines[i], false) : c.lines[i]);
        return out;
    }
    case Reader::Entry: {
        auto entry = parseCpbrLine(c.lines[0]);
        // The outgoing line keeps three fields. A comma in the number becomes "p", so "100,86"
        // turns into "100p86". In the name, which comes last, a comma may stay, but CR and LF each
        // become a blank: "H", CR, LF, ",", "i" gives "H  ,i".
        return entry ? pbSimEntryLine(*entry) : "<none>";
    }
    case Reader::NewMessage: {
        // The filter remembers between lines that a header was seen and a body is due, so each row
        // starts with a new one and passes its lines in order.
        NewSmsFilter filter;
        std::vector<std::string> texts;
        // A line the filter does not take belongs to someone else, such as the "OK" of a running
        // command. The marker puts it into the result, so a row can prove it was left alone.
        for (const auto& line : c.lines)
            if (!filter.take(line, texts)) texts.push_back("<not taken: " + line + ">");
        std::string out;
        // An empty body still gets its separator, so it shows as two bars in a row and differs
        // from a body that is missing.
        for (const auto& text : texts) out += (out.empty() ? "" : "|") + text;
        return out;
    }
    case Reader::Counts: {
        // The line's own prefix picks the reader, so one kind of row serves both stores.
        auto count = c.lines[0].starts_with("+CPMS") ? parseCpmsLine(c.lines[0]) : parseCpbsLine(c.lines[0]);
        return count ? std::to_string(count->used) + "/" + std::to_string(count->total) : "<none>";
    }
    }
    // Reached for a value outside the enumeration; the four cases above all return.
    return {};
}

// "+8613600136000" and "10086" as UCS-2 hex; "Hi" as the body.
const std::string kPlusNumberHex = "002B0038003600310033003600300030003100330036003000300030";
// Each group of four digits is one character, 0031 being "1", so five groups spell "10086". Both
// number strings have to stay above the table, which joins them into its lines while it is being
// initialised.
const std::string kShortNumberHex = "00310030003000380036";

// The first byte of a user data header counts the bytes after it. In "0500030A020100480069" that
// is 05, so six bytes or twelve digits go and "00480069", "Hi", stays; "0608040A0B0201" is header
// to its end and leaves nothing of its line. In a report the first octet decides: 68 has the
// header bit (64) set, 4 has not, so there "0500030A0201" is kept and read as three characters.
const VariantCase kVariantCases[] = {
    // A received message in the list.
    {"list: quoted empty name", Reader::Message,
     {"+CMGL: 4,\"REC READ\",\"" + kPlusNumberHex + "\",\"\",\"26/12/17,09:30:00+32\",145,4", "00480069"},
     "\r\n 4,REC READ,+8613600136000,26/12/17,09:30,Hi"},
    {"list: unquoted empty name", Reader::Message,
     {"+CMGL: 4,\"REC READ\",\"" + kPlusNumberHex + "\",,\"26/12/17,09:30:00+32\",145,4", "00480069"},
     "\r\n 4,REC READ,+8613600136000,26/12/17,09:30,Hi"},
    {"list: plain-digit address, no details", Reader::Message,
     {"+CMGL: 4,\"REC READ\",\"+8613600136000\",,\"26/12/17,09:30:00+32\"", "00480069"},
     "\r\n 4,REC READ,+8613600136000,26/12/17,09:30,Hi"},
    {"list: part with an 8-bit concatenation header", Reader::Message,
     {"+CMGL: 4,\"REC READ\",\"+8613600136000\",,\"26/12/17,09:30:00+32\",145,10",
      "0500030A020100480069"},
     "\r\n 4,REC READ,+8613600136000,26/12/17,09:30,Hi"},
    {"list: part with a 16-bit header, body on two lines", Reader::Message,
     {"+CMGL: 4,\"REC READ\",\"+8613600136000\",,\"26/12/17,09:30:00+32\"", "0608040A0B0201", "00480069"},
     "\r\n 4,REC READ,+8613600136000,26/12/17,09:30,Hi"},
    // A stored message: no stamp, whether its empty fields are quoted or not.
    {"list: stored, quoted empty name", Reader::Message,
     {"+CMGL: 2,\"STO UNSENT\",\"" + kShortNumberHex + "\",\"\",,129,4", "00480069"},
     "\r\n 2,STO UNSENT,10086,Hi"},
    {"list: stored, all empty fields unquoted", Reader::Message,
     {"+CMGL: 2,\"STO UNSENT\",\"10086\",,,129,4", "00480069"}, "\r\n 2,STO UNSENT,10086,Hi"},
    {"list: stored, details left out", Reader::Message,
     {"+CMGL: 2,\"STO UNSENT\",\"10086\",", "00480069"}, "\r\n 2,STO UNSENT,10086,Hi"},
    // A header cut short: its index alone, its body left out, so that no body text can pass
    // for the fields it lacks.
    {"list: received, cut after its status", Reader::Message,
     {"+CMGL: 4,\"REC READ\"", "0031002C0032002C0033002C0078"}, "\r\n 4,"},
    {"list: received, cut after its number", Reader::Message,
     {"+CMGL: 4,\"REC READ\",\"10086\"", "00480069"}, "\r\n 4,"},
    {"list: stored, cut after its status", Reader::Message, {"+CMGL: 2,\"STO SENT\"", "00480069"}, "\r\n 2,"},
    {"list: status word it was not asked for", Reader::Message,
     {"+CMGL: 9,\"DRAFT\",\"10086\",,", "00480069"}, "\r\n 9,"},
    // A SIM phonebook entry.
    {"entry: plain number", Reader::Entry, {"+CPBR: 1,\"+8613600136000\",145,\"00480069\""},
     " 1,+8613600136000,Hi\r\n"},
    {"entry: number in UCS-2 hex", Reader::Entry, {"+CPBR: 1,\"" + kPlusNumberHex + "\",145,\"00480069\""},
     " 1,+8613600136000,Hi\r\n"},
    {"entry: unquoted empty name", Reader::Entry, {"+CPBR: 1,\"10086\",129,"}, " 1,10086,\r\n"},
    {"entry: CR LF and comma in name and number", Reader::Entry,
     {"+CPBR: 1,\"100,86\",129,\"0048000D000A002C0069\""}, " 1,100p86,H  ,i\r\n"},
    // A dialling pause: "," on the wire (as many handsets give it), "p" in the file, so the
    // number dials the same and keeps its one field.
    {"entry: pause as comma", Reader::Entry, {"+CPBR: 1,\"10086,1\",129,\"00480069\""}, " 1,10086p1,Hi\r\n"},
    {"entry: pause as comma, number in UCS-2 hex", Reader::Entry,
     {"+CPBR: 1,\"" + kShortNumberHex + "002C0031\",129,\"00480069\""}, " 1,10086p1,Hi\r\n"},
    {"entry: pause as p", Reader::Entry, {"+CPBR: 1,\"10086p1\",129,\"00480069\""}, " 1,10086p1,Hi\r\n"},
    // A new-message report.
    {"report: quoted empty name, details", Reader::NewMessage,
     {"+CMT: \"" + kShortNumberHex + "\",\"\",\"26/12/17,09:30:00+32\",129,4,0,8,\"0031\",145,4", "00480069"},
     "W_IS_A_NEW_SMS|10086|26/12/17 09:30:00|Hi"},
    {"report: unquoted empty name, details", Reader::NewMessage,
     {"+CMT: \"" + kShortNumberHex + "\",,\"26/12/17,09:30:00+32\",129,4,0,8,\"0031\",145,4", "00480069"},
     "W_IS_A_NEW_SMS|10086|26/12/17 09:30:00|Hi"},
    {"report: unquoted empty name, no details", Reader::NewMessage,
     {"+CMT: \"10086\",,\"26/12/17,09:30:00+32\"", "00480069"}, "W_IS_A_NEW_SMS|10086|26/12/17 09:30:00|Hi"},
    {"report: header flagged in the first octet", Reader::NewMessage,
     {"+CMT: \"10086\",,\"26/12/17,09:30:00+32\",129,68,0,8,\"0031\",145,11", "0608040A0B020100480069"},
     "W_IS_A_NEW_SMS|10086|26/12/17 09:30:00|Hi"},
    {"report: first octet says no header", Reader::NewMessage,
     {"+CMT: \"10086\",,\"26/12/17,09:30:00+32\",129,4,0,8,\"0031\",145,6", "0500030A0201"},
     "W_IS_A_NEW_SMS|10086|26/12/17 09:30:00|\x81\x30\xE4\x34\x81\x30\xBD\x36\x81\x30\xA3\x38"},  // kept whole
    {"report: empty body, next line not taken", Reader::NewMessage,
     {"+CMT: \"10086\",,\"26/12/17,09:30:00+32\"", "", "OK"},
     "W_IS_A_NEW_SMS|10086|26/12/17 09:30:00||<not taken: OK>"},
    {"report: cell broadcast taken, not reported", Reader::NewMessage,
     {"+CBM: 1,50,0,1,1", "00480069", "OK"}, "<not taken: OK>"},
    // Store counts: optional in the standard, so a line without them gives none.
    {"counts: phonebook", Reader::Counts, {"+CPBS: \"SM\",3,250"}, "3/250"},
    {"counts: phonebook without counts", Reader::Counts, {"+CPBS: \"SM\""}, "<none>"},
    {"counts: messages, blanks", Reader::Counts, {"+CPMS: \"SM\", 5, 30,\"SM\",5,30"}, "5/30"},
    {"counts: messages, storage unquoted", Reader::Counts, {"+CPMS: SM,5,30"}, "5/30"},
};

TEST(SimAnswers, AnswerFormsOfRealHandsets) {
    // EXPECT lets the loop go on after a mismatch, so one run names every form that fails.
    for (const auto& c : kVariantCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(throughReader(c), c.handoff);
    }
}

// A field of digits can be a plain number or hex, and nothing in the answer says which. "10086"
// has five digits and cannot be groups of four. "13800138" can, but 1380 and 0138 are not
// characters of a number, so it stays as it is. "00310030003000380036" reads as "10086" group by
// group and is converted.
TEST(SimAnswers, NumbersAreHexOnlyWhenTheyReadAsText) {
    const std::pair<const char*, const char*> cases[] = {
        {"00310030003000380036", "10086"},
        {"002B00380036", "+86"},
        {"10086", "10086"},
        {"+8613600136000", "+8613600136000"},
        {"13800138", "13800138"},      // four-digit groups that are no dial characters
        {"0041004200430044", "ABCD"},  // an alphanumeric sender
        {"004D0062", "Mb"},
        {"12345678", "12345678"},      // hex-shaped, but no "00xx" character
        {"", ""},
    };
    // The field is printed on failure because these rows have no name of their own.
    for (const auto& [field, text] : cases) EXPECT_EQ(numberText(field), text) << field;
}

}  // namespace
