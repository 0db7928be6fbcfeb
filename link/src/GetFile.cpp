// GetFile.cpp - a handset file to the PC: "*STARTUL", then "*GET" blocks until one of
// length 0, then "*END".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AnswerNumbers.h"
#include "CommandText.h"
#include "FileTransfer.h"
#include "GetBlock.h"
#include "HandOffFile.h"
#include "LinkSession.h"
#include "ResponseCode.h"

namespace ravhelm {
namespace {

// The bytes of a get go here first; the PC file is replaced only by a whole, checked copy.
class PartFile {
public:
    explicit PartFile(const std::string& target) : m_target(target) {
        std::vector<char> name(target.begin(), target.end());
        const char suffix[] = ".part-XXXXXX";
        name.insert(name.end(), suffix, suffix + sizeof suffix);
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd < 0) return;
        m_path = name.data();
        ::fchmod(m_fd, 0644);
    }
    ~PartFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    int fd() const { return m_fd; }
    // Closes the copy and puts it in the target's place; false leaves the target untouched.
    bool commit() {
        bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        if (!closed || ::rename(m_path.c_str(), m_target.c_str()) != 0) return false;
        m_path.clear();
        return true;
    }

private:
    std::string m_target;
    std::string m_path;
    int m_fd = -1;
};

// No handset file is larger; a get that brings more (with no size announced, or past a size
// announced absurdly large) fails rather than fill the disk.
constexpr long long kMaxGetFileBytes = 256LL << 20;

bool fail(CLinkSession& session, int error) {
    session.PostResult(0, error);
    return false;
}

enum class StartOutcome { Go, EmptyFile, Failed };

// size: the size "*STARTUL" announced, or -1 when the handset announced none.
StartOutcome startGet(CLinkSession& session, const std::string& handsetPath, long long& size) {
    if (!session.WriteCommand("AT*STARTUL=" + handsetPath + "\r")) return StartOutcome::Failed;
    session.setTransferOpen(true);
    for (;;) {
        Response r = session.ReadAnswerLine();
        if (!r.line) return StartOutcome::Failed;
        if (r.code == kAnswerStartUl) size = SizeAfterColon(*r.line);
        if (r.code == kAnswerOk) return StartOutcome::Go;
        if (r.code != kAnswerError && r.code != kAnswerCmeError) continue;
        int n = AnswerNumber(*r.line);
        if (n == 1) {
            EndTransfer(session);
            return StartOutcome::Failed;
        }
        session.setTransferOpen(false);  // refused: nothing was opened
        if (n == 2) return StartOutcome::EmptyFile;  // the handset has no such file
        return StartOutcome::Failed;
    }
}

enum class BlockOutcome { More, EndOfFile, Failed, FailedEnd };

// One "*GET" command and its answer lines up to "OK". A block that brings neither data nor
// the end mark would lose data silently (the handset has moved on): it fails the get, as does
// a block whose data are not what its length field says, or bytes beyond the announced size.
BlockOutcome fetchBlock(CLinkSession& session, int fd, long long announced, long long& appended) {
    if (!session.WriteCommand("AT*GET\r")) return BlockOutcome::Failed;
    bool sawData = false;
    bool sawEnd = false;
    for (;;) {
        Response r = session.ReadAnswerLine();
        if (!r.line) return BlockOutcome::Failed;
        if (r.code == kAnswerOk) break;
        if (r.code == kAnswerError || r.code == kAnswerCmeError) return BlockOutcome::FailedEnd;
        if (r.code != kAnswerGet) continue;
        GetBlock block = parseGetLine(*r.line);
        if (block.kind == GetBlock::EndOfFile) sawEnd = true;
        if (block.kind == GetBlock::Undecodable || block.kind == GetBlock::WrongLength)
            return BlockOutcome::FailedEnd;
        if (block.kind != GetBlock::Data) continue;
        appended += static_cast<long long>(block.bytes.size());
        const long long limit = announced >= 0 ? std::min(announced, kMaxGetFileBytes) : kMaxGetFileBytes;
        if (appended > limit) return BlockOutcome::FailedEnd;
        if (!writeAll(fd, reinterpret_cast<const char*>(block.bytes.data()), block.bytes.size()))
            return BlockOutcome::FailedEnd;
        sawData = true;
    }
    if (sawEnd) return BlockOutcome::EndOfFile;
    return sawData ? BlockOutcome::More : BlockOutcome::FailedEnd;
}

}  // namespace

bool GetFile(CLinkSession& session, const std::string& handsetPath, const std::string& pcPath) {
    if (pcPath.empty() || pcPath.size() > kMaxPcPath) return fail(session, 54);
    if (handsetPath.size() > kMaxGetHandsetPath || !isSendablePath(handsetPath))
        return fail(session, 52);  // nothing goes on the line
    PartFile part(pcPath);
    if (part.fd() < 0) return fail(session, 54);

    CloseBrokenTransfer(session);
    long long announced = -1;
    switch (startGet(session, handsetPath, announced)) {
    case StartOutcome::Go:
        break;
    case StartOutcome::EmptyFile:
        // Callers read the empty file as "no such file on the handset".
        if (!part.commit()) return fail(session, 54);
        session.PostResult(1, 0);
        return true;
    case StartOutcome::Failed:
        return fail(session, 52);
    }

    long long total = 0;
    for (long long blocks = 1;; ++blocks) {
        BlockOutcome outcome = fetchBlock(session, part.fd(), announced, total);
        if (outcome == BlockOutcome::Failed) return fail(session, 52);
        if (outcome == BlockOutcome::FailedEnd) {
            EndTransfer(session);
            return fail(session, 52);
        }
        session.PostProgress(2, 0, total, announced < 0 ? 0 : announced);
        if (blocks % 10 == 1) session.SetText("W_Count");
        if (blocks % 10 == 3) session.SetText("");
        if (outcome == BlockOutcome::EndOfFile) break;
    }
    EndTransfer(session);
    if (announced >= 0 && total != announced) return fail(session, 52);  // cut short
    if (!part.commit()) return fail(session, 54);
    session.PostResult(1, 0);
    return true;
}

}  // namespace ravhelm
