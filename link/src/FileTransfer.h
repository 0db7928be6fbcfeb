// FileTransfer.h - the handset file system over AT commands: put, get, listing, free size.
// Contents travel as Base64 in chunks of 108 bytes (put) and blocks chosen by the handset
// (get). All run on the communication thread and report through results, progress blocks and
// notification texts.
#pragma once

#include <string>

namespace ravhelm {

class CLinkSession;

constexpr int kPutChunkBytes = 108;
constexpr int kMaxStartRetries = 3;  // "+CME ERROR: 1" restarts of a put

// Every handset path and folder here must pass isSendablePath (CommandText.h); one that does
// not is refused before anything goes on the line, with the request's failure result.

// PC file (UTF-8 path) -> handset file (UTF-8 path). Sets "W_Count"/"" ticks and, when every
// chunk was accepted and the closing "*END" was answered "OK" (the handset stores the file
// only then), "W_CountOK". True on success.
bool PutFile(CLinkSession& session, const std::string& pcPath, const std::string& handsetPath);

// Handset file -> PC file. The bytes go into a temporary file beside the PC file, which
// replaces it only when every block's length matched its data and the total matched the size
// the handset announced; a failed get leaves the older PC file as it was. True on success.
bool GetFile(CLinkSession& session, const std::string& handsetPath, const std::string& pcPath);

// "*END" and its answer: true when "OK". Any answer closes the transfer on the handset's side;
// silence leaves it marked open, and the next transfer closes it first (CloseBrokenTransfer).
bool EndTransfer(CLinkSession& session);
void CloseBrokenTransfer(CLinkSession& session);

// The raw listing of a handset folder (given in GBK and sent as given), converted to GBK, into List.temp of the hand-off
// folder. A listing that fails (no answer, an error line, an answer cut short or past its
// bounds) posts result (0, 52) and leaves no List.temp.
bool ListDir(CLinkSession& session, const std::string& folder);

// Sets "WT_FREE_SIZE" followed by the raw free-size answer (GBK), then "". An answer past its
// bounds posts result (0, 52) and sets no text.
bool QueryFreeSize(CLinkSession& session);

}  // namespace ravhelm
