// LinkResultRouter.h - which of the program's requests a result block of the library answers.
//
// The library runs requests one at a time in the order they were queued, posts every block of
// a request before its completion text and before the next request starts, and gives each
// block the command id of its request. So a final block (status 0 or 1) of id X answers the
// oldest request of id X that is still waiting for one, and nothing else: never the request of
// the page on show, never the request queued last.
//
// Every request the program queues is registered here by the program's one door to the library
// (linkApi(), see LinkApi.h) at the moment it is queued; a command that waits for an outcome
// takes the registration of the request it has just queued (lastQueuedRequest) and reads its
// block, or gives it a handler. Requests that end without a final block: a listing that
// succeeded (its completion text ends it); and any request older than one whose final block
// came (the library has finished it: a free-size query that was answered, a scan that found
// nothing, a transfer dropped on a dead link). A lost link ends every waiting request as cut;
// each keeps its place in the line until its late block comes, so that block is taken by no one.
//
// User-interface thread only. Handlers run inside the library's post (the library's thread
// waits for them): they may queue requests, but show no window.
#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

struct LinkResultBlock {
    int status = 0;  // 0 failed, 1 done, 2 an intermediate answer line
    int error = 0;   // the library's error number (0 none)
    // The answer line the block reports, if any: a plain command's blocks carry it (or an
    // error number); the blocks of a send, a transfer or a read carry none.
    QString text = {};
};

class LinkResultRouter;

// One request the program queued, and what became of it. A default one stands for a request
// that was not queued: it never ends.
class QueuedRequest {
public:
    struct Entry;
    QueuedRequest() = default;
    explicit QueuedRequest(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}

    bool valid() const { return m_entry != nullptr; }
    int commandId() const;
    // Its final block came, or it can have none coming any more (see above), or the link was
    // lost first.
    bool ended() const;
    bool cut() const;
    // Its final block; none while it waits, and when it ended without one.
    std::optional<LinkResultBlock> block() const;
    bool succeeded() const { return block() && block()->status == 1; }
    // Ended with a failed block, or cut.
    bool failed() const { return cut() || (block() && block()->status == 0); }
    // The largest byte count of its progress blocks (bytes the handset took of a put).
    long long progressDone() const;
    // What the request names, when the door recorded it: the handset path of a put.
    QString subject() const;
    // The latest request of its id to end: the completion text being handled now is its own.
    bool ownsCompletion() const;
    // Waiting, with no older request of its id waiting: a text set while a request of that id
    // is in progress (a transfer's "W_CountOK") is its own.
    bool inService() const;

    // Runs handler once when the request ends (at once when it has ended already). A newer
    // handler replaces an older one.
    void onEnd(std::function<void(const QueuedRequest&)> handler) const;
    // The asker has gone: its handler is dropped. The request keeps its place in the line.
    void forget() const;

    bool operator==(const QueuedRequest& other) const { return m_entry == other.m_entry; }

private:
    std::shared_ptr<Entry> m_entry;
};

class LinkResultRouter {
public:
    // A request of commandId has been queued; subject: what it names (see QueuedRequest).
    QueuedRequest registerQueued(int commandId, const QString& subject = {});
    // The door starts a call to the library; lastQueued answers what that call queued.
    void beginCall();
    QueuedRequest lastQueued(int commandId) const;
    // The request of commandId that the library runs now or runs next of its id: the oldest
    // one still waiting; none when none waits.
    QueuedRequest inService(int commandId) const;

    // A result block of the library (status 2 is no outcome and is passed by).
    void deliver(int commandId, const LinkResultBlock& block);
    void deliverProgress(int commandId, long long done);
    // Every notification text: a completion text ends a request of its id that posts no final
    // block when it succeeds.
    void noteText(const QString& text);
    // The link is lost: no waiting request will be answered.
    void cutAll();

    // Forgets every registration (a new program run).
    void reset();
    // Requests whose final block has not come yet, ended or not (for tests).
    size_t inLine() const;

private:
    friend class QueuedRequest;
    using EntryPtr = std::shared_ptr<QueuedRequest::Entry>;
    void finish(const EntryPtr& entry, std::optional<LinkResultBlock> block, std::vector<EntryPtr>& ended);
    void endOlderThan(uint64_t sequence, std::vector<EntryPtr>& ended);
    void takeFront(int commandId, std::optional<LinkResultBlock> block);
    static void runHandlers(const std::vector<EntryPtr>& ended);

    uint64_t m_sequence = 0;
    std::map<int, std::deque<EntryPtr>> m_line;
    std::map<int, EntryPtr> m_lastEnded;
    std::map<int, bool> m_blockSinceText;
    std::vector<EntryPtr> m_lastCall;
};

// The program's one router.
LinkResultRouter& linkResultRouter();
// The request of commandId that the last call through linkApi() queued; none when it queued
// no such request (a refused one).
QueuedRequest lastQueuedRequest(int commandId);

}  // namespace corvane
