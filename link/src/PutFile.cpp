// PutFile.cpp - a PC file into the handset: "*STARTDL", one "*PUT" per 108-byte chunk, each
// awaited before the next, then "*END".
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "AnswerNumbers.h"
#include "Base64.h"
#include "CommandText.h"
#include "FileTransfer.h"
#include "LinkSession.h"
#include "ResponseCode.h"

namespace ravhelm {
namespace {

constexpr int kMaxErrorsInRow = 4;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool fail(CLinkSession& session, int error) {
    session.PostResult(0, error);
    return false;
}

// "*STARTDL" until "OK"; "+CME ERROR: 1" (a transfer still open on the handset) closes it
// and starts again, a few times at most. Refused: the handset answered every try with an error,
// so it opened nothing and its file is as it was; NoAnswer: it may have opened the file.
enum class PutStart { Started, Refused, NoAnswer };

PutStart startPut(CLinkSession& session, const std::string& handsetPath, long long size) {
    const std::string command = "AT*STARTDL=" + handsetPath + "," + std::to_string(size) + "\r";
    for (int restarts = 0;; ++restarts) {
        if (!session.WriteCommand(command)) return PutStart::NoAnswer;
        session.setTransferOpen(true);
        for (;;) {
            Response r = session.ReadAnswerLine();
            if (!r.line) return PutStart::NoAnswer;
            if (r.code == kAnswerOk) return PutStart::Started;
            if (r.code != kAnswerError && r.code != kAnswerCmeError) continue;
            if (AnswerNumber(*r.line) != 1) {
                session.setTransferOpen(false);  // refused: nothing was opened
                return PutStart::Refused;
            }
            EndTransfer(session);
            if (restarts >= kMaxStartRetries) return PutStart::Refused;
            break;
        }
    }
}

std::string putCommand(long long k, const uint8_t* bytes, size_t count) {
    uint8_t check = CheckByte(bytes, count);
    std::string command = "AT*PUT=" + std::to_string(k) + "," + std::to_string(count) + ",";
    command += Base64Encode(bytes, count);
    command += ',';
    command += Base64Encode(&check, 1);
    command += '\r';
    return command;
}

enum class ChunkOutcome { Accepted, Resend, Failed, FailedNoEnd };

// Error counters of one put: errors 0, 1 and 3 in a row, and other errors since the last
// accepted chunk.
struct ErrorCounts {
    int inRow = 0;
    int sinceOk = 0;
};

// Reads the answer to chunk k; may move k (the handset asks to go on from chunk m).
ChunkOutcome awaitChunkAnswer(CLinkSession& session, long long& k, long long chunks,
                              ErrorCounts& errors) {
    for (;;) {
        Response r = session.ReadAnswerLine();
        if (!r.line) return ChunkOutcome::FailedNoEnd;
        if (r.code == kAnswerOk) {
            errors = {};
            ++k;
            return ChunkOutcome::Accepted;
        }
        if (r.code != kAnswerError && r.code != kAnswerCmeError) continue;
        int n = AnswerNumber(*r.line);
        if (n == 0 || n == 1 || n == 3) {
            if (++errors.inRow >= kMaxErrorsInRow) return ChunkOutcome::Failed;
            return ChunkOutcome::Resend;
        }
        errors.inRow = 0;
        if (++errors.sinceOk >= kMaxErrorsInRow) return ChunkOutcome::Failed;
        if (n == 4) {
            int m = AnswerNumberAfterComma(*r.line);
            if (m >= 0 && m < chunks) k = m;
        }
        return ChunkOutcome::Resend;
    }
}

}  // namespace

bool PutFile(CLinkSession& session, const std::string& pcPath, const std::string& handsetPath) {
    if (handsetPath.size() > kMaxPutHandsetPath || !isSendablePath(handsetPath))
        return fail(session, 56);  // nothing goes on the line
    if (pcPath.empty() || pcPath.size() > kMaxPcPath) return fail(session, 54);
    FilePtr file(std::fopen(pcPath.c_str(), "rbe"));
    struct stat info {};
    if (!file || ::fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(session, 54);
    const long long size = info.st_size;

    CloseBrokenTransfer(session);
    switch (startPut(session, handsetPath, size)) {
    case PutStart::Started: break;
    case PutStart::Refused: return fail(session, 56);
    case PutStart::NoAnswer: return fail(session, 52);
    }

    const long long chunks = (size + kPutChunkBytes - 1) / kPutChunkBytes;
    uint8_t chunk[kPutChunkBytes];
    ErrorCounts errors;
    long long k = 0;
    while (k < chunks) {
        if (std::fseek(file.get(), static_cast<long>(k * kPutChunkBytes), SEEK_SET) != 0)
            return fail(session, 54);
        size_t n = std::fread(chunk, 1, kPutChunkBytes, file.get());
        if (n == 0) return fail(session, 54);  // the file shrank under us
        if (k % 10 == 1) session.SetText("W_Count");
        if (k % 10 == 3) session.SetText("");
        if (!session.WriteCommand(putCommand(k, chunk, n))) return fail(session, 52);
        switch (awaitChunkAnswer(session, k, chunks, errors)) {
        case ChunkOutcome::Accepted:
            session.PostProgress(2, 0, std::min(k * kPutChunkBytes, size), size);
            break;
        case ChunkOutcome::Resend:
            break;
        case ChunkOutcome::Failed:
            EndTransfer(session);
            return fail(session, 52);
        case ChunkOutcome::FailedNoEnd:
            return fail(session, 52);
        }
    }
    file.reset();
    // The handset stores the file at "*END"; until that is answered "OK" nothing is done.
    if (!EndTransfer(session)) return fail(session, 52);
    session.SetText("W_CountOK");
    session.PostResult(1, 0);
    return true;
}

}  // namespace ravhelm
