// End to end: a SIM entry changed, a handset contact moved to the SIM card and back, and a
// move whose put the handset refuses, through the editor windows of the real program against
// the simulated handset; each checked in the simulator's stores and after a fresh read.
#include "RecordE2e.h"

using namespace recorde2e;

namespace {

size_t indexOf(const std::vector<std::string>& commands, const std::string& prefix) {
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].rfind(prefix, 0) == 0) return i;
    return commands.size();
}

TEST(E2eRecordEditor, SimEntryChangedAndHandsetContactMovedToTheSimAndBack) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const QString liu = QString::fromUtf8("刘洋");
    const QString chen = QString::fromUtf8("陈小明");

    // 1. The SIM entry at position 1 gets a new number.
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        EXPECT_EQ(control<QLineEdit>(edit, "Text2")->text(), "13600136000");
        type(edit, "Text2", "13600136001");
        press(edit, "Nstep");
    });
    doubleClick(program, liu);
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=1,0,1"})) << program.trace();
    // One message for the whole write, once the handset has taken the entry in.
    const QStringList done{"Phone list update completed"};
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty(); }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.messages.texts, done);
    program.messages.texts.clear();
    EXPECT_TRUE(simStore(handset).contains(QString::fromUtf8("1\t13600136001\t刘洋"))) << simStore(handset).toStdString();
    EXPECT_EQ(rowTexts(program, liu)[1], "Phone:13600136001");

    // 2. The last handset contact moves to the SIM card: the question is answered with OK, the number
    // is its mobile; the new SIM entry (free position 4) is taken in before the record goes.
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        choose(edit, "Combo1", 1);
        EXPECT_EQ(control<QLineEdit>(edit, "Text2")->text(), "15000001234");
        press(edit, "Nstep");
    });
    doubleClick(program, chen);
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=0,0,5,3", "AT*SYPH=2,1,6"})) << program.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() >= 2; }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.messages.texts,
              (QStringList{"Some info may be lost while forwarding from handset to SIM card, are you sure?", done[0]}))
        << "the completion comes once, after the old record was deleted";
    std::vector<std::string> sent = commandsFrom(handset, "AT*SYPH=1,0,1");
    EXPECT_LT(indexOf(sent, "AT*STARTDL"), indexOf(sent, "AT*SYPH=0,0,5,3"));
    EXPECT_LT(indexOf(sent, "AT*SYPH=0,0,5,3"), indexOf(sent, "AT*SYPH=2,1,"));
    EXPECT_TRUE(simStore(handset).contains(QString::fromUtf8("4\t15000001234\t陈小明")));
    EXPECT_FALSE(handsetStoreHolds(handset, chen));
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, chen).mid(1, 4), (QStringList{"Phone:15000001234", "", "SIM card", " 4"}));

    // 3. And back into the handset: the second step shows the number as a mobile; the handset
    // record is taken in before the SIM entry goes.
    program.messages.texts.clear();
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        choose(edit, "Combo1", 0);
        choose(edit, "Combo2", 3);  // Colleague
        whenShown(program, "FrmEdit2", [&](QDialog* items) {
            EXPECT_EQ(control<QListWidget>(items, "List1")->item(0)->text(), "Mobile phone:15000001234");
            press(items, "OKBn");
        });
        press(edit, "Nstep");
    });
    doubleClick(program, chen);
    ASSERT_TRUE(waitForCommandsDone(program, handset, {"AT*SYPH=2,0,4"})) << program.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty(); }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.messages.texts, done);
    sent = commandsFrom(handset, "AT*SYPH=2,1,");
    EXPECT_LT(indexOf(sent, "AT*SYPH=0,1,6,4"), indexOf(sent, "AT*SYPH=2,0,4"));
    EXPECT_FALSE(simStore(handset).contains(chen));
    EXPECT_TRUE(handsetStoreHolds(handset, chen));
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, chen).mid(1, 3), (QStringList{"Mobile phone:15000001234;", "Colleague", "Handset"}));
    EXPECT_EQ(rowTexts(program, liu)[1], "Phone:13600136001");
}

TEST(E2eRecordEditor, RefusedPutOrTakeInOfAMoveLeavesTheContactWhereItWas) {
    testsupport::HandsetProcess handset(sampleOptions());
    setenv("RAVHELM_PORTS", handset.devicePath().c_str(), 1);
    e2e::Program program(g_e2eFolder);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(connectAndRead(program)) << program.trace();
    const QString zhang = QString::fromUtf8("张伟");
    const QStringList before = rowTexts(program, zhang);

    ASSERT_TRUE(handset.failNext("*STARTDL", 1, "+CME ERROR: 5"));
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        choose(edit, "Combo1", 1);
        press(edit, "Nstep");
    });
    doubleClick(program, zhang);
    const QString failed = "Phone list update failed, the handset's records are unchanged";
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(failed); }, e2e::kEventMs))
        << program.trace();
    EXPECT_FALSE(sawCommand(handset, "AT*SYPH"));
    EXPECT_TRUE(handsetStoreHolds(handset, zhang));
    EXPECT_FALSE(simStore(handset).contains(zhang));
    EXPECT_EQ(rowTexts(program, zhang), before);  // the list shows what the handset still holds
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, zhang), before);

    // The put goes through but the handset refuses the take-in: the handset record stays.
    ASSERT_TRUE(handset.failNext("*SYPH", 1, "+CME ERROR: 4"));
    whenShown(program, "FrmEdit", [&](QDialog* edit) {
        choose(edit, "Combo1", 1);
        press(edit, "Nstep");
    });
    doubleClick(program, zhang);
    const QString kept = "The handset did not take the new entry in; the old one is kept";
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains(kept); }, e2e::kEventMs))
        << program.trace();
    EXPECT_TRUE(sawCommand(handset, "AT*SYPH=0,0,5,3"));
    EXPECT_FALSE(sawCommand(handset, "AT*SYPH=2,1,"));
    EXPECT_TRUE(handsetStoreHolds(handset, zhang));
    EXPECT_FALSE(simStore(handset).contains(zhang));
    ASSERT_TRUE(freshRead(program)) << program.trace();
    EXPECT_EQ(rowTexts(program, zhang), before);
}

}  // namespace

CORVANE_E2E_MAIN()
