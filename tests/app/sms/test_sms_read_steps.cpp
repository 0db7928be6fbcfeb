// The dispatcher's steps of the message read: SIM part done, slot table, usedSlots one by one.
#include "../connection/ConnectionFixture.h"
#include "connection/LinkResults.h"
#include "connection/ProgressModel.h"
#include "shell/CaptionTable.h"
#include "sms/SmsCommands.h"
#include "sms/SmsPage.h"
#include "sms/SmsRead.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace corvane;

namespace {

class SmsReadSteps : public ConnectionFixture {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        InitCaptions();
        initSMSBuffer();
        makeConnected();
        ASSERT_TRUE(dir.isValid());
        state().appFolder = dir.path() + "/";
        state().curPage = PageSms;
        openProgress("Reading SMS in SIM card, please wait...");
    }
    // The handset's used usedSlots: each getFlashSms(from) answers the first at or after from.
    void useSlots(std::vector<int> usedSlots, int whenNone = 1000) {
        api.onCall = [this, usedSlots, whenNone](const QString& call) {
            if (!call.startsWith("getFlashSms(")) return;
            const int from = call.mid(12).chopped(1).toInt();
            api.flashSmsResult = 1000;
            if (from == 0 && usedSlots.empty()) api.flashSmsResult = whenNone;
            for (int s : usedSlots)
                if (s >= from) {
                    api.flashSmsResult = s;
                    break;
                }
        };
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(SmsReadSteps, SlotsFetchedOneByOneThenTheInboxFilled) {
    struct Case {
        const char* name;
        std::vector<int> usedSlots;
        int whenNone;
        QStringList calls;
        int failedPart;  // the part whose result block says failed: 0 the SIM card's list, 1 the
                         // slot table, 2... the slots; -1 none
        bool incomplete;
    };
    const std::vector<Case> cases = {
        {"slots 3 and 7", {3, 7}, 1000,
         {"getFlashSms(0)", "getFlashSms(4)", "getFlashSms(8)", "writeFlashSms", "disMaskCall"}, -1, false},
        {"no message in the handset", {}, 10000, {"getFlashSms(0)", "disMaskCall"}, -1, false},
        {"a slot table that cannot be used ends the read at once", {}, 1000, {"getFlashSms(0)", "disMaskCall"}, -1,
         true},
        {"the SIM card's list failed", {3}, 1000, {"getFlashSms(0)", "getFlashSms(4)", "writeFlashSms", "disMaskCall"},
         0, true},
        {"the slot table's fetch failed", {}, 10000, {"getFlashSms(0)", "disMaskCall"}, 1, true},
        {"the last slot's fetch failed", {3, 7}, 1000,
         {"getFlashSms(0)", "getFlashSms(4)", "getFlashSms(8)", "writeFlashSms", "disMaskCall"}, 3, true},
    };
    const QString incomplete =
        "message:The messages were not read in full; the lists show only the messages read. Please read again.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state().smsLoaded = false;
        openProgress("read");
        // The Read command queues the SIM card's list; its end unmasks the calls.
        procUploadSms();
        useSlots(c.usedSlots, c.whenNone);
        forget();
        // Each part's result block comes before its text.
        int part = 0;
        auto answer = [&](const QString& text) {
            const int id = text == "W_CMD_GET_SIM_SMS" ? RAVHELM_CMD_GET_SIM_SMS : RAVHELM_CMD_UPLOAD_FILE;
            linkResultRouter().deliver(id, LinkResultBlock{part++ == c.failedPart ? 0 : 1, 0});
            deliver(text);
        };
        answer("W_CMD_GET_SIM_SMS");
        EXPECT_EQ(progress().label(), "Reading SMS in handset, please wait...");
        EXPECT_EQ(api.calls(), (QStringList{"maskCall", "flashSmsInDFile"}));
        api.clear();
        for (size_t i = 0; i <= c.usedSlots.size(); ++i) answer("W_CMD_UPLOAD_FILE");
        EXPECT_EQ(api.calls().filter(QRegularExpression("Flash|MaskCall")), c.calls);
        EXPECT_EQ(state().smsReadState, 9);
        EXPECT_FALSE(progress().isOpen());
        EXPECT_FALSE(state().modalOpen);
        // A read with a hole says so, and the next Read reads again.
        EXPECT_EQ(window.actions.filter("message:"), c.incomplete ? QStringList{incomplete} : QStringList{});
        EXPECT_EQ(state().smsLoaded, !c.incomplete);
        EXPECT_EQ(smsPage().inbox.size(), 41u);  // filled up, though the files are missing
        // After the read, a further fetch on the page changes nothing.
        api.clear();
        deliver("W_CMD_UPLOAD_FILE");
        EXPECT_TRUE(api.calls().filter("Flash").isEmpty());
        smsPage().inbox.clear();
    }
}

TEST_F(SmsReadSteps, FetchesOnOtherPagesAreNotTheReadsSteps) {
    state().opPhase = 7;
    state().curPage = PagePhonebook;
    state().pbLoaded = true;
    forget();
    deliver("W_CMD_UPLOAD_FILE");
    EXPECT_TRUE(api.calls().filter("getFlashSms").isEmpty());
}
