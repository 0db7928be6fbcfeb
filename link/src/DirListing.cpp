// DirListing.cpp - ListDir and QueryFreeSize: commands whose whole raw answer is handed on.
#include "CommandText.h"
#include "FileTransfer.h"
#include "HandOffFile.h"
#include "LinkRequest.h"
#include "LinkSession.h"
#include "TextConversion.h"
#include "UnsolicitedFilter.h"

namespace ravhelm {
namespace {

// The answer is taken whole when it ends with "OK" CR LF, or once the handset has been quiet
// for this long after the command.
constexpr int kRawAnswerWaitMs = 2000;

}  // namespace

bool ListDir(CLinkSession& session, const std::string& folder) {
    if (folder.empty() || folder.size() > kMaxListFolder || !isSafeCommandField(folder) ||
        !session.WriteCommand("AT*LIST=" + folder + "\r")) {
        session.PostResult(0, 52);  // List.temp stays as it was
        return false;
    }
    session.ReadRawAnswer(kRawAnswerWaitMs);
    // A new SMS reported meanwhile is told to the program, not taken for a file.
    std::string listing = utf8ToGbk(withoutUnsolicited(session, session.TakeRawAnswer()));
    std::string handOff = appFolder();
    if (handOff.empty() || !writeWholeFile(handOff + "List.temp", listing)) {
        session.PostResult(0, 52);
        return false;
    }
    return true;
}

bool QueryFreeSize(CLinkSession& session) {
    if (!session.WriteCommand("at*freesize\r")) {
        session.PostResult(0, 52);  // no text: the program keeps its last figure
        return false;
    }
    session.ReadRawAnswer(kRawAnswerWaitMs);
    std::string answer = utf8ToGbk(withoutUnsolicited(session, session.TakeRawAnswer()));
    session.SetText("WT_FREE_SIZE" + answer);
    session.SetText("");
    return true;
}

}  // namespace ravhelm
