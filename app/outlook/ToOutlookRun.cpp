#include "outlook/ToOutlookRun.h"

#include "connection/ProgressModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <thread>

namespace corvane {

namespace {

// Thrown by the run's yield once the run was told to stop.
struct SyncStopped {};

constexpr int kProgressMs = 50;

}  // namespace

ToOutlookRun::ToOutlookRun(std::vector<PbRow> rows, Bind bind) : m_rows(std::move(rows)), m_bind(std::move(bind)) {
    m_steps.advance = [this] { ++m_advanced; };
    m_steps.yield = [this] {
        if (m_stop) throw SyncStopped{};
    };
}

void ToOutlookRun::run(ProgressModel& progress) {
    if (!QCoreApplication::instance()) {
        work();
        showProgress(progress);
        return;
    }
    m_started = true;
    QEventLoop loop;
    QTimer bar;
    QObject::connect(&bar, &QTimer::timeout, [this, &progress] { showProgress(progress); });
    bar.start(kProgressMs);
    std::thread worker([this, &loop] {
        work();
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_doneChanged.notify_all();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    showProgress(progress);
}

void ToOutlookRun::stopAndWait() {
    m_stop = true;
    std::unique_lock lock(m_mutex);
    m_doneChanged.wait(lock, [this] { return m_done || !m_started; });
}

void ToOutlookRun::work() {
    try {
        m_items.emplace(m_bind(m_steps.yield));
        SyncToOutlook::run(m_rows, *m_items, m_steps);
    } catch (const SyncStopped&) {
        // The cards that moved out of a multi-card file leave it now.
        try {
            if (m_items) m_items->flush();
        } catch (const ContactStoreError&) {
            // The next read of the folder finishes the move (the move log names the cards).
        }
    } catch (const std::exception& e) {
        m_failure = QString::fromUtf8(e.what());
    } catch (...) {
        m_failure = QStringLiteral("unknown failure");
    }
}

void ToOutlookRun::showProgress(ProgressModel& progress) {
    const double value = std::min(1.0 + m_advanced, progress.bar().max);
    if (value > progress.bar().value) progress.setBarValue(value);
    progress.repaint();
}

}  // namespace corvane
