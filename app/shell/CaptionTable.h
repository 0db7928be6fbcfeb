// CaptionTable.h - the bilingual word table every page, editor, reader and writer takes its
// words from, so that a number type or a status reads the same in the lists, the editors, the
// output files and the comparisons made on them.
#pragma once

#include <QString>

#include <array>

namespace corvane {

struct CaptionTable {
    QString CapMobilePhone, CapOfficeNumber, CapFamilyNumber, CapFaxNumber, CapPagerNumber;
    QString CapEmail, CapAddress, CapPostalCode;
    QString CapRecipient, CapSender, CapInfo, CapName, CapPersonName, CapStatus;
    QString CapReceivingTime, CapStorageLocation, CapContact, CapGroup, CapSizeBytes;
    QString CapPhone, CapNotes, CapFamily, CapDefault, CapDefaultNumberType, CapFriend;
    QString CapSociety, CapHandset, CapPrivate, CapColleague;
    QString CapUnread, CapUnsent, CapUnused, CapPager, CapRead, CapSent, CapUsed;
    QString CapBackuping, CapReadingPhonebook, CapSendingSMS, CapRestoring, CapPC;
    QString CapDiskNotReady, CapDiskReady, CapQQNickname, CapQQNumber;
    QString CapSIMCard, CapSIMCardFull, CapCollectingBackupInfo, CapNoBackupInfo;
};

// One word of the table: where it lives and its two forms (UTF-8).
struct CaptionEntry {
    QString CaptionTable::*member;
    const char* name;
    const char* chinese;
    const char* english;
};

inline constexpr int kCaptionCount = 49;

// The 49 words in the order InitCaptions assigns them.
const std::array<CaptionEntry, kCaptionCount>& captionEntries();

// The program's word table; empty until InitCaptions has run.
CaptionTable& captions();

// Fills the table: the Chinese words, then the English ones over them when the language is 1.
void InitCaptions();

}  // namespace corvane
