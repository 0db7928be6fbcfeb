// ToOutlookRun.h - the sync to the contacts ("Outlook sync from handset") as it runs: the
// folder read and written on a thread of its own while the window goes on with its events in a
// local event loop, so the window repaints, the progress window moves, and a lost link, the
// watchdog, Disconnect or exit can end the run through its end routine, which tells the thread
// to stop at its next contact. The thread touches only the folder, the rows it was given and
// the caption words, which stay as they are while the program runs.
#pragma once

#include "outlook/OutlookSync.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {

class ProgressModel;

class ToOutlookRun {
public:
    // Binds the contacts folder; eachFile is called after each file read (the run may stop there).
    using Bind = std::function<ContactItems(const std::function<void()>& eachFile)>;

    ToOutlookRun(std::vector<PbRow> rows, Bind bind);
    // Runs the sync to its end or its stop, moving the progress bar; the window's events go on
    // meanwhile. Without an application object (no events to go on with) it runs on this thread.
    void run(ProgressModel& progress);
    // Tells the thread to stop at its next contact.
    void stop() { m_stop = true; }
    // Stops the thread and waits until it has: it stops after the contact it is writing, so what
    // it wrote is known.
    void stopAndWait();
    bool stopped() const { return m_stop; }
    int written() const { return m_steps.written; }
    // After run(): the contacts (when the folder could be bound) and the failure, if any.
    std::optional<ContactItems>& items() { return m_items; }
    const QString& failure() const { return m_failure; }

private:
    void work();
    void showProgress(ProgressModel& progress);

    const std::vector<PbRow> m_rows;
    const Bind m_bind;
    SyncSteps m_steps;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_advanced = 0;
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;     // under m_mutex
    bool m_started = false;  // set before the thread starts
    std::optional<ContactItems> m_items;  // made and used by the thread; read after it ended
    QString m_failure;
};

}  // namespace corvane
