// SimAnswers.h - readers of the handset's answer lines to the SIM, SMS and version commands.
//
// Pure functions: one answer line in, its fields or nullopt (not that answer, or broken off)
// out. Names, numbers and bodies are returned as the handset sent them (UCS-2 hex where the
// command uses it); converting them is the caller's step.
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

// "AT+CPBS?" -> +CPBS: "SM",<used>,<total>   (prefix in any letter case)
std::optional<StoreCount> parseCpbsLine(std::string_view line);

// "AT+CPMS?" -> +CPMS: "SM",<used>,<total>[,...]   (prefix in any letter case; the first
// store's counts)
std::optional<StoreCount> parseCpmsLine(std::string_view line);

// "AT+CPBR=1,<n>" -> +CPBR: <index>,"<number>",<type>,"<name hex>"   (prefix in any case)
struct CpbrEntry {
    std::string index;    // as sent between the colon and the first comma (a blank stays)
    std::string number;   // plain text between the quotes
    std::string nameHex;  // UCS-2 hex, may be empty
};
// nullopt when the line is not a "+CPBR:" line or breaks off before one of its fields.
std::optional<CpbrEntry> parseCpbrLine(std::string_view line);

// "AT+CMGL=<stat>" -> +CMGL: <index>,"<stat>","<number hex>","<name>"[,"<stamp>"][,...]
// (prefix in exact case)
struct CmglHeader {
    std::string index;
    bool knownStatus = false;   // the status word is one the handset is asked for (or "ALL")
    std::string status;         // set when knownStatus
    bool hasNumber = false;
    std::string numberHex;
    bool hasStamp = false;
    std::string date;           // "yy/MM/dd"
    std::string time;           // "hh:mm" (seconds and zone cut off)
};
bool isCmglLine(std::string_view line);
// nullopt when the line is not a "+CMGL:" line or lacks the comma after its index.
std::optional<CmglHeader> parseCmglLine(std::string_view line);

// Unsolicited new message: +CMT: "<number hex>","<name>","<yy/MM/dd,hh:mm:ss+zz>"[,...]
// (prefix in exact case). A header that breaks off keeps the fields found before.
struct CmtHeader {
    std::optional<std::string> numberHex;
    std::optional<std::string> stamp;   // "yy/MM/dd hh:mm:ss" (zone cut off)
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
