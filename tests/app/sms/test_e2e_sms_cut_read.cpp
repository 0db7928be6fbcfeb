// End to end: a read of the messages cut by a lost link says that its lists are incomplete.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"

#include "shell/CaptionTable.h"
#include "sms/DeliveredSms.h"
#include "sms/SmsPage.h"

#include <QFile>
#include <QTreeWidget>

extern std::string g_e2eFolder;

namespace {

using corvane::shell;

// The texts of the non-empty rows of a list.
QStringList shownTexts(e2e::Program& p, const char* list) {
    QStringList texts;
    QTreeWidget* view = e2e::listView(p, list);
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (!view->topLevelItem(i)->text(0).isEmpty()) texts << view->topLevelItem(i)->text(1);
    return texts;
}

const QString kIncomplete =
    "The messages were not read in full; the lists show only the messages read. Please read again.";

// The sample handset keeps its messages in slots 0 to 3 (block sms0000) and 21 (block sms0001);
// the slot table is the read's first fetch, slot 21 its last.
TEST(E2eSmsCutRead, ACutReadSaysItsListIsIncomplete) {
    struct Case {
        const char* name;
        std::function<bool(testsupport::HandsetProcess&)> cut;  // pulls the cable at some point of the read
        bool slot21Lost;   // the handset message in slot 21 is missing from the lists
        bool slot0Lost;    // and the one in slot 0
    };
    const Case cases[] = {
        {"the link lost during the slot table's fetch",
         [](testsupport::HandsetProcess& h) { return h.failNext("AT*STARTUL=/app/sms/smstab", 1, "<hangup>"); }, true, true},
        {"the link lost during the last slot's fetch",
         [](testsupport::HandsetProcess& h) { return h.failNext("AT*STARTUL=/app/sms/dt/sms0001", 1, "<hangup>"); }, true, false},
        {"slow fetches, the cable pulled during the last one",
         [](testsupport::HandsetProcess& h) {
             // Every fetch's blocks answered late; once the last slot's fetch is asked for,
             // the handset goes silent.
             return h.delayNext("AT*GET", 200, 100) &&
                    e2e::waitUntil([&] { return e2e::countCommands(h, "AT*STARTUL=/app/sms/dt/sms0001") > 0; },
                                   e2e::kEventMs) &&
                    h.setSilent(true);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(corvane::deliveredSmsPath());
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        e2e::Program p(g_e2eFolder, handset);
        ASSERT_TRUE(p.started);
        corvane::InitCaptions();
        ASSERT_TRUE(e2e::connect(p)) << p.trace();
        shell().menuItemClick(QStringLiteral("mnusms"));
        shell().PictureButtons_Click(8);
        ASSERT_TRUE(c.cut(handset));
        ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.contains(kIncomplete); }, 3 * e2e::kEventMs))
            << p.messages.texts.join("|").toStdString() << " / " << p.trace();
        EXPECT_FALSE(p.progressShown());
        EXPECT_FALSE(p.state().modalOpen);
        // What was read shows; what was not is missing; the next Read reads again.
        const QStringList inbox = shownTexts(p, "ListView1");
        EXPECT_TRUE(inbox.contains("Your balance is 58.20.")) << inbox.join("\n").toStdString();
        EXPECT_EQ(inbox.contains("明天上午十点开会，别忘了带资料。"), !c.slot0Lost) << inbox.join("\n").toStdString();
        EXPECT_FALSE(p.state().smsLoaded);
        shell().ActiveBar21_ToolEvent(QStringLiteral("outbox"));
        const QStringList outbox = shownTexts(p, "ListView2");
        EXPECT_TRUE(outbox.contains("我到了，在门口等你。")) << outbox.join("\n").toStdString();
        EXPECT_EQ(outbox.contains("周六一起去爬山吗？"), !c.slot21Lost) << outbox.join("\n").toStdString();
    }
}

}  // namespace

CORVANE_E2E_MAIN()
