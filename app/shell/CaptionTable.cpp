/*
 * Holds the words in both languages as constant rows and copies one language's words into the
 * shared table. Each row pairs a pointer to a member of CaptionTable with its two texts, so
 * InitCaptions can fill the members in a loop instead of naming them. captions() hands out one
 * object by reference, so the words written there are what later callers read. The language
 * setting must be in place before InitCaptions runs, because the table doesn't follow later
 * changes by itself.
 */
#include "shell/CaptionTable.h"

#include "shell/AppState.h"

namespace corvane {

const std::array<CaptionEntry, kCaptionCount>& captionEntries() {
    // The number of rows must match kCaptionCount: a surplus row doesn't compile, while a
    // shortfall leaves null member pointers at the end that InitCaptions would write through.
    // "Name" serves both CapName and CapPersonName, and "Recipient" both CapRecipient and
    // CapContact, though their Chinese forms differ. An English word alone therefore doesn't
    // always tell which member it came from.
    static const std::array<CaptionEntry, kCaptionCount> entries{{
        {&CaptionTable::CapMobilePhone, "CapMobilePhone", "移动电话", "Mobile phone"},
        {&CaptionTable::CapOfficeNumber, "CapOfficeNumber", "办公电话", "Office number"},
        {&CaptionTable::CapFamilyNumber, "CapFamilyNumber", "家庭号码", "Family number"},
        {&CaptionTable::CapFaxNumber, "CapFaxNumber", "传真号码", "Fax number"},
        {&CaptionTable::CapPagerNumber, "CapPagerNumber", "传呼机号码", "Pager number"},
        {&CaptionTable::CapEmail, "CapEmail", "电子邮件", "Email"},
        {&CaptionTable::CapAddress, "CapAddress", "地址", "Address"},
        {&CaptionTable::CapPostalCode, "CapPostalCode", "邮编", "Postal code"},
        {&CaptionTable::CapRecipient, "CapRecipient", "收件人", "Recipient"},
        {&CaptionTable::CapSender, "CapSender", "发件人", "Sender"},
        {&CaptionTable::CapInfo, "CapInfo", "信息", "Info"},
        {&CaptionTable::CapName, "CapName", "名称", "Name"},
        {&CaptionTable::CapPersonName, "CapPersonName", "姓名", "Name"},
        {&CaptionTable::CapStatus, "CapStatus", "状态", "Status"},
        {&CaptionTable::CapReceivingTime, "CapReceivingTime", "接收时间", "Receiving time"},
        {&CaptionTable::CapStorageLocation, "CapStorageLocation", "存储位置", "Storage location"},
        {&CaptionTable::CapContact, "CapContact", "联系人", "Recipient"},
        {&CaptionTable::CapGroup, "CapGroup", "组别", "Group"},
        {&CaptionTable::CapSizeBytes, "CapSizeBytes", "大小(字节)", "Size(Bytes)"},
        {&CaptionTable::CapPhone, "CapPhone", "电话", "Phone"},
        {&CaptionTable::CapNotes, "CapNotes", "记事", "Notes"},
        {&CaptionTable::CapFamily, "CapFamily", "家庭", "Family"},
        {&CaptionTable::CapDefault, "CapDefault", "默认", "Default"},
        {&CaptionTable::CapDefaultNumberType, "CapDefaultNumberType", "默认号码类型", "Default number type"},
        {&CaptionTable::CapFriend, "CapFriend", "朋友", "Friend"},
        {&CaptionTable::CapSociety, "CapSociety", "社会", "Society"},
        {&CaptionTable::CapHandset, "CapHandset", "手机", "Handset"},
        {&CaptionTable::CapPrivate, "CapPrivate", "私人", "Private"},
        {&CaptionTable::CapColleague, "CapColleague", "同事", "Colleague"},
        {&CaptionTable::CapUnread, "CapUnread", "未读", "Unread"},
        {&CaptionTable::CapUnsent, "CapUnsent", "未发送", "Unsent"},
        {&CaptionTable::CapUnused, "CapUnused", "未使用", "Unused"},
        {&CaptionTable::CapPager, "CapPager", "寻呼机", "Pager"},
        {&CaptionTable::CapRead, "CapRead", "已读", "Read"},
        {&CaptionTable::CapSent, "CapSent", "已发送", "Sent"},
        {&CaptionTable::CapUsed, "CapUsed", "已使用", "Used"},
        {&CaptionTable::CapBackuping, "CapBackuping", "正在备份", "Backuping"},
        {&CaptionTable::CapReadingPhonebook, "CapReadingPhonebook", "正在读取电话簿，请稍候...", "Reading phonebook, please wait..."},
        {&CaptionTable::CapSendingSMS, "CapSendingSMS", "正在发送短消息...", "Sending SMS..."},
        {&CaptionTable::CapRestoring, "CapRestoring", "正在恢复", "Restoring"},
        {&CaptionTable::CapPC, "CapPC", "本地", "PC"},
        {&CaptionTable::CapDiskNotReady, "CapDiskNotReady", "手机上的硬盘驱动器未准备好", "Disk in handset is not ready"},
        {&CaptionTable::CapDiskReady, "CapDiskReady", "手机上的硬盘驱动器准备好", "Disk in handset is ready"},
        {&CaptionTable::CapQQNickname, "CapQQNickname", "QQ呢称", "QQ nickname"},
        {&CaptionTable::CapQQNumber, "CapQQNumber", "QQ号码", "QQ number"},
        {&CaptionTable::CapSIMCard, "CapSIMCard", "SIM卡", "SIM card"},
        {&CaptionTable::CapSIMCardFull, "CapSIMCardFull", "SIM卡已满", "SIM card already full"},
        {&CaptionTable::CapCollectingBackupInfo, "CapCollectingBackupInfo", "正在搜集手机中的备份信息...", "Collecting backup info, please wait..."},
        {&CaptionTable::CapNoBackupInfo, "CapNoBackupInfo", "手机中没有可备份的信息！", "No info can be backupe!"},
    }};
    return entries;
}

CaptionTable& captions() {
    // Callers get the live object: a later InitCaptions changes what a kept reference reads, but
    // not strings already copied from it.
    static CaptionTable table;
    return table;
}

void InitCaptions() {
    CaptionTable& table = captions();
    // entry.member selects the field to write: the first row puts "移动电话" into CapMobilePhone.
    for (const CaptionEntry& entry : captionEntries())
        table.*entry.member = QString::fromUtf8(entry.chinese);
    // Only 1 brings in English; with any other value the Chinese words stay. With 1,
    // CapMobilePhone goes from "移动电话" to "Mobile phone". Both passes write each listed member, so
    // a repeated call after a language change leaves no mixture of the two.
    if (appState().uiLanguage == 1) {
        for (const CaptionEntry& entry : captionEntries())
            table.*entry.member = QString::fromUtf8(entry.english);
    }
}

}  // namespace corvane
