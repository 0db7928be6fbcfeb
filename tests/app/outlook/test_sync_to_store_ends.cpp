// The sync to the contacts works on a thread of its own while the window's events go on: a lost
// link, the watchdog or exit arriving meanwhile ends it through its one end (flags cleared, the
// progress window closed, the number of contacts written said), and the cards it wrote are
// whole; a run left alone ends with its own message and its bar at the end.
#include "SyncFixture.h"
#include "connection/Notifications.h"
#include "outlook/OutlookCommands.h"
#include "outlook/VCard.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

using namespace corvane;

namespace {

char g_name[] = "test";
char* g_argv[] = {g_name, nullptr};

}  // namespace

class SyncToStoreEnds : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        for (int i = 1; i <= kContacts; ++i)
            addRow("Contact" + QString::number(i), "Mobile phone:139" + QString::number(10000 + i) + ";Notes:n;", "Default",
                   "Handset", i);
        box.answers = {MessageAnswer::Ok};
    }
    // Every card in the folder reads back whole.
    void expectWholeCards() {
        for (const QString& name : store->cards()) {
            const std::optional<VCard> card = VCard::parse(store->readCard(name));
            ASSERT_TRUE(card.has_value()) << name.toStdString();
            EXPECT_TRUE(card->find("TEL") && card->find("NOTE")) << name.toStdString();
        }
    }

    static constexpr int kContacts = 500;
    int argc = 1;
    QCoreApplication app{argc, g_argv};
};

TEST_F(SyncToStoreEnds, ALostLinkTheWatchdogOrExitEndsTheRunThroughItsOneEnd) {
    const struct {
        const char* what;
        EndReason reason;
        std::function<void()> happen;
    } rows[] = {
        {"the link is lost", EndReason::LinkLost, [this] { deliver(notify::Disconnect); }},
        {"the watchdog fires", EndReason::Watchdog, [] { runningOperations().interruptAll(EndReason::Watchdog); }},
        {"the program exits", EndReason::Exit, [] { runningOperations().interruptAll(EndReason::Exit); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        view = PhonebookView{};
        box.texts.clear();
        window.actions.clear();
        SetUp();
        // Once the first card is in the folder, the event comes.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (store->cards().isEmpty()) return;
            poll.stop();
            row.happen();
        });
        poll.start(1);
        procSyncToOutlook();
        poll.stop();

        const int written = static_cast<int>(store->cards().size());
        EXPECT_GE(written, 1);
        const QString said = interruptedMessage(OperationKind::ContactSync, row.reason);
        EXPECT_EQ(box.texts.size(), 1) << "the question only: no message of the run's own end";
        const QStringList messages = window.actions.filter(QRegularExpression("^message:"));
        if (said.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << "exit says nothing";
        } else {
            EXPECT_EQ(messages, QStringList{"message:" + said + "\r\nContacts written to the PC: " + QString::number(written)});
        }
        EXPECT_FALSE(runningOperations().running(OperationKind::ContactSync));
        EXPECT_FALSE(appState().operationBusy);
        EXPECT_FALSE(appState().modalOpen);
        EXPECT_FALSE(connection().progress().isOpen());
        expectWholeCards();
    }
}

TEST_F(SyncToStoreEnds, ARunLeftAloneEndsWithItsMessageAndItsBarAtTheEnd) {
    std::vector<double> seen;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] { seen.push_back(connection().progress().bar().value); });
    sample.start(1);
    double last = 0;
    QTimer::singleShot(0, [&] { last = connection().progress().bar().max; });  // the window's events go on
    procSyncToOutlook();
    sample.stop();
    ASSERT_EQ(box.texts.size(), 2);
    EXPECT_EQ(box.texts.last(), "Outlook sync from handset completed.");
    EXPECT_EQ(store->cards().size(), kContacts);
    EXPECT_EQ(last, kContacts + 1) << "an event waiting when the run began was handled while it ran";
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(runningOperations().running(OperationKind::ContactSync));
    EXPECT_FALSE(appState().operationBusy);
    EXPECT_FALSE(connection().progress().isOpen());
    expectWholeCards();
}
