/*
 * Keeps a list of running operations and puts them through one common ending. begin() adds an
 * entry; finish() and interrupt() both lead to the private end(), which takes the entry out, runs
 * its routine and then cleans up through replaceable services. interrupt() wraps this with the
 * message: it asks for the detail beforehand and shows text built from the word table afterwards.
 * Since the entry leaves the list first, ending the same operation a second time finds nothing and
 * does nothing. Entries stand in starting order, which quitQuestion() and interruptAll() read from
 * the back.
 */
#include "connection/RunningOperations.h"

#include "connection/Connection.h"
#include "connection/LinkTexts.h"
#include "connection/LinkWindow.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/LinkResultRouter.h"

#include "ravhelm.h"

#include <algorithm>

namespace corvane {

namespace {

// Sentence fragments, not whole messages: the "doing" part must read on after "while" and the
// "left" part after the semicolon in interruptedMessage(). quitQuestion() uses the "doing" part as
// well.
struct OperationWords {
    const char16_t* chineseDoing;   // what was under way
    const char16_t* englishDoing;
    const char16_t* chineseLeft;    // what the user is left with
    const char16_t* englishLeft;
};

OperationWords words(OperationKind kind) {
    switch (kind) {
    case OperationKind::PhonebookRead:
        return {u"读电话簿", u"reading the phonebook", u"列表不完整", u"the list is incomplete"};
    case OperationKind::RecordWrite:
        return {u"写电话记录", u"writing the contact", u"手机中的这条记录可能没有改变",
                u"the handset's entry may be unchanged"};
    case OperationKind::ImportWrite:
        return {u"把电话簿存入手机", u"saving the phonebook to the handset", u"部分记录没有存入手机",
                u"some records were not saved to the handset"};
    case OperationKind::SmsRead:
        return {u"读短信", u"reading the messages", u"短信列表不完整", u"the message list is incomplete"};
    case OperationKind::SmsSend:
        return {u"发送短信", u"sending the message", u"短信可能没有发出", u"the message may not have been sent"};
    case OperationKind::FileFetch:
        return {u"从手机读文件", u"copying the file from the handset", u"PC上的文件未被改动",
                u"the file on the PC was left unchanged"};
    case OperationKind::FilePut:
        return {u"把文件存入手机", u"sending the file to the handset", u"手机上的文件可能不完整",
                u"the file on the handset may be incomplete"};
    case OperationKind::FileDelete:
        return {u"删除手机中的文件", u"deleting the file on the handset", u"文件可能没有删除",
                u"the file may not have been deleted"};
    case OperationKind::Listing:
        return {u"读文件列表", u"reading the file list", u"列表不完整", u"the list is incomplete"};
    case OperationKind::Backup:
        return {u"备份", u"backing up", u"没有写成新的备份", u"no new backup was written"};
    case OperationKind::Restore:
        return {u"恢复", u"restoring", u"手机中的文件只恢复了一部分", u"only part of the handset's files were restored"};
    case OperationKind::ContactSync:
        return {u"同步联系人", u"synchronizing the contacts", u"同步没有完成", u"the sync did not finish"};
    case OperationKind::PictureIndexRead:
        return {u"读图片索引", u"reading the picture index", u"图片位置没有读出", u"the picture slots were not read"};
    case OperationKind::GameIndexCheck:
        return {u"检查Java游戏列表", u"checking the Java game list", u"游戏列表没有读出", u"the game list was not read"};
    }
    // Reached only by a value outside the enumeration; empty strings rather than null pointers
    // keep the result usable by text().
    return {u"", u"", u"", u""};
}

QString text(const char16_t* s) { return QString::fromUtf16(s); }

void closeProgressWindow() {
    Connection& c = connection();
    // modalOpen is cleared only together with an open progress window; when that window is closed
    // already, the flag is left as it stands.
    if (c.progress().isOpen()) {
        c.progress().close();
        c.state().modalOpen = false;
    }
}

// The functions look up the connection and the link API when they are called, not here, so
// building the services touches neither.
OperationServices programServices() {
    OperationServices s;
    s.closeProgressWindow = closeProgressWindow;
    s.maskOff = [] { linkApi().disMaskCall(); };
    s.showMessage = [](const QString& message) { connection().dispatcher().window().showMessage(message); };
    return s;
}

}  // namespace

// For SmsSend and LinkLost the English text is "The link was lost while sending the message; the
// message may not have been sent." An empty result tells interrupt() to show nothing.
QString interruptedMessage(OperationKind kind, EndReason reason) {
    const OperationWords w = words(kind);
    const QString doingZh = text(w.chineseDoing), doingEn = text(w.englishDoing);
    const QString leftZh = text(w.chineseLeft), leftEn = text(w.englishLeft);
    switch (reason) {
    case EndReason::LinkLost:
        return tr2(QStringLiteral("%1时连接中断，%2").arg(doingZh, leftZh),
                   QStringLiteral("The link was lost while %1; %2.").arg(doingEn, leftEn));
    case EndReason::Watchdog:
        return tr2(QStringLiteral("%1时手机没有响应，%2").arg(doingZh, leftZh),
                   QStringLiteral("The handset stopped answering while %1; %2.").arg(doingEn, leftEn));
    case EndReason::Disconnect:
        return tr2(QStringLiteral("%1时连接已断开，%2").arg(doingZh, leftZh),
                   QStringLiteral("The connection was ended while %1; %2.").arg(doingEn, leftEn));
    case EndReason::Finished:
    case EndReason::Exit:
    case EndReason::Stopped:
        break;
    }
    return {};
}

RunningOperations::RunningOperations() : m_services(programServices()) {}

namespace {
bool requestOutFromStart(OperationKind kind) {
    return kind == OperationKind::FilePut || kind == OperationKind::FileFetch || kind == OperationKind::Backup ||
           kind == OperationKind::Restore;
}
}  // namespace

void RunningOperations::begin(OperationKind kind, OperationEndRoutine end, OperationOptions options) {
    // The earlier entry's whole clean-up runs here, its window close and mask-off included, before
    // the new entry is in the list.
    if (running(kind)) this->end(kind, EndReason::Finished);
    m_entries.push_back(Entry{kind, std::move(end), options, {}, requestOutFromStart(kind)});
}

// Has an effect only after begin(), since it marks an existing entry; the mark goes away with the
// entry.
void RunningOperations::setRequestOut(OperationKind kind) {
    for (Entry& e : m_entries) {
        if (e.kind == kind) e.requestOut = true;
    }
}

bool RunningOperations::requestOut() const {
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.requestOut; });
}

QString RunningOperations::quitQuestion() const {
    // Newest first: with a put started inside a restore, the question names the put. Other kinds
    // are passed over, even when they are newer.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != OperationKind::FilePut && it->kind != OperationKind::Restore) continue;
        const OperationWords w = words(it->kind);
        // The put the library runs (or runs next) is the file a quit may leave incomplete.
        const QString file = linkResultRouter().inService(RAVHELM_CMD_DWLOAD_FILE).subject();
        return linktext::quitDuringTransfer(text(w.chineseDoing), text(w.englishDoing), file);
    }
    return {};
}

// Call it after begin(): a new entry starts without a detail, and a detail for a kind that is not
// running is dropped.
void RunningOperations::setDetail(OperationKind kind, std::function<QString()> detail) {
    for (Entry& e : m_entries) {
        if (e.kind == kind) e.detail = std::move(detail);
    }
}

bool RunningOperations::running(OperationKind kind) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [kind](const Entry& e) { return e.kind == kind; });
}

void RunningOperations::finish(OperationKind kind) { end(kind, EndReason::Finished); }

void RunningOperations::interrupt(OperationKind kind, EndReason reason) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [kind](const Entry& e) { return e.kind == kind; });
    if (it == m_entries.end()) return;
    // Asked before end(), which erases the entry and makes the iterator invalid, and whose routine
    // may clear the counts the detail reports.
    const QString detail = it->detail ? it->detail() : QString();
    end(kind, reason);
    QString message = interruptedMessage(kind, reason);
    // The detail goes on a second line and never appears alone, so Exit and Stopped stay silent
    // even when there is one.
    if (!message.isEmpty() && !detail.isEmpty()) message += QStringLiteral("\r\n") + detail;
    if (!message.isEmpty() && m_services.showMessage) m_services.showMessage(message);
}

// Each pass removes one entry, and an operation begun by an end routine meanwhile is ended too. An
// end routine that began another operation for every reason would keep this loop from finishing.
void RunningOperations::interruptAll(EndReason reason) {
    // Newest first: an operation started inside another (a write inside a sync) ends before it.
    while (!m_entries.empty()) interrupt(m_entries.back().kind, reason);
}

void RunningOperations::end(OperationKind kind, EndReason reason) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [kind](const Entry& e) { return e.kind == kind; });
    if (it == m_entries.end()) return;
    // Out of the list before its routine runs: the routine may start the next operation.
    Entry entry = std::move(*it);
    m_entries.erase(it);
    // The local entry owns the routine while it runs, so changes the routine makes to the list
    // cannot destroy it.
    if (entry.end) entry.end(reason);
    if (entry.options.closesProgress && m_services.closeProgressWindow) m_services.closeProgressWindow();
    // Exit sends no mask-off, even for an operation that asked for one.
    if (entry.options.maskOffAtEnd && reason != EndReason::Exit && m_services.maskOff) m_services.maskOff();
}

// Drops the entries without running their end routines, so flags those routines would clear keep
// their values.
void RunningOperations::reset() {
    m_entries.clear();
    m_services = programServices();
}

// Built on first use and shared by all callers.
RunningOperations& runningOperations() {
    static RunningOperations operations;
    return operations;
}

}  // namespace corvane
