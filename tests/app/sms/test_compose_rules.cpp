// The compose window's rules for numbers, recipients and the text.
#include "shell/AppState.h"
#include "sms/ComposeRules.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(ComposeRules, NumberWarnings) {
    appState().uiLanguage = 1;
    const std::vector<std::pair<QString, QString>> cases = {
        {"13800000000", ""},
        {"+861380w123p4", ""},
        {"138+00", "+只能出现在开头位置"},
        {"+86+138", "+只能出现一次"},
        {"+86w1w2", "w can only appear once "},
        {"86W1w2", ""},  // the later of the first "w" and the first "W" counts
        {"138p1", "p can only be behind w"},
        {"138p1w2", "p can only be behind w"},
    };
    for (const auto& [number, warning] : cases) EXPECT_EQ(compose::numberWarning(number), warning) << number.toStdString();
}

TEST(ComposeRules, AddRecipient) {
    appState().uiLanguage = 1;
    struct Case {
        int count;
        QString number;
        bool pbLoaded;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {0, "13800000000", false, ""},
        {11, "*#+WPwp0", false, ""},
        {12, "1", true, "12 recipients maximum"},
        {12, "", true, "12 recipients maximum"},
        {0, QString(21, '1'), true, "Number is too long, max. value 20"},
        {0, "138-000", true, "Please enter correct phone number!"},
        {0, "", false, "Please upload phonebook first."},
        {0, "", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compose::addRecipientRefusal(c.count, c.number, c.pbLoaded), c.refusal) << c.number.toStdString();
    EXPECT_TRUE(compose::libraryAcceptsNumber("+8613800"));
    EXPECT_FALSE(compose::libraryAcceptsNumber("138w1"));
    EXPECT_FALSE(compose::libraryAcceptsNumber(""));
}

TEST(ComposeRules, LongTextShownWholeCutWhenEdited) {
    const QString longText(100, 'x');
    EXPECT_EQ(compose::fittedText(longText, false), longText);
    EXPECT_EQ(compose::fittedText(longText, true), QString(70, 'x'));
    EXPECT_EQ(compose::charactersLeft(QString(70, 'x')), 0);
    EXPECT_EQ(compose::charactersLeft(longText), -30);
}
