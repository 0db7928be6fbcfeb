// LinkRequest.h - what the request exports hand to the communication thread.
//
// Exports build a LinkRequest on the caller's thread and give it to postRequest(); from then
// on it belongs to the communication thread, which serves requests strictly in posting order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ravhelm.h"

namespace ravhelm {

enum LinkCommandId : uint16_t {
    CMD_SYPH = RAVHELM_CMD_SYPH,                // plain, 20 s answer time-out
    CMD_AT = RAVHELM_CMD_AT,                    // plain AT command
    CMD_SYFILE = RAVHELM_CMD_SYFILE,            // plain, picture slot commands
    CMD_GETVER = RAVHELM_CMD_GETVER,
    CMD_DWLOAD_FILE = RAVHELM_CMD_DWLOAD_FILE,  // put: PC file -> handset
    CMD_UPLOAD_FILE = RAVHELM_CMD_UPLOAD_FILE,  // get: handset file -> PC
    CMD_REMOVE = RAVHELM_CMD_REMOVE,
    CMD_FILE_INFO = 203,                        // plain, "*FILEINFO" answers; no export posts it
    CMD_CONNECT = RAVHELM_CMD_CONNECT,
    CMD_GET_SIM_PHONEBOOK = RAVHELM_CMD_GET_SIM_PHONEBOOK,
    CMD_GET_SIM_SMS = RAVHELM_CMD_GET_SIM_SMS,
    CMD_SEND_SMS = RAVHELM_CMD_SEND_SMS,
    // No export posts 208 to 211: they switch the multi-request flag and keep the indication
    // list, which nothing reads.
    CMD_MULTI_CMD = 208,
    CMD_SINGLE_CMD = 209,
    CMD_REG_INDICATION = 210,
    CMD_DEL_INDICATION = 211,
    CMD_GET_DIR_LIST = RAVHELM_CMD_GET_DIR_LIST,
    CMD_FREE_SIZE = RAVHELM_CMD_FREE_SIZE,
};

struct LinkRequest {
    uint16_t id = 0;
    // AT command line with its CR (plain requests), hand-off file path (SIM reads) or the
    // model prefixes separated by CR (CMD_GETVER).
    std::string text;
    // File, listing and free-size requests:
    //   CMD_UPLOAD_FILE: first = handset path (UTF-8), second = PC path (UTF-8)
    //   CMD_DWLOAD_FILE: first = PC path (UTF-8), second = handset path (UTF-8)
    //   CMD_GET_DIR_LIST: the handset folder in both; CMD_FREE_SIZE: both empty.
    std::string firstPath;
    std::string secondPath;
    // CMD_SEND_SMS: number and text (GBK).
    std::string smsNumber;
    std::string smsText;
    // CMD_UPLOAD_FILE whose PC file already holds the handset file, fetched earlier in the same
    // read: served at once without the line, with the texts of a one-block get.
    bool servedFromCopy = false;
    // CMD_REG_INDICATION: the two values kept with the name (the text).
    std::array<int, 2> indicationValues{};
};

// Queues a request for the communication thread. Answers false (the request is dropped) when
// the thread is not running, as a posted message to a missing thread would be.
bool postRequest(LinkRequest request);

// The hand-off folder given to SendAppPath (ends with "/"; empty before). Thread-safe copy.
std::string appFolder();

// The handset platform chosen with VBChoiceMobile (1 by default).
int handsetPlatform();

// Sets a notification text on the program's sink from the calling thread (used by exports
// that report on the caller's thread). Does nothing when no sink was given.
void notifyText(const char* text);

// The command chain of the picture-slot functions: the dispatcher calls this at the start of
// every request; true means a chained step is being served and "W_MORE_CMDS" must be set.
bool consumeCmdChainStep();

}  // namespace ravhelm
