/*
 * Matches result blocks and completion texts of the library to the requests that caused them.
 * registerQueued puts an entry both in a first-in-first-out line for its command id and in the
 * list of the current call. deliver and noteText take the front entry of that line, close whatever
 * was queued earlier, and run the handlers last. A QueuedRequest is a shared handle to the same
 * entry, so its holder can still read the outcome after the line has dropped it. beginCall has to
 * precede the registrations of a call, or lastQueued can return an entry of an earlier one.
 */
#include "shell/LinkResultRouter.h"

#include "ravhelm.h"

#include <algorithm>
#include <utility>

namespace corvane {

struct QueuedRequest::Entry {
    LinkResultRouter* router = nullptr;
    uint64_t sequence = 0;
    int commandId = 0;
    bool ended = false;
    // Set by cutAll together with ended. Such an entry is over for its asker but still stands in
    // its line.
    bool cut = false;
    std::optional<LinkResultBlock> block;
    long long progressDone = 0;
    QString subject;
    std::function<void(const QueuedRequest&)> handler;
};

namespace {

// The completion text of a request that posts a final block only when it fails.
struct CompletionText {
    const char* text;
    int commandId;
};
constexpr CompletionText kCompletionTexts[] = {
    {"W_CMD_GET_DIR_LIST", RAVHELM_CMD_GET_DIR_LIST},
};

}  // namespace

int QueuedRequest::commandId() const { return m_entry ? m_entry->commandId : 0; }
bool QueuedRequest::ended() const { return m_entry && m_entry->ended; }
bool QueuedRequest::cut() const { return m_entry && m_entry->cut; }
std::optional<LinkResultBlock> QueuedRequest::block() const {
    return m_entry ? m_entry->block : std::nullopt;
}
long long QueuedRequest::progressDone() const { return m_entry ? m_entry->progressDone : 0; }
QString QueuedRequest::subject() const { return m_entry ? m_entry->subject : QString(); }

bool QueuedRequest::ownsCompletion() const {
    if (!m_entry || !m_entry->ended) return false;
    const auto& last = m_entry->router->m_lastEnded;
    const auto it = last.find(m_entry->commandId);
    return it != last.end() && it->second == m_entry;
}

// Compares with the very front of the line, so a cut request that still holds its place there
// keeps the next one out of service.
bool QueuedRequest::inService() const {
    if (!m_entry || m_entry->ended) return false;
    const auto& line = m_entry->router->m_line;
    const auto it = line.find(m_entry->commandId);
    return it != line.end() && !it->second.empty() && it->second.front() == m_entry;
}

void QueuedRequest::onEnd(std::function<void(const QueuedRequest&)> handler) const {
    if (!m_entry) return;
    if (m_entry->ended) {
        if (handler) handler(*this);
        return;
    }
    m_entry->handler = std::move(handler);
}

void QueuedRequest::forget() const {
    if (m_entry) m_entry->handler = nullptr;
}

QueuedRequest LinkResultRouter::registerQueued(int commandId, const QString& subject) {
    auto entry = std::make_shared<QueuedRequest::Entry>();
    entry->router = this;
    // One counter serves all command ids and reset leaves it running, so endOlderThan can compare
    // entries from different lines.
    entry->sequence = ++m_sequence;
    entry->commandId = commandId;
    entry->subject = subject;
    m_line[commandId].push_back(entry);
    m_lastCall.push_back(entry);
    return QueuedRequest(entry);
}

void LinkResultRouter::beginCall() { m_lastCall.clear(); }

QueuedRequest LinkResultRouter::inService(int commandId) const {
    const auto it = m_line.find(commandId);
    if (it == m_line.end()) return {};
    // Cut entries may still stand at the front waiting for their late block; they are passed over
    // here.
    for (const EntryPtr& entry : it->second)
        if (!entry->ended) return QueuedRequest(entry);
    return {};
}

// Searches from the back, so when one call queued several requests of this id the newest is
// returned.
QueuedRequest LinkResultRouter::lastQueued(int commandId) const {
    for (auto it = m_lastCall.rbegin(); it != m_lastCall.rend(); ++it)
        if ((*it)->commandId == commandId) return QueuedRequest(*it);
    return {};
}

void LinkResultRouter::finish(const EntryPtr& entry, std::optional<LinkResultBlock> block,
                              std::vector<EntryPtr>& ended) {
    // Recorded before the test below, so a cut request whose late block arrives also owns the
    // completion text that follows it.
    m_lastEnded[entry->commandId] = entry;
    if (entry->ended) return;  // cut before: its late block is taken by no one
    entry->ended = true;
    entry->block = std::move(block);
    ended.push_back(entry);
}

// Requests run in the order they were queued: once a request has ended, every request queued
// before it has ended too, whether or not it posted a block.
void LinkResultRouter::endOlderThan(uint64_t sequence, std::vector<EntryPtr>& ended) {
    // Each line is in ascending sequence, so looking at the front is enough. With a size query as
    // 3 and a put as 4, the put's block removes the query and ends it without a block.
    for (auto& [id, line] : m_line) {
        while (!line.empty() && line.front()->sequence < sequence) {
            EntryPtr older = line.front();
            line.pop_front();
            if (older->ended) continue;
            older->ended = true;
            ended.push_back(older);
        }
    }
}

void LinkResultRouter::takeFront(int commandId, std::optional<LinkResultBlock> block) {
    std::deque<EntryPtr>& line = m_line[commandId];
    if (line.empty()) return;  // no request of the program's: nobody's block
    // A copy of the pointer, since the pop below would leave a reference dangling.
    const EntryPtr entry = line.front();
    line.pop_front();
    std::vector<EntryPtr> ended;
    endOlderThan(entry->sequence, ended);
    finish(entry, std::move(block), ended);
    runHandlers(ended);
}

void LinkResultRouter::runHandlers(const std::vector<EntryPtr>& ended) {
    for (const EntryPtr& entry : ended) {
        // The handler is taken out before it runs, so it runs once at most, and a forget() made by
        // an earlier handler of the same batch still counts.
        std::function<void(const QueuedRequest&)> handler = std::exchange(entry->handler, nullptr);
        if (handler) handler(QueuedRequest(entry));
    }
}

void LinkResultRouter::deliver(int commandId, const LinkResultBlock& block) {
    if (block.status != 0 && block.status != 1) return;
    // Remembered until the completion text, which would otherwise end the next listing in line
    // too.
    m_blockSinceText[commandId] = true;
    takeFront(commandId, block);
}

void LinkResultRouter::deliverProgress(int commandId, long long done) {
    const auto it = m_line.find(commandId);
    if (it == m_line.end() || it->second.empty()) return;
    QueuedRequest::Entry& entry = *it->second.front();
    entry.progressDone = std::max(entry.progressDone, done);
}

void LinkResultRouter::noteText(const QString& text) {
    for (const CompletionText& completion : kCompletionTexts) {
        if (text != QLatin1String(completion.text)) continue;
        // A request that failed has ended with its block already.
        if (std::exchange(m_blockSinceText[completion.commandId], false)) return;
        takeFront(completion.commandId, std::nullopt);
        return;
    }
}

void LinkResultRouter::cutAll() {
    // Handlers wait until the loops are over: one that queues a request would change the deque
    // being walked.
    std::vector<EntryPtr> ended;
    for (auto& [id, line] : m_line) {
        for (const EntryPtr& entry : line) {
            if (entry->ended) continue;
            entry->ended = true;
            entry->cut = true;
            ended.push_back(entry);
        }
    }
    runHandlers(ended);
}

void LinkResultRouter::reset() {
    // Waiting requests are dropped without being ended, so their handlers do not run.
    m_line.clear();
    m_lastEnded.clear();
    m_blockSinceText.clear();
    m_lastCall.clear();
}

size_t LinkResultRouter::inLine() const {
    size_t n = 0;
    for (const auto& [id, line] : m_line) n += line.size();
    return n;
}

LinkResultRouter& linkResultRouter() {
    static LinkResultRouter router;
    return router;
}

QueuedRequest lastQueuedRequest(int commandId) { return linkResultRouter().lastQueued(commandId); }

}  // namespace corvane
