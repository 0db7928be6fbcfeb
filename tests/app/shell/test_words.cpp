// The word table, the menu captions and the small shared routines.
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/MenuCaptions.h"
#include "shell/SharedRoutines.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;

namespace {

class WordsTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetProgramState(); }
};

TEST_F(WordsTest, TableHoldsFortyNineDistinctWordsInOrder) {
    const auto& entries = captionEntries();
    ASSERT_EQ(entries.size(), 49u);
    std::set<std::string> names;
    for (const CaptionEntry& e : entries) names.insert(e.name);
    EXPECT_EQ(names.size(), 49u);
    EXPECT_STREQ(entries.front().name, "CapMobilePhone");
    EXPECT_STREQ(entries[16].name, "CapContact");
    EXPECT_STREQ(entries.back().name, "CapNoBackupInfo");
}

struct WordCase {
    QString CaptionTable::*member;
    const char* chinese;
    const char* english;
};

TEST_F(WordsTest, InitCaptionsFillsTheLanguageOfTheSetting) {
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
    for (int language : {0, 1}) {
        appState().uiLanguage = language;
        InitCaptions();
        for (const WordCase& c : cases) {
            EXPECT_EQ(captions().*c.member, QString::fromUtf8(language == 0 ? c.chinese : c.english))
                << c.english << " language " << language;
        }
        for (const CaptionEntry& e : captionEntries())
            EXPECT_EQ(captions().*e.member, QString::fromUtf8(language == 0 ? e.chinese : e.english)) << e.name;
    }
}

TEST_F(WordsTest, MenuCaptionsComeInBothLanguages) {
    ASSERT_EQ(menuCaptions().size(), 19u);
    EXPECT_STREQ(menuCaption("mnuFoutlook", 0), "手机从outlook同步");
    EXPECT_STREQ(menuCaption("mnuFoutlook", 1), "Handset sync from outlook");
    EXPECT_STREQ(menuCaption("mnuBook", 1), "Use instruction");
    EXPECT_STREQ(menuCaption("mnugame", 0), "Java");
    EXPECT_STREQ(menuCaption("pmnusendSMS", 0), "发送短信");
    EXPECT_STREQ(menuCaption("nothing", 0), "");
}

TEST_F(WordsTest, IsPhoneKeyAcceptsDialCharactersOnly) {
    for (int key : std::initializer_list<int>{'0', '5', '9', '*', '#', '+', 'p', 'P', 'w', 'W', 8}) EXPECT_TRUE(IsPhoneKey(key)) << key;
    for (int key : std::initializer_list<int>{'-', '.', ' ', 'a', 'q', 'x', 'W' + 1, 0, 13, 0x4e2d /* a double-byte character */})
        EXPECT_FALSE(IsPhoneKey(key)) << key;
}

TEST_F(WordsTest, ToolIdsStartAt20001) {
    EXPECT_EQ(NextToolId(), 20001);
    EXPECT_EQ(NextToolId(), 20002);
}

TEST_F(WordsTest, ToolFlagsSetAndClearOnlyTheirBits) {
    ToolFlagWord band;
    band.flags = 0x21;
    SetToolFlags(2048 | 512, band);
    EXPECT_EQ(band.flags, 0x21 | 2048 | 512);
    SetToolFlags(512, band);
    EXPECT_EQ(band.flags, 0x21 | 2048 | 512);
    ClearToolFlags(32 | 2 | 1, band);
    EXPECT_EQ(band.flags, 2048 | 512);
    ClearToolFlags(4, band);
    EXPECT_EQ(band.flags, 2048 | 512);
}

TEST_F(WordsTest, CheckSelectedAsksOnceWithoutASelection) {
    testsupport::ScriptedMessageBox box;
    appState().appTitle = " Vandrel VM-200 Lintora ";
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
    EXPECT_EQ(box.texts.size(), 2);
}

}  // namespace
