// The compose window's rules for numbers, recipients and the text.
#include "shell/AppState.h"
#include "sms/ComposeRules.h"

#include <gtest/gtest.h>

using namespace corvane;

// Gives the compose window's rules plain values and compares their answers, without a window. A
// refusal comes back as the text to show, or empty when the recipient may be added, and its
// language follows the global uiLanguage.
TEST(ComposeRules, AddRecipient) {
    appState().uiLanguage = 1;
    struct Case {
        int count;
        QString number;
        bool pbLoaded;
        QString refusal;
    };
    // The phonebook counts only when the number is empty: the first two rows pass without it. A
    // count of 11 leaves room for a twelfth recipient, and at 12 even an empty number gets the
    // refusal for the full list.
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
    // This rule is narrower than the one above, which let a 'w' through.
    EXPECT_FALSE(compose::libraryAcceptsNumber("138w1"));
    EXPECT_FALSE(compose::libraryAcceptsNumber(""));
}

// The number box's warnings are the record editors' placement rules (tested with them).

// A change stands unless it makes a text of more than 70 characters longer.
TEST(ComposeRules, TypingStopsAt70AndALongerTextOnlyGetsShorter) {
    const QString seventy(70, 'x');
    const QString longText(149, 'y');
    struct Case {
        const char* what;
        QString before, after, accepted;
    };
    // A refused paste is dropped whole, not cut to 70, so "hi" stays.
    const Case cases[] = {
        {"typing up to 70", QString(69, 'x'), seventy, seventy},
        {"a key past 70", seventy, seventy + "z", seventy},
        {"a paste past 70", "hi", longText, "hi"},
        {"a long text shortened", longText, longText.left(148), longText.left(148)},
        {"a long text changed in place", longText, longText.left(148) + "z", longText.left(148) + "z"},
        {"a long text grown", longText, longText + "z", longText},
    };
    for (const Case& c : cases) EXPECT_EQ(compose::acceptedText(c.before, c.after), c.accepted) << c.what;
    EXPECT_EQ(compose::charactersLeft(seventy), 0);
    // 70 - 149 = -79: the result goes below zero and is not held at it.
    EXPECT_EQ(compose::charactersLeft(longText), -79);
    EXPECT_FALSE(compose::tooLongToSend(seventy));
    EXPECT_TRUE(compose::tooLongToSend(seventy + "z"));
}
