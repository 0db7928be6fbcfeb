/*
 * ravhelm.h - the whole public surface of libRavhelm.so, the handset link library.
 *
 * The library finds the handset on a serial port, keeps the link alive with a heartbeat and
 * runs AT commands, file transfers, phonebook and SMS requests one at a time on its own
 * communication thread.
 *
 * Conventions
 * - Texts are 0-ended byte strings in GBK (the "ANSI" code page of this system), except where
 *   a function says otherwise: a PC file-system path is UTF-8 (Linux paths), and handset paths
 *   are converted by the library to UTF-8 before they go on the line.
 * - Most functions answer a byte: 1 done or queued, 0 failed. Request functions only queue a
 *   request for the communication thread and answer at once; the outcome arrives later as
 *   notification texts on the sink handed to SendhWnd (see RavhelmSink).
 * - Every export catches everything; no C++ exception crosses this boundary.
 * - All exports are called from the program's user-interface thread unless said otherwise.
 */
#ifndef RAVHELM_H
#define RAVHELM_H

#include <stdint.h>

#if defined(RAVHELM_BUILDING)
#define RAVHELM_API __attribute__((visibility("default")))
#else
#define RAVHELM_API
#endif

#ifdef __cplusplus
#include <string>
extern "C" {
#endif

/* ------------------------------------------------------------------------------------------
 * The notification sink (stands in for the hidden text box of the program).
 * ------------------------------------------------------------------------------------------ */

/* Window messages the library posts beside the texts. */
#define RAVHELM_WM_LINK_RESULT 1051 /* block: RavhelmLinkResult or RavhelmLinkProgress */
#define RAVHELM_WM_LINK_LOST 1068   /* block: NULL */

/* LinkCommandId: the kind of request a block answers, given with every post. */
enum RavhelmCommandId {
    RAVHELM_CMD_SYPH = 93,              /* a phonebook or message-store command (VBDEL, VBDELSMS, VBSYPH) */
    RAVHELM_CMD_AT = 95,                /* a plain AT command (VBMaskCall, VBDISMaskCall) */
    RAVHELM_CMD_SYFILE = 96,            /* a picture-slot command (VBSyFile, ...) */
    RAVHELM_CMD_GETVER = 98,            /* the model check (VBGetVersion) */
    RAVHELM_CMD_DWLOAD_FILE = 200,      /* a put: PC file to handset (VBPutFile, record writes) */
    RAVHELM_CMD_UPLOAD_FILE = 201,      /* a get: handset file to PC (VBGetFile, store fetches) */
    RAVHELM_CMD_REMOVE = 202,           /* a file removal (VBDeleteFile, VBDeleteImgFile) */
    RAVHELM_CMD_CONNECT = 204,          /* the port scan (ConnectInit) */
    RAVHELM_CMD_GET_SIM_PHONEBOOK = 205, /* VBReadPBinSIM */
    RAVHELM_CMD_GET_SIM_SMS = 206,      /* VBSimSMS */
    RAVHELM_CMD_SEND_SMS = 207,         /* VBSendSMS */
    RAVHELM_CMD_GET_DIR_LIST = 212,     /* a folder listing (VBGetList) */
    RAVHELM_CMD_FREE_SIZE = 213,        /* the free-size query (VBGetFreeSize) */
    RAVHELM_CMD_IDLE = 0xFFFF           /* no request in progress (a link loss found while idle) */
};

/* Outcome of a request. status: 0 failed, 1 done, 2 an intermediate answer line.
 * error: 0, 50 remove text not written, 51 no or too long text, 52 write, transfer, listing or
 * free-size failed, 53 no answer within the time-out, 54 PC file could not be opened, or the
 * number n of a "+CME ERROR: n" answer to a remove, 55 an SMS text handed over got no answer
 * (the handset may have sent it), 56 a put the handset refused before it began (its file is as
 * it was). text: the answer line, if any. */
typedef struct RavhelmLinkResult {
    int32_t status;
    int32_t error;
    char text[400];
} RavhelmLinkResult;

/* Progress of a scan or a transfer: done of total (bytes, or scan steps out of 288). */
typedef struct RavhelmLinkProgress {
    int32_t status;
    int32_t error;
    int32_t done;
    int32_t total;
} RavhelmLinkProgress;

typedef struct RavhelmSink {
    /* Passed back unchanged to both callbacks. */
    void *context;
    /* Sets the notification text. Called on the communication thread (and, for the picture
     * index texts of VBReadImgInx, on the caller's thread). It must return only after the
     * program's handler for the text has run; the program stops acting on it after VBQuit.
     * The text is valid only during the call. Required. */
    void (*set_text)(void *context, const char *text);
    /* Optional (may be NULL). message is RAVHELM_WM_LINK_RESULT or RAVHELM_WM_LINK_LOST;
     * command_id is the RavhelmCommandId of the request in progress when the block was posted
     * (RAVHELM_CMD_IDLE for a link loss found between requests); is_progress tells which block
     * type a RESULT carries. The block belongs to the library and is valid only during the
     * call. Called on the communication thread.
     *
     * Requests run one at a time, in the order they were queued, and every block of a request
     * comes before its completion text and before the next request starts. So the blocks of
     * one command id belong to the requests of that id in the order they were queued: a final
     * block (status 0 or 1) ends the oldest request of its id still waiting for one. Every
     * request ends with one final block, except: a listing that succeeded (its
     * "W_CMD_GET_DIR_LIST" ends it), a free-size query that was answered ("WT_FREE_SIZE"), a
     * port scan that found nothing (a progress block of status 0), and a put or get dropped
     * because the link was down (nothing at all). */
    void (*post)(void *context, unsigned message, unsigned command_id, int is_progress,
                 const void *block);
} RavhelmSink;

/* ------------------------------------------------------------------------------------------
 * Start, stop and connection.
 * ------------------------------------------------------------------------------------------ */

/* Keeps a copy of *sink, creates the port record (a file holding the last found port number,
 * under $XDG_CONFIG_HOME) when it is missing, and starts the communication thread.
 * Answers 1 when started (or already running: a second call starts no second thread),
 * 0 for a NULL sink or a sink without set_text (no thread). */
RAVHELM_API uint8_t SendhWnd(const RavhelmSink *sink);

/* Starts a communication thread that reports to sink and answers an opaque handle to it
 * (NULL on failure). SendhWnd calls it; the program has no reason to. */
RAVHELM_API void *StartCommThread(unsigned long caller_thread_id, const RavhelmSink *sink);

/* Sets the folder into which the library writes every hand-off file (pb.sim, List.temp, ...).
 * folder: a UTF-8 path ending with "/" (added when missing), at most 251 bytes with it. Writes
 * 7, 8, 9 into out[0..2] when out is not NULL. Answers 1, or 0 for a NULL, empty or too long
 * folder (nothing changed). */
RAVHELM_API uint8_t SendAppPath(const char *folder, uint8_t *out);

/* Queues the port scan. Answers 1. */
RAVHELM_API uint8_t ConnectInit(void);

/* Queues the quit after every request queued before it, then waits (bounded) for the thread
 * to end. A file transfer does not hold the quit: one that runs is cut short after half a
 * second (a cut get leaves no file; a cut put may leave a part of its file on the handset),
 * and one not yet begun is dropped. Answers 1. */
RAVHELM_API uint8_t VBQuit(void);

/* Selects the handset platform (1 or 2) for the picture-slot functions. Answers 0. */
RAVHELM_API int VBChoiceMobile(int platform);

/* ------------------------------------------------------------------------------------------
 * Plain commands and files. Each answers 1 once the request is queued.
 *
 * A handset path (GBK) is "/" followed by names joined by "/"; every name must pass
 * IsSendableHandsetName. A request whose path fails is refused on the communication thread
 * with its usual failure result and texts, and nothing goes on the line: a remove with error
 * 50, a get or a listing with 52, a put with 56.
 * ------------------------------------------------------------------------------------------ */

/* 1 when name (GBK, one name without "/") may stand in a handset path that goes into a command,
 * else 0. The handset reads a command line as it comes and knows no quoting, so a name is
 * refused when it is empty, "." or "..", or holds "/" or "\" (it would leave its folder), ";"
 * (it would start a second command), '"' (a quoted text), "?" or "*" (wildcards; "?" also
 * stands for a character GBK cannot hold), a control character (C0, DEL, C1), or bytes that do
 * not convert to UTF-8 and back unchanged. Commas are taken. */
RAVHELM_API uint8_t IsSendableHandsetName(const char *name);

RAVHELM_API uint8_t VBMaskCall(void);     /* "AT*MASKCALL=1" */
RAVHELM_API uint8_t VBDISMaskCall(void);  /* "AT*MASKCALL=0" */
RAVHELM_API uint8_t VBDeleteFile(const char *handset_path); /* "AT*REMOVE=<path>" */
RAVHELM_API uint8_t VBGetVersion(void);   /* model check, answers "W_CMD_GETVER" */

/* Fetches a handset file (handset_path in GBK) into pc_folder + "/" + file_name (both UTF-8).
 * file_name must be one path component; any other name is refused on the thread (the get
 * fails, the notifications stay). */
RAVHELM_API uint8_t VBGetFile(const char *handset_path, const char *file_name,
                              const char *pc_folder);
/* Sends the PC file pc_path (UTF-8) to handset_path (GBK). */
RAVHELM_API uint8_t VBPutFile(const char *handset_path, const char *pc_path);
/* Lists a handset folder into List.temp in the hand-off folder. The first argument is unused. */
RAVHELM_API uint8_t VBGetList(int unused, const char *handset_folder);
/* Asks the handset for its free bytes; answers "WT_FREE_SIZE" followed by the raw answer. */
RAVHELM_API uint8_t VBGetFreeSize(void);

/* ------------------------------------------------------------------------------------------
 * Services on the caller's thread.
 * ------------------------------------------------------------------------------------------ */

/* Opens a folder in the desktop's file manager (xdg-open, no shell). Answers 1. */
RAVHELM_API uint8_t VBWInExec(const char *folder);
/* Writes folder/"0"+name, the text of folder/name (up to its first 0 byte) converted from
 * UTF-8 to GBK (VBUtf8ToAscFile) or from GBK to UTF-8 (VBAscToUtf8File). The first argument
 * is unused. Waits a bounded time for the source; answers 1, or 0 when the source never
 * appeared or the copy could not be written. */
RAVHELM_API uint8_t VBUtf8ToAscFile(const char *unused, const char *name, const char *folder);
RAVHELM_API uint8_t VBAscToUtf8File(const char *unused, const char *name, const char *folder);
/* 1 when an active dial-up (PPP) link of this entry name exists (case-insensitive), else 0. */
RAVHELM_API int VBIsModemLinkOn(const char *entry_name);
/* Starts the program "Dialer" beside the calling program with the given arguments (split at
 * blanks, no shell) and lets it go. Answers 1. */
RAVHELM_API int VBStartDialerProcess(const char *command_line);

/* ------------------------------------------------------------------------------------------
 * SIM card, SMS sending.
 * ------------------------------------------------------------------------------------------ */

/* Reads the SIM phonebook into pb.sim; answers "W_CMD_GET_SIM_PHONEBOOK". Answers 1. */
RAVHELM_API uint8_t VBReadPBinSIM(void);
/* Reads the SIM messages into sms.sim; answers "W_CMD_GET_SIM_SMS". Answers 1. */
RAVHELM_API uint8_t VBSimSMS(void);
/* Queues an SMS. Answers 0 when queued, 1 for an empty or too long text or number, 2 for a
 * number character outside "0123456789+". */
RAVHELM_API int VBSendSMS(const char *text, const char *number, int unused);

/* ------------------------------------------------------------------------------------------
 * Handset phonebook store.
 * ------------------------------------------------------------------------------------------ */

RAVHELM_API uint8_t VBReadPBindxFlash(void);      /* fetch /app/dir/smpbtab -> smpbtab */
RAVHELM_API int VBGetFlashPBFileSum(void);        /* record files to fetch; 0 empty; -1 bad */
RAVHELM_API uint8_t VBGetFlashPB(int file_number); /* fetch /app/dir/smpb<n> -> smpb<n> */
RAVHELM_API uint8_t VBGetFlashPBFromFile(int files); /* writes FPB.txt; 1, or 0 on failure */
RAVHELM_API int VBGetFPBFreeItem(void);           /* first free position (marked), or -1 */

/* Record write: a head code (30..35), item codes, then the commit code 40.
 * Item code 12 carries the record's group byte as decimal text 0-255 in value; it is sent after
 * the head when the group is none of the six the head codes name. Other text answers 0.
 * FPB.txt writes such a group byte as its decimal number in the group field. */
RAVHELM_API uint8_t VBADDFlashPB(const char *text, const char *value, int code,
                                 int default_code);
RAVHELM_API uint8_t VBModFlashPB(const char *text, const char *value, int code, int index,
                                 int default_code);
RAVHELM_API uint8_t VBAddPBItem(const char *name, const char *number, int index);
/* Take-in of the staged record: mode 0 new, 1 changed. Answers 1, 0 for another mode. */
RAVHELM_API uint8_t VBSYPH(const char *unused1, const char *unused2, int mode);
RAVHELM_API uint8_t VBDEL(const char *unused, int storage, int index);

/* ------------------------------------------------------------------------------------------
 * Handset SMS store.
 * ------------------------------------------------------------------------------------------ */

RAVHELM_API uint8_t VBFlashSMSInDFile(void);   /* fetch /app/sms/smstab -> smstab */
/* Queues the fetch of the block of the first used slot >= from and answers that slot;
 * 1000 when there is none (or the slot map is bad), 10000 when from is 0 and no slot is used. */
RAVHELM_API int VBGetFlashSMS(int from);
RAVHELM_API int VBWriteFlashSMS(int unused);   /* writes sms.temp; answers 0 */
RAVHELM_API int VBGetSMSNumInFlash(const char *smstab_path); /* used slots, or -1 */
RAVHELM_API uint8_t VBDELSMS(const char *unused, int storage, int index);

/* ------------------------------------------------------------------------------------------
 * Picture slots and the command chain.
 * ------------------------------------------------------------------------------------------ */

RAVHELM_API uint8_t VBIMGUploadFile(void);  /* fetch the picture index -> jpeg.idx */
RAVHELM_API uint8_t VBReadImgInx(void);     /* sets "WT_1_"/"WT_2_"/"WT_3_" texts per slot */
RAVHELM_API uint8_t VBDownPicFile(int slot, char *name); /* name is rewritten in place */
RAVHELM_API uint8_t VBDPicSyFile(int slot, const char *name);
RAVHELM_API uint8_t VBSyFile(int slot);
RAVHELM_API uint8_t VBDeleteImgFile(int slot);
RAVHELM_API uint8_t VBExecNextCMD(void);

/* ------------------------------------------------------------------------------------------
 * Text utilities.
 * ------------------------------------------------------------------------------------------ */

RAVHELM_API uint16_t ReverseShort(uint16_t value);
RAVHELM_API uint32_t ReverseLong(uint32_t value);
/* Each byte of text becomes one 16-bit unit, then a 0 unit. out needs strlen(text)+1 units. */
RAVHELM_API void FormUnicodeString(const char *text, uint16_t *out);
/* Pinyin collation of GBK texts: -1, 0 or 1. */
RAVHELM_API int PINYINCodeStrcmp(const char *a, const char *b);
RAVHELM_API int PINYINCodeStrncmp(const char *a, const char *b, int n);
/* Packed phone number of a handset record. text is rewritten in place (p w + * # -> : ; < = >);
 * out needs 22 bytes; a number longer than 40 characters is cut to 40. */
RAVHELM_API void dir6_1ascii2bcd(char *text, uint8_t *out);
/* Unpacks a 22-byte packed number; out needs 42 bytes. */
RAVHELM_API void dir6_2bcd2ascii(const uint8_t *packed, char *out);
/* Allocates (malloc) the 6-bit file name of count units into *out; the caller frees it with
 * free(). Answers 1. */
RAVHELM_API int strCF_CnvUcs2ToPosix(const uint16_t *units, int count, char **out);
/* In place; text needs room for 8/3 times its length (at most 49 bytes are encoded) + 1. */
RAVHELM_API void StringToPosix(char *text);
RAVHELM_API void PosixToString(char *text);

#ifdef __cplusplus
} /* extern "C" */

/* ------------------------------------------------------------------------------------------
 * Exports with C++ linkage.
 * ------------------------------------------------------------------------------------------ */

/* Stages a changed SIM entry (name, number) at index and queues its transfer. */
RAVHELM_API bool VBModPBItem(const char *name, const char *number, int index);

/* The folder of libRavhelm.so itself, ending with "/". path is left unchanged when unknown. */
RAVHELM_API void GetModulePath(std::string &path);

/* Charset conversion between GBK, the handset's GSM/GBK byte form, UCS-2 and UTF-8.
 * Static members only; stateless and safe to call from several threads at once. */
class RAVHELM_API CUcs2 {
public:
    CUcs2(const CUcs2 &) {}
    CUcs2 &operator=(const CUcs2 &) { return *this; }

    static uint16_t Gb2Unicode(uint16_t gbk_code);          /* 0xFFFF outside the table */
    static uint16_t Unicode2GB(uint16_t unit);              /* 0xFFFF when absent */
    static void GB2UcsString(const char *gsm_gbk, uint16_t *out);    /* out: strlen+1 units */
    static void Ucs2GBString(const uint16_t *units, char *out);      /* out: 2*units+1 bytes */
    static uint16_t Gsm0338ToUcs2(uint8_t byte);            /* 0xFFFF above 128 */
    static uint8_t Ucs2ToGsm0338(uint16_t unit);            /* '?' when none */
    static int IsGsm0338(uint16_t unit);
    static void AscGB2UcsString(const char *gsm_gbk, char *out, int max_hex);
    static void AscUcs2GBString(char *hex, char *out, int max_units);
    static void Gsm0338ToAsc(char *text);
    static void AscToGsm0338(char *text);
    /* New 0-ended texts allocated with new[]; the caller frees them with delete[]. */
    static char *Utf8ToAsc(const char *utf8);
    static char *AscToUtf8(const char *gbk);

protected:
    CUcs2() {}
    virtual ~CUcs2();
};
#endif /* __cplusplus */

#endif /* RAVHELM_H */
