// Contacts to phonebook: matching against the phonebook, the capacity passes, and the record
// loop that every completed record put moves on, through the program's dispatcher.
#include "SyncFixture.h"
#include "connection/RunningOperations.h"
#include "outlook/OutlookCommands.h"
#include "outlook/OutlookSync.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"

using namespace corvane;
using outlooktest::card;

class SyncFromStore : public SyncFixture {
protected:
    QStringList recordCalls() const {
        QStringList out;
        for (const QString& c : api.calls())
            if (!c.startsWith("getFpbFreeItem")) out << c;
        return out;
    }
};

TEST_F(SyncFromStore, WritesTheMarkedRowsOneRecordAtATime) {
    store->writeCard("1.vcf", card({"FN:Ann Lee", "N:Lee;Ann;;;", "TEL;TYPE=CELL:138 0013", "X-CORVANE-STORAGE:1"}));
    store->writeCard("2.vcf", card({"FN:Bob", "N:;Bob;;;", "TEL;TYPE=CELL:1", "EMAIL:b@x.org", "X-CORVANE-GROUP:Friend"}));
    store->writeCard("3.vcf", card({"FN:Carl", "N:;Carl;;;", "TEL;TYPE=CELL:3"}));
    store->writeCard("4.vcf", card({"FN:Dan", "N:;Dan;;;", "TEL;TYPE=WORK:4 4", "X-CORVANE-NOTES:a b"}));
    store->writeCard("5.vcf", card({"FN:Nobody", "N:;Nobody;;;", "X-CORVANE-STORAGE:1"}));
    addRow("Carl", "Mobile phone:3;", "Default", "Handset", 5);
    addRow("Dan", "Office number:4;", "Default", "Handset", 7);
    addRow("Eve", "Phone:5", "", "SIM card", 1);
    procSyncFromOutlook();
    // Sorted by name, descending: Dan (rewrite), Carl (equal), Bob (new), Ann Lee (new SIM entry).
    EXPECT_EQ(recordCalls(), (QStringList{"maskCall", "modFlashPb(Dan,Default,30,7,2)",
                                          "modFlashPb(Office number,44,2,7,2)", "modFlashPb(Notes,a b,9,7,2)",
                                          "modFlashPb(Notes,a b,40,7,2)"}));
    EXPECT_TRUE(window.actions.contains("startTimer1(500)")) << "the watchdog covers the first record";
    EXPECT_TRUE(appState().operationBusy);
    EXPECT_TRUE(appState().outlookWriteActive);
    api.clear();
    deliver("W_CountOK");
    storedPut();
    EXPECT_EQ(recordCalls(), (QStringList{"syph(1)", "addFlashPb(Bob,Friend,32,1)", "addFlashPb(Mobile phone,1,1,1)",
                                          "addFlashPb(Email,b@x.org,6,1)", "addFlashPb(Email,b@x.org,40,1)"}));
    api.clear();
    storedPut();
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "addPbItem(Ann Lee,1380013,2)"})) << "first free SIM position";
    window.actions.clear();
    api.clear();
    storedPut();
    EXPECT_EQ(api.calls(), (QStringList{"syph(0)", "disMaskCall"}));
    EXPECT_TRUE(window.actions.contains("message:Handset update from outlook completed."));
    EXPECT_TRUE(window.actions.contains("procPBdelall"));
    EXPECT_EQ(appState().outlookSyncRow, 0);
    EXPECT_FALSE(appState().operationBusy);
    EXPECT_FALSE(appState().outlookWriteActive);
    EXPECT_EQ(appState().curPage, 0);
    EXPECT_EQ(box.texts.size(), 1) << "only the question; no message between the records";
}

TEST_F(SyncFromStore, NothingDifferentSendsNoRecord) {
    store->writeCard("1.vcf", card({"FN:Bob Ray", "N:Ray;Bob;;;", "TEL;TYPE=CELL:1 2", "ADR;TYPE=HOME:;;1 Main St;;;;",
                                    "X-CORVANE-GROUP:Friend"}));
    store->writeCard("2.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:5", "X-CORVANE-STORAGE:1"}));
    addRow("Bob Ray", "Mobile phone:12;Address:1 Main St;", "Friend", "Handset", 2);
    addRow("Ann", "Phone:5", "", "SIM card", 3);
    // No group in the card: the handset filed the entry in the default group.
    store->writeCard("3.vcf", card({"FN:Cy", "N:;Cy;;;", "TEL;TYPE=CELL:3"}));
    addRow("Cy", "Mobile phone:3;", "Default", "Handset", 4);
    // Nor does a card carry a group byte none of the six that the handset gave the entry.
    store->writeCard("4.vcf", card({"FN:Dee", "N:;Dee;;;", "TEL;TYPE=CELL:4"}));
    addRow("Dee", "Mobile phone:4;", "7", "Handset", 5);
    procSyncFromOutlook();
    EXPECT_EQ(api.calls(), (QStringList{"maskCall", "disMaskCall"}));
    EXPECT_EQ(box.texts.last(), "Content in outlook and handset already in sync");
    EXPECT_FALSE(appState().operationBusy);
    EXPECT_EQ(appState().outlookSyncRow, 0);
}

TEST_F(SyncFromStore, RecordsThatCannotGoAsTheyAreAreSkippedMovedOrEndTheRun) {
    // Chinese words: an address of blanks gives the item "地址:", too short to be a line.
    store.reset();
    store = std::make_unique<outlooktest::ScratchContacts>(0);
    store->writeCard("1.vcf", card({"FN:Zed", "N:;Zed;;;", "ADR;TYPE=HOME:;;  ;;;;"}));
    store->writeCard("2.vcf", card({"FN:Yan", "N:;Yan;;;", "TEL;TYPE=CELL:7", "X-CORVANE-STORAGE:1"}));
    store->writeCard("3.vcf", card({"FN:Xia", "N:;Xia;;;", "TEL;TYPE=CELL:8"}));
    view.simUsedAtRead = 0;
    std::fill(view.simSlotUsed.begin(), view.simSlotUsed.end(), 1);  // counts and positions disagree
    addRow("Someone", "Mobile phone:9;", "", "Handset", 1);
    procSyncFromOutlook();
    // Zed sends nothing and is passed over; Yan finds no SIM position and becomes a handset entry.
    EXPECT_EQ(api.calls().mid(1, 4), (QStringList{QString::fromUtf8("addFlashPb(Yan,默认,30,1)"),
                                                  QString::fromUtf8("addFlashPb(移动电话,7,1,1)"),
                                                  QString::fromUtf8("addFlashPb(移动电话,7,40,1)"), "getFpbFreeItem"}));
    api.onCall = [](const QString& call) {
        if (call.startsWith("addFlashPb")) throw std::runtime_error("link refused");
    };
    window.actions.clear();
    storedPut();
    api.onCall = nullptr;
    EXPECT_EQ(appState().outlookSyncRow, 0);
    EXPECT_FALSE(appState().operationBusy);
    EXPECT_FALSE(appState().outlookWriteActive);
    EXPECT_TRUE(window.actions.filter("message:").value(0).contains(QString::fromUtf8("link refused")))
        << window.actions.join('|').toStdString();
    EXPECT_TRUE(api.calls().contains("disMaskCall"));
}

TEST_F(SyncFromStore, ARecordPutTheHandsetDidNotTakeIsNotTakenInAndStopsTheRun) {
    store->writeCard("1.vcf", card({"FN:Bob", "N:;Bob;;;", "TEL;TYPE=CELL:1"}));
    store->writeCard("2.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:2"}));
    addRow("Someone", "Mobile phone:9;", "", "Handset", 1);
    procSyncFromOutlook();
    ASSERT_EQ(appState().outlookSyncRow, 1);
    api.clear();
    deliver("W_CountOK");
    storedPut(false);
    EXPECT_TRUE(api.callsNamed("syph").isEmpty());
    EXPECT_TRUE(api.callsNamed("addFlashPb").isEmpty()) << "no next record";
    EXPECT_EQ(appState().outlookSyncRow, 0);
    EXPECT_FALSE(appState().outlookWriteActive);
    EXPECT_EQ(window.actions.filter("message:"),
              QStringList{"message:Handset update from outlook stopped after a failure: the handset did not take the "
                          "record of Bob\nRecords written to the handset: 0"});
}

TEST_F(SyncFromStore, AContactWithANumberTooLongIsPassedOverAndNamedAtTheEnd) {
    store->writeCard("1.vcf", card({"FN:Zed", "N:;Zed;;;", "TEL;TYPE=CELL:11111111111111111111111111111111111111111"}));
    store->writeCard("2.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:2"}));
    addRow("Someone", "Mobile phone:9;", "", "Handset", 1);
    procSyncFromOutlook();
    EXPECT_EQ(api.callsNamed("addFlashPb").value(0), "addFlashPb(Ann,Default,30,1)") << "Zed sends nothing";
    EXPECT_EQ(box.texts.size(), 1) << "only the question: no message box while the run goes on";
    window.actions.clear();
    completeRecords();
    EXPECT_EQ(window.actions.filter("message:"),
              QStringList{"message:Handset update from outlook completed.\nNot written, a number is longer than 40 "
                          "characters: Zed"});
}

TEST_F(SyncFromStore, TheWatchdogEndsAStalledRecordAndClearsTheWriteFlag) {
    store->writeCard("1.vcf", card({"FN:Bob", "N:;Bob;;;", "TEL;TYPE=CELL:1"}));
    addRow("Someone", "Mobile phone:9;", "", "Handset", 1);
    procSyncFromOutlook();
    ASSERT_EQ(appState().outlookSyncRow, 1);
    bool lost = false;
    for (int i = 0; i < 40 && !lost; ++i) lost = connection().timer1Tick();
    EXPECT_TRUE(lost);
    EXPECT_EQ(appState().outlookSyncRow, 0);
    EXPECT_FALSE(appState().outlookWriteActive);
    EXPECT_FALSE(appState().operationBusy);
}

TEST_F(SyncFromStore, ALostLinkEndsTheRunThroughItsOneEndAndSaysSo) {
    store->writeCard("1.vcf", card({"FN:Bob", "N:;Bob;;;", "TEL;TYPE=CELL:1"}));
    store->writeCard("2.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:2"}));
    addRow("Someone", "Mobile phone:9;", "", "Handset", 1);
    procSyncFromOutlook();
    ASSERT_EQ(appState().outlookSyncRow, 1);
    ASSERT_TRUE(runningOperations().running(OperationKind::ContactSync));
    // A second sync asked for meanwhile leaves the running one alone.
    procSyncToOutlook();
    procSyncFromOutlook();
    EXPECT_EQ(box.texts.mid(1), (QStringList{"A contact sync is under way; please wait until it ends.",
                                             "A contact sync is under way; please wait until it ends."}));
    EXPECT_EQ(appState().outlookSyncRow, 1);
    EXPECT_TRUE(appState().operationBusy);
    deliver("W_CountOK");
    storedPut();  // Bob's record is in; Ann's goes out
    ASSERT_EQ(appState().outlookSyncRow, 2);
    window.actions.clear();
    api.clear();
    deliver("W_DISCONNECT");
    EXPECT_FALSE(runningOperations().running(OperationKind::ContactSync));
    EXPECT_EQ(appState().outlookSyncRow, 0);
    EXPECT_FALSE(appState().operationBusy);
    EXPECT_FALSE(appState().outlookWriteActive);
    EXPECT_TRUE(window.actions.contains("procPBdelall"));
    EXPECT_EQ(window.actions.filter("message:"),
              QStringList{"message:The link was lost while synchronizing the contacts; the sync did not finish.\r\n"
                          "Records written to the handset: 1\nThe record of Ann was being written: the handset's "
                          "entry may be unchanged or incomplete"});
    EXPECT_TRUE(api.callsNamed("addFlashPb").isEmpty()) << "no next record";
    EXPECT_FALSE(recordWriteJob().has_value()) << "the record in flight is forgotten";
    EXPECT_TRUE(phonebook().pbReloadNeeded);
}

TEST_F(SyncFromStore, AStoreThatCannotBeOpenedIsReported) {
    QDir().mkpath(QFileInfo(store->path()).path());
    QFile blocker(store->path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    appState().operationBusy = true;
    addRow("Someone", "Mobile phone:9;", "", "Handset", 1);
    procSyncFromOutlook();
    ASSERT_EQ(box.texts.size(), 2);
    EXPECT_TRUE(box.texts[1].startsWith("Cannot open the contacts folder: "));
    EXPECT_EQ(api.calls(), (QStringList{"maskCall", "disMaskCall"}));
    EXPECT_FALSE(appState().operationBusy);
}

TEST_F(SyncFromStore, ARewriteKeepsWhatTheContactCannotCarryAndOnlyComparesWhatItHolds) {
    // Entries as the handset holds them: QQ items and a second number of a kind have no
    // contact field; neither has the default choice.
    view.rows.push_back({"Ann", "Mobile phone:111;Mobile phone:222;QQ number:12345;", "Default", "Handset", "4",
                         "Mobile phone"});
    view.rows.push_back({"Bo", "Mobile phone:1;Fax number:4;QQ number:9;Notes:kept;", "Friend", "Handset", "6",
                         "Fax number"});
    view.handsetUsedAtRead = 2;
    // Ann's contact as the sync to the folder made it; Bo's lost its note in another tool and
    // gained an e-mail address.
    store->writeCard("ann.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:111"}));
    store->writeCard("bo.vcf", card({"FN:Bo", "N:;Bo;;;", "TEL;TYPE=CELL:1", "TEL;TYPE=WORK,FAX:4",
                                     "EMAIL:bo@x.org", "CATEGORIES:Friend"}));
    procSyncFromOutlook();
    // Bo: his entry's items with the contact's put in before the note, which stays last; the fax
    // still the default (104, close 4).
    EXPECT_EQ(recordCalls(), (QStringList{"maskCall", "modFlashPb(Bo,Friend,32,6,1)", "modFlashPb(Mobile phone,1,1,6,1)",
                                          "modFlashPb(Fax number,4,104,6,1)", "modFlashPb(QQ number,9,11,6,1)",
                                          "modFlashPb(Email,bo@x.org,6,6,1)", "modFlashPb(Notes,kept,9,6,1)",
                                          "modFlashPb(Notes,kept,40,6,4)"}));
    window.actions.clear();
    completeRecords();
    EXPECT_EQ(window.actions.filter("message:"), QStringList{"message:Handset update from outlook completed."})
        << "Ann's contact holds nothing her entry does not";

    // Ann's contact changes: her entry holds two mobile numbers, which a record keeps one of.
    store->writeCard("ann.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:111", "EMAIL:ann@x.org"}));
    view.rows[1].info = "Mobile phone:1;Fax number:4;Email:bo@x.org;Notes:kept;";  // as the handset took it
    appState().curPage = PagePhonebook;
    appState().pbLoaded = true;
    api.clear();
    procSyncFromOutlook();
    EXPECT_TRUE(api.callsNamed("modFlashPb").isEmpty()) << api.calls().join('|').toStdString();
    EXPECT_EQ(window.actions.filter("message:").last(),
              "message:Handset update from outlook completed.\nNot rewritten, the handset entry holds two numbers of "
              "one kind and a rewrite would lose one: Ann");

    // Her card with both numbers: as they are on the handset, nothing to do; the second one
    // changed in another tool, the entry is named, not rewritten.
    for (const char* second : {"222", "333"}) {
        store->writeCard("ann.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:111", QByteArray("TEL;TYPE=CELL:") + second}));
        appState().curPage = PagePhonebook;
        appState().pbLoaded = true;
        api.clear();
        box.texts.clear();
        window.actions.clear();
        procSyncFromOutlook();
        completeRecords();
        EXPECT_TRUE(api.callsNamed("modFlashPb").isEmpty()) << second;
        const QStringList said = box.texts + window.actions.filter("message:");
        EXPECT_EQ(said.last(), QString(second) == "222" ? "Content in outlook and handset already in sync"
                                                        : "message:Handset update from outlook completed.\nNot rewritten, "
                                                          "the handset entry holds two numbers of one kind and a "
                                                          "rewrite would lose one: Ann")
            << said.join('|').toStdString();
    }
}

TEST_F(SyncFromStore, FilesPassedOverAreNamedAndEveryCardOfAnExportIsAContact) {
    store->writeCard("export.vcf", card({"FN:Ann", "N:;Ann;;;", "TEL;TYPE=CELL:1"}) +
                                       card({"FN:Bob", "N:;Bob;;;", "TEL:2",
                                             "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=91=A8=E6=9C=AB"}));
    store->writeCard("bad.vcf", "BEGIN:VCARD\r\nFN:x\r\n");
    addRow("Ann", "Mobile phone:1;", "Default", "Handset", 1);
    procSyncFromOutlook();
    // Bob's untyped number goes to the first free field, the mobile; his 2.1 note goes decoded.
    EXPECT_EQ(recordCalls().mid(1, 3), (QStringList{"addFlashPb(Bob,Default,30,1)", "addFlashPb(Mobile phone,2,1,1)",
                                                    QString::fromUtf8("addFlashPb(Notes,周末,9,1)")}));
    window.actions.clear();
    completeRecords();
    EXPECT_EQ(window.actions.filter("message:"),
              QStringList{"message:Handset update from outlook completed.\nPassed over, these contact files cannot be "
                          "read: bad.vcf"});
    EXPECT_EQ(store->cards(), (QStringList{"bad.vcf", "export.vcf"})) << "the handset direction writes no file";
}

TEST(SyncFromStoreRules, MatchingAndCapacityPasses) {
    outlooktest::ScratchContacts english(1);
    std::vector<SyncRow> rows{
        {"Ann", "Mobile phone:1;", "", "Handset", "1", 0},   // equal
        {"ann", "Mobile phone:2;", "", "Handset", "2", 0},   // same name, differs: rewrite
        {"Bob", "Phone:3", "", "SIM card", "3", 0},          // entry in the other storage: new
        {"Cy", "Phone:4", "", "SIM card", "4", 0},           // no entry: new SIM
        {"Di", "Phone:5", "", "SIM card", "5", 0},           // no entry: new SIM, card full
        {"Ed", "Mobile phone:6;", "", "Handset", "6", 0},    // no entry: new handset
    };
    const std::vector<PbRow> phonebook{{"ANN", "Mobile phone:1;", "", "Handset", "11"},
                                       {"Bob", "Mobile phone:3;", "", "Handset", "12"}};
    EXPECT_TRUE(SyncFromOutlook::match(rows, phonebook));
    std::vector<int> marks;
    for (const SyncRow& r : rows) marks.push_back(r.mark);
    EXPECT_EQ(marks, (std::vector<int>{0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(rows[1].index, "11");
    EXPECT_TRUE(SyncFromOutlook::simCapacityPass(rows, 8, 10));
    EXPECT_EQ(rows[3].storage, "SIM card");
    EXPECT_EQ(rows[4].storage, "Handset") << "the surplus goes to the handset";
    EXPECT_FALSE(SyncFromOutlook::handsetCapacityPass(rows, 1, 10));
    EXPECT_TRUE(SyncFromOutlook::handsetCapacityPass(rows, 9, 10));
}

// What the handset keeps of a contact, in both languages: a note or a name longer than its
// field goes cut and is named, and the entry holding the cut form is in sync with the card; a
// character outside the handset's code page keeps the contact off the handset, named with the
// character, and so does a line break, which the handset would give back as a blank, named with
// its value; a second number of a kind is named, whether its entry is written now or was in
// sync already.
TEST_F(SyncFromStore, WhatTheHandsetCannotKeepIsNamedAndItsCutFormIsNoChange) {
    const QString note = QString::fromUtf8("周一上午十点在三楼会议室讨论新产品发布计划，请带上材料 and the ASCII text after it");
    const QString longName = "Maximilian Alexander Christopher Montgomery-Fitzgerald of Kent";
    struct Language {
        int ui;
        const char* expected;
    };
    const Language languages[] = {
        {1, "message:Handset update from outlook completed.\n"
            "Not written, the handset cannot store a character of: MüllerJürgen (\"ö\")\n"
            "Not written, the handset would not give a value back whole: Kim Ray (\"line one<U+000A>line two\" holds a "
            "line break, which the handset's phonebook reads back as a blank)\n"
            "Cut to what the handset holds (the cards on the PC keep the whole text): %1 (name, Notes)\n"
            "Not on the handset, whose entry keeps one number of a kind: Ann Lee (Mobile phone:222), %1 (Mobile phone:02)"},
        {0, "message:手机从outlook更新完成\n"
            "这些联系人含有手机不能保存的字符，没有写入手机：MüllerJürgen（“ö”）\n"
            "这些联系人的内容从手机读回时不会保持原样，没有写入手机：Kim Ray（“line one<U+000A>line two”含有换行，"
            "手机的电话簿读回时换行会变成空格）\n"
            "这些联系人的内容超出手机能保存的长度，已截短写入手机（电脑上的卡片保持原样）：%1（名字、记事）\n"
            "手机记录每类号码只保存一个，这些号码没有写入手机：Ann Lee（移动电话:222）, %1（移动电话:02）"},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.ui);
        store.reset();  // its folder and language go before the next one's come
        store = std::make_unique<outlooktest::ScratchContacts>(language.ui);
        const CaptionTable& cap = captions();
        view = PhonebookView{};
        view.simTotalAtRead = view.simPbTotal = 10;
        view.handsetTotalAtRead = 100;
        auto& s = appState();
        s.curPage = PagePhonebook;
        s.pbLoaded = true;
        store->writeCard("zhou.vcf", card({"FN:周杰", "N:周;杰;;;", "TEL;TYPE=CELL:139",
                                           QString("NOTE:" + note).toUtf8().constData()}));
        store->writeCard("j.vcf", card({"FN:Jürgen Müller", "N:Müller;Jürgen;;;", "TEL;TYPE=CELL:1",
                                        "ADR;TYPE=HOME:;;Königstraße 5;;;;"}));
        store->writeCard("kim.vcf", card({"FN:Kim Ray", "N:Ray;Kim;;;", "TEL;TYPE=CELL:5", "NOTE:line one\\nline two"}));
        store->writeCard("ann.vcf", card({"FN:Ann Lee", "N:Lee;Ann;;;", "TEL;TYPE=CELL:111", "TEL;TYPE=CELL:222"}));
        store->writeCard("long.vcf", card({QString("FN:" + longName).toUtf8().constData(),
                                           "N:Montgomery-Fitzgerald of Kent;Maximilian Alexander Christopher;;;", "TEL;TYPE=CELL:01",
                                           "TEL;TYPE=CELL:02", QString("NOTE:" + note).toUtf8().constData()}));
        // The entries as the handset holds them after an earlier sync: the note cut to its field.
        addRow(QString::fromUtf8("周杰"), cap.CapMobilePhone + ":139;" + cap.CapNotes + ':' + cutToUtf8Bytes(note, 72) + ';',
               cap.CapDefault, cap.CapHandset, 1);
        addRow("Ann Lee", cap.CapMobilePhone + ":111;", cap.CapDefault, cap.CapHandset, 2);
        api.clear();
        window.actions.clear();
        procSyncFromOutlook();
        // Only the long-named contact goes, its name and note cut by the record writer.
        const QStringList sent = api.callsNamed("addFlashPb");
        ASSERT_FALSE(sent.isEmpty()) << box.texts.join('|').toStdString();
        EXPECT_EQ(sent[0], "addFlashPb(" + cutToUtf8Bytes(longName, 60) + ',' + cap.CapDefault + ",30,1)");
        EXPECT_TRUE(sent.contains("addFlashPb(" + cap.CapNotes + ',' + cutToUtf8Bytes(note, 72) + ",9,1)"))
            << sent.join('|').toStdString();
        EXPECT_TRUE(api.callsNamed("modFlashPb").isEmpty()) << "周杰's entry holds what the handset keeps of her card";
        completeRecords();
        EXPECT_EQ(window.actions.filter("message:"), QStringList{QString::fromUtf8(language.expected).arg(longName)});
        EXPECT_EQ(api.callsNamed("addFlashPb").filter(",40,").size(), 1) << "one record";
    }
}
