// The SMS lists' rows into the message files and back: numbers in the number field, names
// looked up again on import, status words in the language on show.
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "sms/MessageFileRows.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The phonebook knows one contact.
ContactLookups lookups() {
    // The first lookup goes from number to name, the second from name to number. Both answer an
    // empty string for anyone but 张伟, so 10086 has no name to show.
    return {[](const QString& number) { return number == "13800138000" ? QStringLiteral("张伟") : QString(); },
            [](const QString& name) { return name == "张伟" ? QStringLiteral("13800138000") : QString(); }};
}

// Sets the language in the shared application state first, because InitCaptions() takes none as an
// argument, then returns the table by value. The language stays set after the call.
CaptionTable wordsIn(int language) {
    appState().uiLanguage = language;
    InitCaptions();
    return captions();
}

}  // namespace

TEST(MessageFileRows, ExportWritesTheNumber) {
    struct Case {
        const char* name;
        InboxRow row;
        QString party;
    };
    const Case cases[] = {
        {"contact with its number field", {"张伟", "hi", "Read", "26/12/01 09:30", "Handset,3", "1", "13800138000"},
         "13800138000"},
        {"no contact", {"10086", "hi", "Read", "26/12/01 09:30", "SIM card,1", "0", "10086"}, "10086"},
        {"contact without number field (an older import)", {"张伟", "hi", "Read", "", "", "1", ""}, "13800138000"},
        {"filler row", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the party is compared. In the third case the number field is empty, so 13800138000
        // can come only from looking up the name 张伟.
        EXPECT_EQ(messageFileRowOf(c.row, lookups()).party, c.party);
    }
    // The draft's last field, its number, is empty too, so the export has to find it through the
    // name. The file row's time stays empty.
    OutboxRow draft{"张伟", "see you", "Unsent", "PC", "1", 4, ""};
    EXPECT_EQ(messageFileRowOf(draft, lookups()), (MessageFileRow{"13800138000", "see you", "Unsent", {}}));
}

TEST(MessageFileRows, ImportLooksNamesUpAndShowsStatusInTheUiLanguage) {
    const CaptionTable english = wordsIn(1);
    struct Case {
        const char* name;
        MessageFileRow file;
        InboxRow shown;
    };
    // The sixth field of a shown row is "1" when the party is a known contact and "0" when not. A
    // filler row keeps even that field empty.
    const Case cases[] = {
        {"number of a contact, Chinese status", {"13800138000", "hi", "未读", "26/12/01 09:30"},
         {"张伟", "hi", "Unread", "26/12/01 09:30", "", "1", "13800138000"}},
        {"unknown number", {"10086", "hi", "已读", "t"}, {"10086", "hi", "Read", "t", "", "0", "10086"}},
        {"a name from an older file", {"张伟", "hi", "Read", "t"}, {"张伟", "hi", "Read", "t", "", "1", "13800138000"}},
        {"filler row", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importedInboxRow(c.file, lookups(), english), c.shown);
    }
    const OutboxRow out = importedOutboxRow({"13800138000", "x", "未发送", {}}, lookups(), english);
    EXPECT_EQ(out.recipient, "张伟");
    EXPECT_EQ(out.status, "Unsent");
    EXPECT_EQ(out.number, "13800138000");

    // A word is translated from either language into that of the table passed in. One already in
    // that language, or no status word at all, comes back unchanged.
    const CaptionTable chinese = wordsIn(0);
    for (const auto& [word, shown] : std::vector<std::pair<QString, QString>>{
             {"Sent", "已发送"}, {"Unsent", "未发送"}, {"Read", "已读"}, {"Unread", "未读"}, {"已读", "已读"}, {"other", "other"}})
        EXPECT_EQ(statusWordShown(word, chinese), shown) << word.toStdString();
    // The language outlives this test, so it goes back to 1 for those that run after it in the
    // same process.
    appState().uiLanguage = 1;
}
