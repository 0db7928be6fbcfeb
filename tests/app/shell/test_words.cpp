// The word table, the menu captions and the small shared routines.
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MenuCaptions.h"
#include "shell/SharedRoutines.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

using namespace corvane;

namespace {

// Checks the shell's fixed texts and its small helpers. Each caption entry ties a name and two
// translations to a member of CaptionTable, and InitCaptions copies one language into captions(),
// Chinese for uiLanguage 0 and English for 1. A test therefore sets the language and fills again
// before it reads. Menu captions need no such fill, as they are looked up by control name and
// language. The fixture resets the global state before each test.
class WordsTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgramState(); }
};

TEST_F(WordsTest, TableHoldsFortyNineDistinctWordsInOrder) {
    const auto& entries = captionEntries();
    // Must hold before the checks below, since entries[16] would read past the end of a shorter
    // table.
    ASSERT_EQ(entries.size(), 49u);
    std::set<std::string> names;
    for (const CaptionEntry& e : entries) names.insert(e.name);
    // The set drops repeats, so 49 names left means that no name occurs twice.
    EXPECT_EQ(names.size(), 49u);
    EXPECT_STREQ(entries.front().name, "CapMobilePhone");
    EXPECT_STREQ(entries[16].name, "CapContact");
    EXPECT_STREQ(entries.back().name, "CapNoBackupInfo");
}

// Holds a pointer to a member instead of a text, so one case can be read from captions() again
// after each fill.
struct WordCase {
    QString CaptionTable::*member;
    const char* chinese;
    const char* english;
};

TEST_F(WordsTest, InitCaptionsFillsTheLanguageOfTheSetting) {
    // CapName and CapPersonName share one English word, as do CapRecipient and CapContact. Only
    // the Chinese round can tell whether the members of such a pair were swapped.
    const WordCase cases[] = {
        {&CaptionTable::CapMobilePhone, "移动电话", "Mobile phone"},
        {&CaptionTable::CapName, "名称", "Name"},
        {&CaptionTable::CapPersonName, "姓名", "Name"},
        {&CaptionTable::CapRecipient, "收件人", "Recipient"},
        {&CaptionTable::CapContact, "联系人", "Recipient"},
        {&CaptionTable::CapSizeBytes, "大小(字节)", "Size(Bytes)"},
        {&CaptionTable::CapReadingPhonebook, "正在读取电话簿，请稍候...", "Reading phonebook, please wait..."},
        {&CaptionTable::CapQQNickname, "QQ呢称", "QQ nickname"},
        {&CaptionTable::CapSIMCardFull, "SIM卡已满", "SIM card already full"},
        {&CaptionTable::CapNoBackupInfo, "手机中没有可备份的信息！", "No info can be backupe!"},
    };
    // Both languages run in one test, so the second fill has to overwrite the words of the first.
    for (int language : {0, 1}) {
        appState().uiLanguage = language;
        InitCaptions();
        for (const WordCase& c : cases) {
            EXPECT_EQ(captions().*c.member, QString::fromUtf8(language == 0 ? c.chinese : c.english))
                << c.english << " language " << language;
        }
        // Compares with the program's own table, which shows that each member gets its entry's
        // text but not that the text is right. The written list further down checks the wording.
        for (const CaptionEntry& e : captionEntries())
            EXPECT_EQ(captions().*e.member, QString::fromUtf8(language == 0 ? e.chinese : e.english)) << e.name;
    }
}

// The words as written down for the handset manager, independent of the program's own table:
// name, Chinese, English, in the order InitCaptions fills them.
struct WrittenPair {
    // For the menu list this holds the name of the control.
    const char* name;
    const char* chinese;
    const char* english;
};

// Texts are compared exactly, spelling and dots included, and rows by position. A word added,
// moved or reworded in the program's table needs the same change here.
const WrittenPair kWrittenWords[] = {
    {"CapMobilePhone", "移动电话", "Mobile phone"},
    {"CapOfficeNumber", "办公电话", "Office number"},
    {"CapFamilyNumber", "家庭号码", "Family number"},
    {"CapFaxNumber", "传真号码", "Fax number"},
    {"CapPagerNumber", "传呼机号码", "Pager number"},
    {"CapEmail", "电子邮件", "Email"},
    {"CapAddress", "地址", "Address"},
    {"CapPostalCode", "邮编", "Postal code"},
    {"CapRecipient", "收件人", "Recipient"},
    {"CapSender", "发件人", "Sender"},
    {"CapInfo", "信息", "Info"},
    {"CapName", "名称", "Name"},
    {"CapPersonName", "姓名", "Name"},
    {"CapStatus", "状态", "Status"},
    {"CapReceivingTime", "接收时间", "Receiving time"},
    {"CapStorageLocation", "存储位置", "Storage location"},
    {"CapContact", "联系人", "Recipient"},
    {"CapGroup", "组别", "Group"},
    {"CapSizeBytes", "大小(字节)", "Size(Bytes)"},
    {"CapPhone", "电话", "Phone"},
    {"CapNotes", "记事", "Notes"},
    {"CapFamily", "家庭", "Family"},
    {"CapDefault", "默认", "Default"},
    {"CapDefaultNumberType", "默认号码类型", "Default number type"},
    {"CapFriend", "朋友", "Friend"},
    {"CapSociety", "社会", "Society"},
    {"CapHandset", "手机", "Handset"},
    {"CapPrivate", "私人", "Private"},
    {"CapColleague", "同事", "Colleague"},
    {"CapUnread", "未读", "Unread"},
    {"CapUnsent", "未发送", "Unsent"},
    {"CapUnused", "未使用", "Unused"},
    {"CapPager", "寻呼机", "Pager"},
    {"CapRead", "已读", "Read"},
    {"CapSent", "已发送", "Sent"},
    {"CapUsed", "已使用", "Used"},
    {"CapBackuping", "正在备份", "Backuping"},
    {"CapReadingPhonebook", "正在读取电话簿，请稍候...", "Reading phonebook, please wait..."},
    {"CapSendingSMS", "正在发送短消息...", "Sending SMS..."},
    {"CapRestoring", "正在恢复", "Restoring"},
    {"CapPC", "本地", "PC"},
    {"CapDiskNotReady", "手机上的硬盘驱动器未准备好", "Disk in handset is not ready"},
    {"CapDiskReady", "手机上的硬盘驱动器准备好", "Disk in handset is ready"},
    {"CapQQNickname", "QQ呢称", "QQ nickname"},
    {"CapQQNumber", "QQ号码", "QQ number"},
    {"CapSIMCard", "SIM卡", "SIM card"},
    {"CapSIMCardFull", "SIM卡已满", "SIM card already full"},
    {"CapCollectingBackupInfo", "正在搜集手机中的备份信息...", "Collecting backup info, please wait..."},
    {"CapNoBackupInfo", "手机中没有可备份的信息！", "No info can be backupe!"},
};

TEST_F(WordsTest, EveryWordInBothLanguagesInItsOrder) {
    // The loop uses one index for both lists, so their lengths have to agree before it starts.
    ASSERT_EQ(std::size(kWrittenWords), captionEntries().size());
    for (int language : {0, 1}) {
        appState().uiLanguage = language;
        InitCaptions();
        for (size_t i = 0; i < std::size(kWrittenWords); ++i) {
            const WrittenPair& w = kWrittenWords[i];
            const CaptionEntry& e = captionEntries()[i];
            // Ends the test at the first name out of step, since one missing word would shift
            // every later row. The message counts words from one.
            ASSERT_STREQ(e.name, w.name) << "word " << i + 1;
            EXPECT_EQ(captions().*e.member, QString::fromUtf8(language == 0 ? w.chinese : w.english))
                << w.name << " language " << language;
        }
    }
}

const WrittenPair kWrittenMenuCaptions[] = {
    {"mnuFile", "文件", "File"},
    {"mnuFoutlook", "手机从outlook同步", "Handset sync from outlook"},
    {"mnuToutlook", "outlook从手机同步", "Outlook sync from handset"},
    {"mnuModem", "拨号上网", "Dial-up networking"},
    {"mnuBakup", "备份信息", "Backup info"},
    {"mnuRestore", "恢复信息", "Restore info"},
    {"mnuLink", "连接手机", "Connect handset"},
    {"mnuExit", "退出", "Exit"},
    {"mnuView", "视图", "View"},
    {"mnuwallpaper", "墙纸", "Picture"},
    {"mnumidi", "铃声", "Ring"},
    {"mnuphonebook", "电话本", "Contact"},
    {"mnusms", "短信", "SMS"},
    {"mnuphoto", "照片", "Photo"},
    {"mnugame", "Java", "Java"},
    {"mnuHelp", "帮助", "Help"},
    {"mnuabout", "关于", "About"},
    {"mnuBook", "使用说明", "Use instruction"},
    {"pmnusendSMS", "发送短信", "Send SMS"},
};

TEST_F(WordsTest, EveryMenuCaptionInBothLanguagesInItsOrder) {
    ASSERT_EQ(std::size(kWrittenMenuCaptions), menuCaptions().size());
    for (size_t i = 0; i < std::size(kWrittenMenuCaptions); ++i) {
        const WrittenPair& w = kWrittenMenuCaptions[i];
        // The position is checked through the list and the texts through the lookup by name, so
        // both ways to a caption are covered.
        EXPECT_STREQ(menuCaptions()[i].control, w.name) << i;
        EXPECT_STREQ(menuCaption(w.name, 0), w.chinese) << w.name;
        EXPECT_STREQ(menuCaption(w.name, 1), w.english) << w.name;
    }
}

TEST_F(WordsTest, MenuCaptionsComeInBothLanguages) {
    ASSERT_EQ(menuCaptions().size(), 19u);
    EXPECT_STREQ(menuCaption("mnuFoutlook", 0), "手机从outlook同步");
    EXPECT_STREQ(menuCaption("mnuFoutlook", 1), "Handset sync from outlook");
    EXPECT_STREQ(menuCaption("mnuBook", 1), "Use instruction");
    EXPECT_STREQ(menuCaption("mnugame", 0), "Java");
    EXPECT_STREQ(menuCaption("pmnusendSMS", 0), "发送短信");
    // An unknown control gives an empty string. A null pointer would fail here, because
    // EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(menuCaption("nothing", 0), "");
}

TEST_F(WordsTest, IsPhoneKeyAcceptsDialCharactersOnly) {
    // The 8 is the backspace code, which has to pass so that typed characters can be erased.
    for (int key : std::initializer_list<int>{'0', '5', '9', '*', '#', '+', 'p', 'P', 'w', 'W', 8}) EXPECT_TRUE(IsPhoneKey(key)) << key;
    // 'W' + 1 is 'X', the neighbour of an accepted letter, and 13 is the Enter key, which passes
    // no more than other control codes except backspace.
    for (int key : std::initializer_list<int>{'-', '.', ' ', 'a', 'q', 'x', 'W' + 1, 0, 13, 0x4e2d /* a double-byte character */})
        EXPECT_FALSE(IsPhoneKey(key)) << key;
}

TEST_F(WordsTest, ToolIdsStartAt20001) {
    // The expected ids are absolute, so no other call may have taken an id since the counter was
    // at its start.
    EXPECT_EQ(NextToolId(), 20001);
    EXPECT_EQ(NextToolId(), 20002);
}

TEST_F(WordsTest, ToolFlagsSetAndClearOnlyTheirBits) {
    ToolFlagWord band;
    // 0x21 is 32 + 1, two bits that setting other flags must leave alone.
    band.flags = 0x21;
    SetToolFlags(2048 | 512, band);
    EXPECT_EQ(band.flags, 0x21 | 2048 | 512);
    // Setting a bit that is already on changes nothing: the word stays 33 + 2560 = 2593, where
    // adding would give 3105.
    SetToolFlags(512, band);
    EXPECT_EQ(band.flags, 0x21 | 2048 | 512);
    // Bit 2 was never on. Clearing has to leave it off while 32 and 1 go, which toggling the bits
    // would not do.
    ClearToolFlags(32 | 2 | 1, band);
    EXPECT_EQ(band.flags, 2048 | 512);
    ClearToolFlags(4, band);
    EXPECT_EQ(band.flags, 2048 | 512);
}

TEST_F(WordsTest, CheckSelectedAsksOnceWithoutASelection) {
    testsupport::ScriptedMessageBox box;
    appState().appTitle = " Vandrel VM-200 Lintora ";
    // Zero is the one value that means no selection. The loop below shows that any other tried,
    // even -1, counts as selected.
    appState().itemSelected = 0;
    EXPECT_EQ(CheckSelected(), 0);
    ASSERT_EQ(box.texts.size(), 1);
    EXPECT_EQ(box.texts[0], QStringLiteral("没有选中任何一项"));
    EXPECT_EQ(box.titles[0], appState().appTitle);

    appState().uiLanguage = 1;
    EXPECT_EQ(CheckSelected(), 0);
    EXPECT_EQ(box.texts[1], QStringLiteral("No one is selected."));

    for (int selected : {1, 7, -1}) {
        appState().itemSelected = selected;
        EXPECT_EQ(CheckSelected(), 1);
    }
    // The three calls with a selection showed no message, so only the two earlier ones remain.
    EXPECT_EQ(box.texts.size(), 2);
}

}  // namespace
