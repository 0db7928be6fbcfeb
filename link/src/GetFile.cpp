// GetFile.cpp - a handset file to the PC: "*STARTUL", then "*GET" blocks until one of
// length 0, then "*END".
#include <unistd.h>

#include "AnswerNumbers.h"
#include "CommandText.h"
#include "FileTransfer.h"
#include "GetBlock.h"
#include "HandOffFile.h"
#include "LinkSession.h"
#include "ResponseCode.h"

namespace ravhelm {
namespace {

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

void endTransfer(CLinkSession& session) {
    if (session.WriteCommand("AT*END\r")) session.WaitOk();
}

bool fail(CLinkSession& session, int error) {
    session.PostResult(0, error);
    return false;
}

enum class StartOutcome { Go, EmptyFile, Failed };

StartOutcome startGet(CLinkSession& session, const std::string& handsetPath, long long& size) {
    if (!session.WriteCommand("AT*STARTUL=" + handsetPath + "\r")) return StartOutcome::Failed;
    for (;;) {
        Response r = session.ReadAnswerLine();
        if (!r.line) return StartOutcome::Failed;
        if (r.code == kAnswerStartUl) size = SizeAfterColon(*r.line);
        if (r.code == kAnswerOk) return StartOutcome::Go;
        if (r.code != kAnswerError && r.code != kAnswerCmeError) continue;
        int n = AnswerNumber(*r.line);
        if (n == 2) return StartOutcome::EmptyFile;  // the handset has no such file
        if (n == 1) endTransfer(session);
        return StartOutcome::Failed;
    }
}

enum class BlockOutcome { More, EndOfFile, Failed, FailedEnd };

// One "*GET" command and its answer lines up to "OK". A block that brings neither data nor
// the end mark would lose data silently (the handset has moved on): it fails the get.
BlockOutcome fetchBlock(CLinkSession& session, int fd, long long& appended) {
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
        if (block.kind == GetBlock::Undecodable) return BlockOutcome::FailedEnd;
        if (block.kind != GetBlock::Data) continue;
        if (!writeAll(fd, reinterpret_cast<const char*>(block.bytes.data()), block.bytes.size()))
            return BlockOutcome::FailedEnd;
        appended += static_cast<long long>(block.bytes.size());
        sawData = true;
    }
    if (sawEnd) return BlockOutcome::EndOfFile;
    return sawData ? BlockOutcome::More : BlockOutcome::FailedEnd;
}

}  // namespace

bool GetFile(CLinkSession& session, const std::string& handsetPath, const std::string& pcPath) {
    if (pcPath.empty() || pcPath.size() > kMaxPcPath) return fail(session, 54);
    if (handsetPath.empty() || handsetPath.size() > kMaxGetHandsetPath ||
        !isSafeCommandField(handsetPath))
        return fail(session, 52);  // nothing goes on the line
    FdCloser file{createOrTruncate(pcPath, 0644)};
    if (file.fd < 0) return fail(session, 54);

    long long announced = 0;
    switch (startGet(session, handsetPath, announced)) {
    case StartOutcome::Go:
        break;
    case StartOutcome::EmptyFile:
        session.PostResult(1, 0);
        return true;
    case StartOutcome::Failed:
        return fail(session, 52);
    }

    long long total = 0;
    for (long long blocks = 1;; ++blocks) {
        BlockOutcome outcome = fetchBlock(session, file.fd, total);
        if (outcome == BlockOutcome::Failed) return fail(session, 52);
        if (outcome == BlockOutcome::FailedEnd) {
            endTransfer(session);
            return fail(session, 52);
        }
        session.PostProgress(2, 0, total, announced);
        if (blocks % 10 == 1) session.SetText("W_Count");
        if (blocks % 10 == 3) session.SetText("");
        if (outcome == BlockOutcome::EndOfFile) break;
    }
    endTransfer(session);
    bool closed = ::close(file.fd) == 0;
    file.fd = -1;
    if (!closed) return fail(session, 54);
    session.PostResult(1, 0);
    return true;
}

}  // namespace ravhelm
