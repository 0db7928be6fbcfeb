// StoreExports.cpp - the exported functions of the handset phonebook and SMS stores, the
// SIM read and SMS send requests, and the picture slots. Each is a thin, exception-safe call
// into the store services with the live link's context.
#include "ravhelm.h"
#include "stores/CmdChain.h"
#include "stores/PictureSlots.h"
#include "stores/StoreServices.h"

using namespace ravhelm::stores;

namespace {

// Keeps C++ exceptions from crossing the exported boundary: whatever call throws becomes
// onFailure. Result is named at each use, so the failure value and the lambda's answer are both
// converted to the export's own return type. The lambda runs before guarded returns, which is why
// the exports may capture their parameters by reference.
template <typename Result, typename Call>
Result guarded(Result onFailure, Call&& call) {
    try {
        return call();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace

extern "C" {

// --- SIM reads and sending --------------------------------------------------------------

RAVHELM_API uint8_t VBReadPBinSIM(void) {
    return guarded<uint8_t>(0, [] { return libraryPhonebook().readSimPhonebook(linkContext()); });
}

// An answer of 1 means only that the request was handed to post, not that sms.sim has arrived.
RAVHELM_API uint8_t VBSimSMS(void) {
    return guarded<uint8_t>(0, [] { return librarySms().readSimMessages(linkContext()); });
}

// The last parameter is ignored. An exception answers 1, the same code sendSms gives for missing,
// empty or too long input, so a caller cannot tell the two apart.
RAVHELM_API int VBSendSMS(const char* text, const char* number, int) {
    return guarded<int>(1, [&] { return sendSms(linkContext(), text, number); });
}

// --- handset phonebook: read ------------------------------------------------------------

RAVHELM_API uint8_t VBReadPBindxFlash(void) {
    return guarded<uint8_t>(0, [] { return libraryPhonebook().fetchIndex(linkContext()); });
}

// Failure is -1 because 0 is a valid count. The call reloads smpbtab from the hand-off folder, so
// VBReadPBindxFlash has to fetch it first.
RAVHELM_API int VBGetFlashPBFileSum(void) {
    return guarded<int>(-1, [] { return libraryPhonebook().recordFileCount(linkContext()); });
}

// File numbers start at 0. An index that lists no files answers 1 although nothing is queued; an
// unreadable index or a number out of range answers 0.
RAVHELM_API uint8_t VBGetFlashPB(int file_number) {
    return guarded<uint8_t>(0, [&] { return libraryPhonebook().fetchRecordFile(linkContext(), file_number); });
}

// Takes the count from VBGetFlashPBFileSum. A count of -1 may be passed on: it answers 0 and
// leaves FPB.txt emptied.
RAVHELM_API uint8_t VBGetFlashPBFromFile(int files) {
    return guarded<uint8_t>(0, [&] { return libraryPhonebook().writeFpb(linkContext(), files); });
}

// Works on the table already in memory and reads no file, so an index must have been loaded by an
// earlier call.
RAVHELM_API int VBGetFPBFreeItem(void) {
    return guarded<int>(-1, [] { return libraryPhonebook().takeFreeItem(); });
}

// --- handset phonebook: write -----------------------------------------------------------

RAVHELM_API uint8_t VBADDFlashPB(const char* text, const char* value, int code, int default_code) {
    return guarded<uint8_t>(0, [&] {
        return libraryPhonebook().addStep(linkContext(), text, value, code, default_code);
    });
}

RAVHELM_API uint8_t VBModFlashPB(const char* text, const char* value, int code, int index,
                                 int default_code) {
    return guarded<uint8_t>(0, [&] {
        return libraryPhonebook().modifyStep(linkContext(), text, value, code, index, default_code);
    });
}

// Shares stageSimEntry with VBModPBItem; the last argument tells them apart, 2 here and 1 there.
RAVHELM_API uint8_t VBAddPBItem(const char* name, const char* number, int index) {
    return guarded<uint8_t>(0, [&] {
        return libraryPhonebook().stageSimEntry(linkContext(), name, number, index, 2);
    });
}

// Both text parameters are ignored; the work relies on what earlier calls left in the service's
// writer.
RAVHELM_API uint8_t VBSYPH(const char*, const char*, int mode) {
    return guarded<uint8_t>(0, [&] { return libraryPhonebook().takeIn(linkContext(), mode); });
}

RAVHELM_API uint8_t VBDEL(const char*, int storage, int index) {
    return guarded<uint8_t>(0, [&] { return libraryPhonebook().removeEntry(linkContext(), storage, index); });
}

// --- handset SMS store ------------------------------------------------------------------

RAVHELM_API uint8_t VBFlashSMSInDFile(void) {
    return guarded<uint8_t>(0, [] { return librarySms().fetchSlotFile(linkContext()); });
}

// A caller walks the store by passing 0 first and then the last answer plus 1. With slots 3 and 25
// used, 0 answers 3, 4 answers 25 and 26 answers 1000. Only from 0 reloads the slot map, so a walk
// must start there. An exception also answers 1000, which ends the walk.
RAVHELM_API int VBGetFlashSMS(int from) {
    return guarded<int>(1000, [&] { return librarySms().fetchNextBlock(linkContext(), from); });
}

// Answers 0 whether or not sms.temp could be written. It uses the slot map left by the
// VBGetFlashSMS walk, so it belongs after that walk.
RAVHELM_API int VBWriteFlashSMS(int) {
    return guarded<int>(0, [] { return librarySms().writeSmsTemp(linkContext()); });
}

// Counts into a scratch map but also empties the service's own map. Calling it between the
// VBGetFlashSMS walk and VBWriteFlashSMS would leave the latter no used slots to write.
RAVHELM_API int VBGetSMSNumInFlash(const char* smstab_path) {
    return guarded<int>(-1, [&] { return librarySms().countUsedSlots(smstab_path); });
}

// Goes through the phonebook service, whose writer handles removals, so the slot map held by the
// SMS service does not change.
RAVHELM_API uint8_t VBDELSMS(const char*, int storage, int index) {
    return guarded<uint8_t>(0, [&] { return libraryPhonebook().removeMessage(linkContext(), storage, index); });
}

// --- picture slots ----------------------------------------------------------------------

RAVHELM_API uint8_t VBIMGUploadFile(void) {
    return guarded<uint8_t>(0, [] { return uploadPictureIndex(linkContext()); });
}

RAVHELM_API uint8_t VBReadImgInx(void) {
    return guarded<uint8_t>(0, [] { return readPictureIndex(linkContext()); });
}

// The library's command chain is passed in here, and VBExecNextCMD posts from that same chain.
RAVHELM_API uint8_t VBDownPicFile(int slot, char* name) {
    return guarded<uint8_t>(0, [&] { return putPicture(linkContext(), libraryCmdChain(), slot, name); });
}

RAVHELM_API uint8_t VBDPicSyFile(int slot, const char* name) {
    return guarded<uint8_t>(0, [&] { return registerPicture(linkContext(), slot, name); });
}

RAVHELM_API uint8_t VBSyFile(int slot) {
    return guarded<uint8_t>(0, [&] { return releasePicture(linkContext(), slot); });
}

RAVHELM_API uint8_t VBDeleteImgFile(int slot) {
    return guarded<uint8_t>(0, [&] { return deletePicture(linkContext(), slot); });
}

// Answers 1 whatever postNext does; 0 comes back only after an exception.
RAVHELM_API uint8_t VBExecNextCMD(void) {
    return guarded<uint8_t>(0, [] {
        libraryCmdChain().postNext(linkContext().post);
        return uint8_t{1};
    });
}

}  // extern "C"

// Only an answer of exactly 1 from stageSimEntry becomes true.
RAVHELM_API bool VBModPBItem(const char* name, const char* number, int index) {
    return guarded<bool>(false, [&] {
        return libraryPhonebook().stageSimEntry(linkContext(), name, number, index, 1) == 1;
    });
}
