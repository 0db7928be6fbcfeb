// LinkResults.h - the library's result blocks, taken by the requests that asked for them.
//
// Every request the program queues is registered by linkApi() (see shell/LinkResultRouter.h);
// a command that judges an outcome takes the registration of the request it has just queued
// (lastQueuedRequest) and reads its block once the request has ended. The main window's
// notification box hands every post of the library to onLibraryPost.
#pragma once

#include "shell/LinkResultRouter.h"

#include "ravhelm.h"  // the command ids (RAVHELM_CMD_...)

namespace corvane {

// The library's error number for an SMS text handed over to the handset that got no answer:
// the handset may or may not have sent it.
inline constexpr int kSmsUnansweredError = 55;

// The post handler of the notification box (user-interface thread): RAVHELM_WM_LINK_RESULT
// blocks go to the request of their command id; the link-loss notice (RAVHELM_WM_LINK_LOST)
// ends every running operation as cut by a lost link, then every request still waiting.
void onLibraryPost(unsigned message, unsigned commandId, int isProgress, const void* block);

}  // namespace corvane
