// CommThread.h - the communication thread: one request at a time from a queue, in posting
// order. It sleeps in poll() on the port and a wake-up descriptor; while no request is in
// progress and the queue is empty it takes a one-second tick for the heartbeat.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "LinkRequest.h"

namespace ravhelm {

class CLinkSession;
class LinkNotifier;

class CommThread : public std::enable_shared_from_this<CommThread> {
public:
    explicit CommThread(const LinkNotifier& notifier);
    ~CommThread();
    CommThread(const CommThread&) = delete;
    CommThread& operator=(const CommThread&) = delete;

    // Starts the thread; false when the descriptors or the thread cannot be made.
    bool start();
    // Queues a request; false once a quit has been queued (the request is dropped).
    bool post(LinkRequest request);
    // Queues the quit behind every request posted before it and waits up to graceMs for the
    // thread to serve them and end. A file transfer (a put or a get, which may need minutes
    // of line time) does not hold the quit: one that runs gets transferGraceMs to end, and
    // one not yet begun is dropped. Past the grace, every wait of the thread is cut short and
    // the queue dropped (a cut get removes its partial copy; a cut put may leave a part of the
    // file on the handset); after a further short wait the thread is let go. True when it
    // ended.
    bool quitAndJoin(int graceMs, int transferGraceMs);
    bool running() const;

private:
    struct Item {
        bool quit = false;
        LinkRequest request;
    };

    // The thread: serves the queue until the quit, then closes the port.
    void CommThreadProc();
    bool takeItem(Item& item);
    void serve(CLinkSession& session, const LinkRequest& request);
    void waitIdle(CLinkSession& session, int ms);
    void serveLoop(CLinkSession& session);
    bool waitEnded(int ms);

    const LinkNotifier& m_notifier;
    int m_wakeFd = -1;
    int m_abortFd = -1;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_endedCv;
    std::deque<Item> m_queue;
    bool m_quitQueued = false;
    bool m_transferRunning = false;
    bool m_started = false;
    bool m_ended = false;
};

}  // namespace ravhelm
