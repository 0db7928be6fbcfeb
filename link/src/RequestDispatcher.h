// RequestDispatcher.h - runs one request on the communication thread and routes the answer
// lines of a plain request to its handler.
#pragma once

#include "LinkRequest.h"

#include <string>

namespace ravhelm {

class CLinkSession;

// Serves the request; synchronous commands are done when it returns, a plain request stays
// in progress until RouteLine ends it.
void DispatchRequest(CLinkSession& session, const LinkRequest& request);

// An answer line (line != nullptr) or the time-out (line == nullptr) of the request in
// progress. Dropped when no request is in progress.
void RouteLine(CLinkSession& session, const std::string* line);

// Plain-request handlers (the table of send and answer handlers).
bool DefaultSend(CLinkSession& session, const LinkRequest& request);
void DefaultAnswer(CLinkSession& session, const std::string* line);
bool RemoveSend(CLinkSession& session, const LinkRequest& request);
void RemoveAnswer(CLinkSession& session, const std::string* line);
bool FileInfoSend(CLinkSession& session, const LinkRequest& request);
void FileInfoAnswer(CLinkSession& session, const std::string* line);

}  // namespace ravhelm
