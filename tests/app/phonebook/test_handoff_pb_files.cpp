// The phonebook hand-off files across the boundary: the library writes pb.sim from the SIM
// card's answers and FPB.txt from the handset's record files, and the phonebook readers read
// them; the program's record writes go through the library's work file sypb0 into the handset,
// which must hold the texts as typed. Every text arrives whole, whatever bytes GSM 03.38, GBK
// and UTF-8 give its characters.
#include "../HandoffKit.h"
#include "QtPrinters.h"

#include "PhonebookRecord.h"
#include "PhonebookStore.h"
#include "SimCard.h"
#include "phonebook/ExchangeFiles.h"
#include "phonebook/PhonebookReaders.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using corvane::linkApi;

namespace {

const QString kMobileWord = QStringLiteral("移动电话");

// The handset phonebook read as the program runs it; answers FPB.txt as its reader reads it.
corvane::FpbContents readHandsetPhonebook(handoff::Link& link) {
    EXPECT_TRUE(link.run([] { linkApi().readPbIndexFlash(); }, "W_CMD_UPLOAD_FILE"));
    const int files = linkApi().getFlashPbFileSum();
    EXPECT_GE(files, 0);
    for (int n = 0; n < files; ++n) EXPECT_TRUE(link.run([n] { linkApi().getFlashPb(n); }, "W_CMD_UPLOAD_FILE"));
    EXPECT_TRUE(linkApi().getFlashPbFromFile(files));
    return corvane::readFpbTextFile(link.appFolder() + "FPB.txt");
}

corvane::SimPbContents readSimPhonebook(handoff::Link& link) {
    std::remove(link.appFile("pb.sim").c_str());
    EXPECT_TRUE(link.run([] { linkApi().readPbInSim(); }, "W_CMD_GET_SIM_PHONEBOOK"));
    return corvane::readSimPbFile(link.appFolder() + "pb.sim");
}

// The info field FPB.txt gives a record of mobile number, e-mail, address, postal code and notes.
QString infoOf(const QString& mobile, const QString& text) {
    return QStringLiteral("移动电话:%1;电子邮件:%2;地址:%2;邮编:100083;记事:%2;").arg(mobile, text);
}

// pb.sim, read through the answer forms handsets give, one more at each read: numbers as plain
// digits or UCS-2 hex, unsolicited lines between the entries.
TEST(PbHandoffFiles, SimPhonebookThroughPbSim) {
    handoff::HandsetFolder folder;
    const auto& texts = handoff::trickyTexts();
    std::string phonebook = "capacity 250\n";
    for (size_t i = 0; i < texts.size(); ++i)
        phonebook += std::to_string(i + 1) + "\t+8613800138" + std::to_string(i) + "\t" + texts[i].handset + "\n";
    folder.setSimCard(phonebook, "capacity 50\n");
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());

    for (const char* variant : {"", "variant ucs2-numbers on", "interject +CREG: 1"}) {
        SCOPED_TRACE(variant);
        if (*variant) {
            ASSERT_TRUE(link.handset().control(variant));
        }
        const corvane::SimPbContents sim = readSimPhonebook(link);
        EXPECT_TRUE(sim.complete);
        EXPECT_EQ(sim.total, 250);
        EXPECT_EQ(sim.used, int(texts.size()));
        ASSERT_EQ(sim.entries.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].name);
            EXPECT_EQ(sim.entries[i].index.trimmed(), QString::number(i + 1));
            EXPECT_EQ(sim.entries[i].number, QStringLiteral("+8613800138%1").arg(i));
            EXPECT_TRUE(sim.entries[i].hasName);
            EXPECT_EQ(sim.entries[i].name, texts[i].shown);
        }
    }
}

// FPB.txt: the handset keeps its records' texts in UTF-8; the library converts them.
TEST(PbHandoffFiles, HandsetPhonebookThroughFpbText) {
    handoff::HandsetFolder folder;
    handset::PhonebookStore store(folder.files());
    const auto& texts = handoff::trickyTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        handset::HandsetPbRecord record;
        record.name = record.email = record.address = record.notes = texts[i].handset;
        record.numbers[0] = {"13800138000", 1};
        record.postalCode = "100083";
        record.group = 2;
        record.defaultItem = 1;
        record.defaultType = 1;
        ASSERT_TRUE(store.put(int(i + 1), handset::buildHandsetPbRecord(record)));
    }
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());

    const corvane::FpbContents fpb = readHandsetPhonebook(link);
    EXPECT_TRUE(fpb.complete);
    ASSERT_EQ(fpb.records.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].name);
        const corvane::FpbRecord& r = fpb.records[i];
        EXPECT_EQ(r.id, QString::number(i + 1));
        EXPECT_EQ(r.name, texts[i].shown);
        EXPECT_EQ(r.info, infoOf("13800138000", texts[i].shown));
        EXPECT_EQ(r.group, QStringLiteral("朋友"));
        EXPECT_EQ(r.defaultWord, kMobileWord);
        EXPECT_EQ(r.storage, QStringLiteral("手机"));
    }
}

// The work file sypb0, both of its layouts: the program writes a handset record and a SIM
// entry of each text it lets a user type; the handset must hold each text as typed (UTF-8), and
// the next read shows it unchanged. A text GBK cannot hold never gets that far: the editors
// refuse it.
TEST(PbHandoffFiles, RecordWritesThroughTheWorkFile) {
    corvane::InitCaptions();
    for (const handoff::TrickyText& t : handoff::trickyTexts())
        EXPECT_EQ(corvane::firstUnholdableChar(QString::fromStdString(t.handset)).isEmpty(), t.gbk)
            << t.name;

    // A SIM entry's name holds at most 12 characters, 6 when one is double-byte.
    const std::vector<handoff::TrickyText> simNames = {
        {"GSM codes differ", "a@b $5 x_y", QStringLiteral("a@b $5 x_y")},
        {"GSM letters in ASCII codes", "[\\]^`{|}~", QStringLiteral("[\\]^`{|}~")},
        {"Chinese and GBK symbols", "张伟€¤§", QStringLiteral("张伟€¤§")},
    };
    const std::vector<handoff::TrickyText> records = handoff::holdableTexts();

    handoff::HandsetFolder folder;
    handset::HandsetPbRecord seed;
    seed.name = "Seed";
    ASSERT_TRUE(handset::PhonebookStore(folder.files()).put(1, handset::buildHandsetPbRecord(seed)));
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());
    readHandsetPhonebook(link);  // the library learns the free record positions, as before any write

    for (const handoff::TrickyText& t : records) {
        SCOPED_TRACE(t.name);
        using namespace corvane;
        const QString number = QStringLiteral("13800138000");
        const RecordSource source{t.shown, pbGroupWord(2),
                                  {pbFieldWord(CodeMobile) + ':' + number, pbFieldWord(CodeEmail) + ':' + t.shown,
                                   pbFieldWord(CodeAddress) + ':' + t.shown,
                                   pbFieldWord(CodePostalCode) + QStringLiteral(":100083"),
                                   pbFieldWord(CodeNotes) + ':' + t.shown}};
        const RecordPlan plan = planRecord(source, CodeMobile);
        ASSERT_TRUE(link.run([&] { sendRecordPlan(plan, CodeMobile, false, 0); }, "W_CMD_DWLOAD_FILE"));
        ASSERT_TRUE(link.run([] { linkApi().syph(0); }, "W_DEFAULT_PROCESS"));
    }
    for (size_t i = 0; i < simNames.size(); ++i) {
        SCOPED_TRACE(simNames[i].name);
        const int position = int(i + 1);
        ASSERT_TRUE(link.run([&] { linkApi().addPbItem(simNames[i].shown, QStringLiteral("10086"), position); },
                             "W_CMD_DWLOAD_FILE"));
        ASSERT_TRUE(link.run([] { linkApi().syph(0); }, "W_DEFAULT_PROCESS"));
    }

    // The reads run after the last take-in has been answered ("W_DEFAULT_PROCESS" comes once
    // the command is written); then what the handset took in, by name.
    const corvane::FpbContents fpb = readHandsetPhonebook(link);
    const corvane::SimPbContents sim = readSimPhonebook(link);
    handset::HandsetFileSystem handsetFiles(link.handset().rootPath());
    handset::PhonebookStore handsetStore(handsetFiles);
    std::map<std::string, handset::HandsetPbRecord> stored;
    for (uint16_t id : handsetStore.ids())
        if (auto bytes = handsetStore.record(id))
            if (auto record = handset::parseHandsetPbRecord(*bytes)) stored[record->name] = *record;
    const handset::SimPhonebook card = handset::loadSimPhonebook(link.handset().rootPath() + "/sim/phonebook.txt");
    for (const handoff::TrickyText& t : records) {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(stored.count(t.handset), 1u);
        const handset::HandsetPbRecord& r = stored[t.handset];
        EXPECT_EQ(r.email, t.handset);
        EXPECT_EQ(r.address, t.handset);
        EXPECT_EQ(r.notes, t.handset);
        EXPECT_EQ(r.numbers[0].number, "13800138000");
        const auto row = std::find_if(fpb.records.begin(), fpb.records.end(),
                                      [&](const corvane::FpbRecord& f) { return f.name == t.shown; });
        ASSERT_NE(row, fpb.records.end());
        EXPECT_EQ(row->info, infoOf("13800138000", t.shown));
    }
    ASSERT_EQ(sim.entries.size(), simNames.size());
    for (size_t i = 0; i < simNames.size(); ++i) {
        SCOPED_TRACE(simNames[i].name);
        ASSERT_EQ(card.entries.count(int(i + 1)), 1u);
        EXPECT_EQ(card.entries.at(int(i + 1)).name, simNames[i].handset);
        EXPECT_EQ(sim.entries[i].name, simNames[i].shown);
        EXPECT_EQ(sim.entries[i].number, QStringLiteral("10086"));
    }
}

// The list rows of both phonebooks, as the readers give them, go into the CSV export whole: a
// text GBK cannot hold makes the file UTF-8 behind the byte-order mark, which the reader takes.
TEST(PbHandoffFiles, RowsReadFromBothPhonebooksExportWhole) {
    corvane::InitCaptions();
    handoff::HandsetFolder folder;
    const auto& texts = handoff::trickyTexts();
    std::string phonebook = "capacity 250\n";
    handset::PhonebookStore store(folder.files());
    for (size_t i = 0; i < texts.size(); ++i) {
        phonebook += std::to_string(i + 1) + "\t+8613800138" + std::to_string(i) + "\t" + texts[i].handset + "\n";
        handset::HandsetPbRecord record;
        record.name = record.notes = texts[i].handset;
        record.numbers[0] = {"13800138000", 1};
        record.defaultItem = 1;
        record.defaultType = 1;
        ASSERT_TRUE(store.put(int(i + 1), handset::buildHandsetPbRecord(record)));
    }
    folder.setSimCard(phonebook, "capacity 50\n");
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());
    const corvane::FpbContents fpb = readHandsetPhonebook(link);
    const corvane::SimPbContents sim = readSimPhonebook(link);

    std::vector<corvane::PbListRow> rows;
    for (const corvane::PbListRow& row : corvane::displayRows(sim, fpb))
        if (!row.filler) rows.push_back(row);
    ASSERT_EQ(rows.size(), 2 * texts.size());
    const QByteArray csv = corvane::pbCsvBytes(rows);
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const corvane::PbCsvText back = corvane::pbCsvText(csv);
    EXPECT_EQ(back.badLine, 0);
    QString expected = corvane::pbCsvHeader() + "\r\n";
    for (const corvane::PbListRow& row : rows) expected += corvane::csvLine(*corvane::pbCsvFields(row)) + "\r\n";
    EXPECT_EQ(back.text, expected);
    // Each text three times: the SIM entry's name, the handset record's name and its note.
    for (const handoff::TrickyText& t : texts) EXPECT_EQ(back.text.count(t.shown), 3) << t.name;
}

}  // namespace
