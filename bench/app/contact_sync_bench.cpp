// contact_sync_bench - run by hand: "Outlook sync from handset" (the phonebook into the contacts
// folder) of 1,000 and 10,000 handset contacts, through the real main window, connected to the
// simulated handset; the phonebook list the sync reads is made up of that many entries.
//
//   build/bin/bench_contact_sync_bench
//
// For each size, into an empty folder and again into the folder the first run filled (every
// card read, nothing to write), reports the run's wall time and the longest time the window's
// event loop stood still while it ran (a 1 ms timer notes the gaps between its firings), and
// the process's peak RSS.
#include "WindowBench.h"
#include "../../tests/app/connection/E2eProgram.h"
#include "HandsetProcess.h"

#include "outlook/OutlookSyncRun.h"

#include <sys/resource.h>

#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

std::string g_e2eFolder;

namespace {

using Clock = std::chrono::steady_clock;

corvane::PhonebookView phonebookOf(int contacts) {
    const char* surnames[] = {"张", "李", "王", "赵", "刘", "陈", "杨", "黄"};
    corvane::PhonebookView view;
    view.handsetTotalAtRead = contacts;
    view.handsetUsedAtRead = contacts;
    for (int i = 0; i < contacts; ++i) {
        QString info = "Mobile phone:139" + QString::number(10000000 + i) + ';';
        if (i % 3 == 0) info += "Office number:0106" + QString::number(1000000 + i) + ';';
        if (i % 5 == 0) info += "Email:user" + QString::number(i) + "@example.com;";
        view.rows.push_back({QString::fromUtf8(surnames[i % 8]) + QString::fromUtf8("客户") + QString::number(i), info,
                             "Default", "Handset", QString::number(i + 1), {}});
    }
    return view;
}

struct SyncRun {
    double seconds = 0;
    double longestStallMs = 0;
    double stallEndedAt = 0;  // seconds after the start
    QString message;
};

// One sync to the contacts, started from the menu as the user does, with the stall meter on.
SyncRun syncToFolder(e2e::Program& program) {
    SyncRun run;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    QTimer meter;
    meter.setInterval(1);
    QObject::connect(&meter, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last).count();
        if (gap > run.longestStallMs) {
            run.longestStallMs = gap;
            run.stallEndedAt = std::chrono::duration<double>(now - start).count();
        }
        last = now;
    });
    program.messages.answers = {corvane::MessageAnswer::Ok};
    const qsizetype before = program.messages.texts.size();
    QTimer::singleShot(0, [] { corvane::shell().menuItemClick(QStringLiteral("mnuToutlook")); });
    meter.start();
    last = Clock::now();
    e2e::waitUntil([&] { return program.messages.texts.size() > before + 1; }, 600000);  // the question, the end
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    meter.stop();
    run.message = program.messages.texts.last();
    return run;
}

TEST(ContactSyncBench, LongestEventLoopStallOfTheSyncToTheContacts) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    for (const int contacts : {1000, 10000}) {
        QTemporaryDir folder;
        qputenv("CORVANE_CONTACTS_DIR", (folder.path() + "/contacts").toUtf8());
        const corvane::PhonebookView view = phonebookOf(contacts);
        corvane::setPhonebookViewProvider([&view] { return view; });
        for (const char* into : {"an empty folder", "the folder it filled"}) {
            const SyncRun run = syncToFolder(program);
            EXPECT_EQ(run.message, "Outlook sync from handset completed.");
            const qsizetype cards = QDir(folder.path() + "/contacts").entryList({"*.vcf"}).size();
            std::printf("%5d contacts into %s: %.2f s, longest event-loop stall %.0f ms (ending %.2f s in), %lld cards "
                        "in the folder\n",
                        contacts, into, run.seconds, run.longestStallMs, run.stallEndedAt, static_cast<long long>(cards));
            EXPECT_EQ(cards, contacts);
        }
        corvane::setPhonebookViewProvider(nullptr);
    }
    qunsetenv("CORVANE_CONTACTS_DIR");
    std::printf("peak RSS: %.1f MB\n", windowbench::peakRssMb());
}

}  // namespace

int main(int argc, char** argv) { return windowbench::run(argc, argv); }
