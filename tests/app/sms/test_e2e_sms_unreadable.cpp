// End to end: a message the program cannot read whole never becomes a row, and the read says
// its lists are incomplete. A SIM list whose "+CMGL:" headers end after their status word; a
// handset message slot whose status byte is none of the four, with a body that reads like
// another slot's message line.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "shell/CaptionTable.h"
#include "sms/DeliveredSms.h"
#include "sms/SmsPage.h"

#include <QFile>
#include <QTreeWidget>

#include <fstream>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

const QString kIncomplete =
    "The messages were not read in full; the lists show only the messages read. Please read again.";

// The texts (second column) of the non-empty rows of a list.
QStringList shownTexts(e2e::Program& p, const char* list) {
    QStringList texts;
    QTreeWidget* view = e2e::listView(p, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (!view->topLevelItem(i)->text(0).isEmpty()) texts << view->topLevelItem(i)->text(1);
    return texts;
}

// Writes text over the body field of a handset message slot (block files of 20 records of
// 352 bytes, the body from byte 50, 210 bytes, zero-filled).
bool writeBody(const std::string& root, int slot, const std::string& text) {
    std::fstream block(root + "/app/sms/dt/sms0000", std::ios::in | std::ios::out | std::ios::binary);
    std::string field(210, '\0');
    field.replace(0, text.size(), text);
    return slot < 20 && block && block.seekp(slot * 352 + 50) &&
           block.write(field.data(), std::streamsize(field.size())) && block.flush();
}

// The sample handset: SIM messages 1 to 3 ("生日快乐！", "Your balance is 58.20.", and the stored
// "我到了，在门口等你。"); handset slots 0 to 3 and 21.
TEST(E2eSmsUnreadable, MessagesThatCannotBeReadWholeAreNoRowsAndTheReadSaysSo) {
    struct Case {
        const char* name;
        std::function<bool(testsupport::HandsetProcess&)> form;
        QStringList gone;  // texts that must not show in either list
        QStringList kept;  // texts that still show
    };
    const Case cases[] = {
        {"SIM list headers cut after their status word",
         [](testsupport::HandsetProcess& h) {
             // A body with commas, which a cut header would have let pass for the missing fields.
             std::ofstream(h.rootPath() + "/sim/messages.txt", std::ios::app)
                 << "4\tREC READ\t10010\t26/12/15,10:00:00+32\t1,2,3,Pay now\n";
             return h.control("variant cut-list-headers on");
         },
         {"生日快乐！", "Your balance is 58.20.", "我到了，在门口等你。", "Pay now", "1,2,3,Pay now"},
         {"明天上午十点开会，别忘了带资料。", "晚饭想吃什么？", "周六一起去爬山吗？"}},
        {"a handset slot of status 4 whose body reads like slot 0's line",
         [](testsupport::HandsetProcess& h) {
             return writeBody(h.rootPath(), 1, "0,REC UNREAD,13800138000,26/12/16 09:15,fake") &&
                    h.control("sms-status 1 4");
         },
         {"fake", "晚饭想吃什么？"},
         {"明天上午十点开会，别忘了带资料。", "Your balance is 58.20.", "我到了，在门口等你。", "周六一起去爬山吗？"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(corvane::deliveredSmsPath());
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        ASSERT_TRUE(c.form(handset));
        e2e::Program p(g_e2eFolder, handset);
        ASSERT_TRUE(p.started);
        corvane::InitCaptions();
        ASSERT_TRUE(e2e::connect(p)) << p.trace();
        ASSERT_TRUE(e2e::readSms(p)) << p.trace();
        ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kIncomplete); }, e2e::kEventMs))
            << p.messages.texts.join("|").toStdString() << " / " << p.trace();
        EXPECT_FALSE(p.state().modalOpen);
        EXPECT_FALSE(p.state().smsLoaded);  // the next Read reads again

        QStringList shown = shownTexts(p, "ListView1");
        shell().ActiveBar21_ToolEvent(QStringLiteral("outbox"));
        shown += shownTexts(p, "ListView2");
        for (const QString& text : c.gone) EXPECT_FALSE(shown.contains(text)) << text.toStdString();
        for (const QString& text : c.kept) EXPECT_TRUE(shown.contains(text)) << text.toStdString();
        // A row that names slot 0 (which its delete would remove) shows slot 0's own message.
        for (const corvane::InboxRow& row : corvane::smsPage().inbox)
            if (row.storage == "Handset,0") {
                EXPECT_EQ(row.text, QStringLiteral("明天上午十点开会，别忘了带资料。"));
            }
    }
}

}  // namespace

CORVANE_E2E_MAIN()
