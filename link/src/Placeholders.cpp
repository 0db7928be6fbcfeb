// Placeholders.cpp - weak definitions of every export, so the library links while its parts
// are being built. A real definition anywhere in the library replaces its weak one here.
// This file goes away once every export has its real definition.
#include "ravhelm.h"
#include "LinkRequest.h"

// Fixed answers fill in for functions that have no strong definition at link time: no body here
// opens a port, queues a request or keeps state, so a 1 says nothing about work done. The linker
// settles each symbol on its own, so real and weak functions can be mixed freely. For the C++
// functions and the CUcs2 members the parameter types are part of the symbol, so a signature that
// drifts from its real definition makes two separate functions instead of one replacing the other.
#define WEAK __attribute__((weak))

extern "C" {
// The sink is not stored here or in StartCommThread, so neither leads to a notification.
WEAK uint8_t SendhWnd(const RavhelmSink*) { return 0; }
WEAK void* StartCommThread(unsigned long, const RavhelmSink*) { return nullptr; }
WEAK uint8_t SendAppPath(const char*, uint8_t*) { return 1; }
WEAK uint8_t ConnectInit(void) { return 1; }
WEAK uint8_t VBQuit(void) { return 1; }
WEAK int VBChoiceMobile(int) { return 0; }
WEAK uint8_t VBMaskCall(void) { return 1; }
WEAK uint8_t VBDISMaskCall(void) { return 1; }
WEAK uint8_t VBDeleteFile(const char*) { return 1; }
WEAK uint8_t VBGetVersion(void) { return 1; }
WEAK uint8_t VBGetFile(const char*, const char*, const char*) { return 1; }
WEAK uint8_t VBPutFile(const char*, const char*) { return 1; }
WEAK uint8_t VBGetList(int, const char*) { return 1; }
WEAK uint8_t VBGetFreeSize(void) { return 1; }
WEAK uint8_t VBWInExec(const char*) { return 1; }
WEAK uint8_t VBUtf8ToAscFile(const char*, const char*, const char*) { return 0; }
WEAK uint8_t VBAscToUtf8File(const char*, const char*, const char*) { return 0; }
WEAK int VBIsModemLinkOn(const char*) { return 0; }
WEAK int VBStartDialerProcess(const char*) { return 1; }
WEAK uint8_t VBReadPBinSIM(void) { return 1; }
WEAK uint8_t VBSimSMS(void) { return 1; }
WEAK int VBSendSMS(const char*, const char*, int) { return 1; }
WEAK uint8_t VBReadPBindxFlash(void) { return 1; }
WEAK int VBGetFlashPBFileSum(void) { return -1; }
WEAK uint8_t VBGetFlashPB(int) { return 0; }
WEAK uint8_t VBGetFlashPBFromFile(int) { return 0; }
WEAK int VBGetFPBFreeItem(void) { return -1; }
WEAK uint8_t VBADDFlashPB(const char*, const char*, int, int) { return 0; }
WEAK uint8_t VBModFlashPB(const char*, const char*, int, int, int) { return 0; }
WEAK uint8_t VBAddPBItem(const char*, const char*, int) { return 0; }
WEAK uint8_t VBSYPH(const char*, const char*, int) { return 0; }
WEAK uint8_t VBDEL(const char*, int, int) { return 0; }
WEAK uint8_t VBFlashSMSInDFile(void) { return 1; }
WEAK int VBGetFlashSMS(int) { return 1000; }
WEAK int VBWriteFlashSMS(int) { return 0; }
WEAK int VBGetSMSNumInFlash(const char*) { return -1; }
WEAK uint8_t VBDELSMS(const char*, int, int) { return 1; }
WEAK uint8_t VBIMGUploadFile(void) { return 1; }
WEAK uint8_t VBReadImgInx(void) { return 1; }
WEAK uint8_t VBDownPicFile(int, char*) { return 0; }
WEAK uint8_t VBDPicSyFile(int, const char*) { return 1; }
WEAK uint8_t VBSyFile(int) { return 1; }
WEAK uint8_t VBDeleteImgFile(int) { return 0; }
WEAK uint8_t VBExecNextCMD(void) { return 1; }
// The bytes keep their order: 0x1234 comes back as 0x1234.
WEAK uint16_t ReverseShort(uint16_t v) { return v; }
WEAK uint32_t ReverseLong(uint32_t v) { return v; }
// One 16-bit zero is written, so out needs room for a whole unit even though the text is empty.
WEAK void FormUnicodeString(const char*, uint16_t* out) { out[0] = 0; }
// By the strcmp convention 0 means equal, so a sort built on this sees every pair as a tie.
WEAK int PINYINCodeStrcmp(const char*, const char*) { return 0; }
WEAK int PINYINCodeStrncmp(const char*, const char*, int) { return 0; }
// Two bytes are cleared whatever the input holds, so out must have room for both.
WEAK void dir6_1ascii2bcd(char*, uint8_t* out) { out[0] = 0; out[1] = 0; }
WEAK void dir6_2bcd2ascii(const uint8_t*, char* out) { out[0] = 0; }
// The char** is not written: after the 0 the caller's pointer still holds what it held before.
WEAK int strCF_CnvUcs2ToPosix(const uint16_t*, int, char**) { return 0; }
WEAK void StringToPosix(char*) {}
WEAK void PosixToString(char*) {}
}

WEAK bool VBModPBItem(const char*, const char*, int) { return false; }
// The string keeps whatever the caller put in it; it is not emptied.
WEAK void GetModulePath(std::string&) {}

WEAK CUcs2::~CUcs2() {}
// 0xFFFF is a Unicode noncharacter, so it cannot be mistaken for a converted letter.
WEAK uint16_t CUcs2::Gb2Unicode(uint16_t) { return 0xFFFF; }
WEAK uint16_t CUcs2::Unicode2GB(uint16_t) { return 0xFFFF; }
WEAK void CUcs2::GB2UcsString(const char*, uint16_t* out) { out[0] = 0; }
WEAK void CUcs2::Ucs2GBString(const uint16_t*, char* out) { out[0] = 0; }
WEAK uint16_t CUcs2::Gsm0338ToUcs2(uint8_t) { return 0xFFFF; }
WEAK uint8_t CUcs2::Ucs2ToGsm0338(uint16_t) { return '?'; }
WEAK int CUcs2::IsGsm0338(uint16_t) { return 0; }
// This output is made of char, so a single zero byte ends it, while GB2UcsString clears a 16-bit
// unit.
WEAK void CUcs2::AscGB2UcsString(const char*, char* out, int) { out[0] = 0; }
WEAK void CUcs2::AscUcs2GBString(char*, char* out, int) { out[0] = 0; }
WEAK void CUcs2::Gsm0338ToAsc(char*) {}
WEAK void CUcs2::AscToGsm0338(char*) {}
// The result is a fresh one-byte heap array, never null, that reads as an empty string; the caller
// owns it and must release it with delete[].
WEAK char* CUcs2::Utf8ToAsc(const char*) { return new char[1]{0}; }
WEAK char* CUcs2::AscToUtf8(const char*) { return new char[1]{0}; }

namespace ravhelm {
// The request is taken by value and ends with the call; false reports that nothing was queued.
WEAK bool postRequest(LinkRequest) { return false; }
WEAK std::string appFolder() { return {}; }
WEAK int handsetPlatform() { return 1; }
WEAK void notifyText(const char*) {}
WEAK bool consumeCmdChainStep() { return false; }
}  // namespace ravhelm
