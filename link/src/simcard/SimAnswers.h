// SimAnswers.h - readers of the handset's answer lines to the SIM, SMS and version commands.
//
// Pure functions: one answer line in, its fields or nullopt (not that answer, or broken off)
// out. Fields are found by their place (see AnswerFields.h), so quoted, unquoted and empty
// fields all read alike. Names, numbers and bodies are returned as the handset sent them
// (UCS-2 hex, or plain digits for a number); converting them is the caller's step.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ravhelm::simcard {

// Used and total entries of a store.
struct StoreCount {
    int used = 0;
    int total = 0;
};

// "AT+CPBS?" -> +CPBS: "SM",<used>,<total>   (prefix in any letter case). The counts are
// optional in the standard; a line without them gives nullopt (the caller cannot know the
// card's size from it).
std::optional<StoreCount> parseCpbsLine(std::string_view line);

// "AT+CPMS?" -> +CPMS: "SM",<used>,<total>[,...]   (prefix in any letter case; the first
// store's counts)
std::optional<StoreCount> parseCpmsLine(std::string_view line);

// "AT+CPBR=1,<n>" -> +CPBR: <index>,"<number>",<type>,"<name hex>"   (prefix in any case)
struct CpbrEntry {
    std::string index;    // as sent between the colon and the first comma (a blank stays)
    std::string number;   // as sent: plain digits, or UCS-2 hex on some handsets
    std::string nameHex;  // UCS-2 hex, may be empty
};
// nullopt when the line is not a "+CPBR:" line or breaks off before one of its fields.
std::optional<CpbrEntry> parseCpbrLine(std::string_view line);

// "AT+CMGL=<stat>" -> +CMGL: <index>,"<stat>","<number>",[<name>],[<stamp>][,...]
// (prefix in exact case)
struct CmglHeader {
    std::string index;
    bool knownStatus = false;   // the status word is one the handset is asked for (or "ALL")
    std::string status;         // set when knownStatus
    bool hasNumber = false;
    std::string number;         // as sent: UCS-2 hex or plain digits
    bool hasStamp = false;      // the fifth field is quoted (a received message)
    std::string date;           // "yy/MM/dd"
    std::string time;           // "hh:mm" (seconds and zone cut off)
};
bool isCmglLine(std::string_view line);
// nullopt when the line is not a "+CMGL:" line or lacks the comma after its index.
std::optional<CmglHeader> parseCmglLine(std::string_view line);

// Unsolicited new message (prefix in exact case):
//   +CMT: "<number>",[<name>],"<yy/MM/dd,hh:mm:ss+zz>"[,<type>,<first octet>,<pid>,<dcs>,...]
// A header that breaks off keeps the fields found before.
struct CmtHeader {
    std::optional<std::string> number;  // as sent: UCS-2 hex or plain digits
    std::optional<std::string> stamp;   // "yy/MM/dd hh:mm:ss" (zone cut off)
    // Whether the first octet says the body starts with a user-data header; nullopt when the
    // header shows no first octet (header details off).
    std::optional<bool> userDataHeader;
};
bool isCmtLine(std::string_view line);
CmtHeader parseCmtLine(std::string_view line);

// "AT*GETVER" -> *GETVER: <version>   (prefix in any case); the version without leading
// blanks.
std::optional<std::string> parseGetverLine(std::string_view line);

// True when version begins with one of the prefixes in list (separated by CR or LF; empty
// entries are ignored).
bool modelAccepted(std::string_view version, std::string_view prefixList);

}  // namespace ravhelm::simcard
