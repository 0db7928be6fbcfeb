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

// PC file (UTF-8 path) -> handset file (UTF-8 path). Sets "W_Count"/"" ticks and, when every
// chunk was accepted, "W_CountOK". True on success.
bool PutFile(CLinkSession& session, const std::string& pcPath, const std::string& handsetPath);

// Handset file -> PC file. True on success; a failed get leaves what came in the PC file.
bool GetFile(CLinkSession& session, const std::string& handsetPath, const std::string& pcPath);

// The raw listing of a handset folder, converted to GBK, into List.temp of the hand-off
// folder.
bool ListDir(CLinkSession& session, const std::string& folder);

// Sets "WT_FREE_SIZE" followed by the raw free-size answer (GBK), then "".
bool QueryFreeSize(CLinkSession& session);

}  // namespace ravhelm
