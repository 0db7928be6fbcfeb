// CommThread.cpp - the loop of the communication thread.
#include "CommThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "HandsetDiscovery.h"
#include "LinkSession.h"
#include "RequestDispatcher.h"

namespace ravhelm {
namespace {

constexpr int kTickMs = 1000;
constexpr int kAbortJoinMs = 3000;

bool isTransfer(const LinkRequest& request) {
    return request.id == CMD_DWLOAD_FILE || request.id == CMD_UPLOAD_FILE;
}

void signal(int fd) {
    uint64_t one = 1;
    (void)!::write(fd, &one, sizeof one);
}

void drain(int fd) {
    uint64_t count = 0;
    (void)!::read(fd, &count, sizeof count);
}

}  // namespace

CommThread::CommThread(const LinkNotifier& notifier) : m_notifier(notifier) {}

CommThread::~CommThread() {
    if (m_thread.joinable()) m_thread.detach();  // only reached when the thread was let go
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    if (m_abortFd >= 0) ::close(m_abortFd);
}

bool CommThread::start() {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_abortFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0 || m_abortFd < 0) return false;
    try {
        // The thread keeps this object alive, so a thread that was let go never outlives it.
        m_thread = std::thread([self = shared_from_this()] { self->CommThreadProc(); });
    } catch (...) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_started = true;
    return true;
}

bool CommThread::running() const {
    std::lock_guard lock(m_mutex);
    return m_started && !m_ended && !m_quitQueued;
}

bool CommThread::post(LinkRequest request) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_started || m_quitQueued || m_ended) return false;
        m_queue.push_back(Item{false, std::move(request)});
    }
    signal(m_wakeFd);
    return true;
}

bool CommThread::takeItem(Item& item) {
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) return false;
    item = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

bool CommThread::waitEnded(int ms) {
    std::unique_lock lock(m_mutex);
    return m_endedCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ended; });
}

bool CommThread::quitAndJoin(int graceMs, int transferGraceMs) {
    bool transfer = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_started) return true;
        if (!m_quitQueued) {
            m_quitQueued = true;
            m_queue.push_back(Item{true, {}});
        }
        transfer = m_transferRunning;
    }
    signal(m_wakeFd);
    // From a sink callback on the thread itself: the quit is queued; the thread ends after it
    // returns to its loop, and nobody can wait for that here.
    if (std::this_thread::get_id() == m_thread.get_id()) return false;
    bool ended = waitEnded(transfer ? std::min(graceMs, transferGraceMs) : graceMs);
    if (!ended) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.clear();
            m_queue.push_back(Item{true, {}});
        }
        signal(m_abortFd);
        signal(m_wakeFd);
        ended = waitEnded(kAbortJoinMs);
    }
    if (ended && m_thread.joinable())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
    return ended;
}

// Sleeps until a byte arrives, a request is queued, or ms pass.
void CommThread::waitIdle(CLinkSession& session, int ms) {
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {session.port().Handle(), POLLIN, 0}};
    int count = session.port().isOpen() ? 2 : 1;
    if (::poll(fds, static_cast<nfds_t>(count), ms) <= 0) return;
    if (fds[0].revents & POLLIN) drain(m_wakeFd);
    if (count == 2 && fds[1].revents) {
        if (session.ReadIntoBuffer(0) < 0) {
            // A device that hung up: leave it to the next heartbeat, without spinning.
            pollfd wake{m_wakeFd, POLLIN, 0};
            ::poll(&wake, 1, ms);
        }
    }
}

void CommThread::serveLoop(CLinkSession& session) {
    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now() + std::chrono::milliseconds(kTickMs);
    for (;;) {
        if (session.aborted()) return;
        while (auto line = session.NextLine()) RouteLine(session, &*line);

        if (session.busy()) {
            if (session.IsTimedOut()) {
                RouteLine(session, nullptr);
            } else if (!session.multiRequest()) {
                session.ReadIntoBuffer(session.msUntilTimeout() + 1);
                continue;
            }
        }
        Item item;
        if (!session.busy() || session.multiRequest()) {
            if (takeItem(item)) {
                if (item.quit) return;
                serve(session, item.request);
                continue;
            }
        }
        if (session.busy()) continue;
        auto now = Clock::now();
        if (now >= nextTick) {
            CheckLink(session, LinkCheckPlace::Idle);
            nextTick = Clock::now() + std::chrono::milliseconds(kTickMs);
            continue;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now);
        waitIdle(session, static_cast<int>(left.count()) + 1);
    }
}

// Runs one request; a transfer taken once the quit is queued is dropped unbegun.
void CommThread::serve(CLinkSession& session, const LinkRequest& request) {
    const bool transfer = isTransfer(request);
    {
        std::lock_guard lock(m_mutex);
        if (transfer && m_quitQueued) return;
        m_transferRunning = transfer;
    }
    DispatchRequest(session, request);
    std::lock_guard lock(m_mutex);
    m_transferRunning = false;
}

void CommThread::CommThreadProc() {
    {
        CLinkSession session(m_notifier, m_abortFd);
        try {
            serveLoop(session);
        } catch (...) {
            // Nothing may escape the thread; the session closes the port on the way out.
        }
        session.closePort();
    }
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_queue.clear();
    m_endedCv.notify_all();
}

}  // namespace ravhelm
