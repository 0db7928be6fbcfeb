// OutlookTexts.h - the contact sync's message texts, Chinese and English.
#pragma once

#include "shell/AppState.h"

#include <QString>

namespace corvane::outlooktext {

// Holds the sync's wording as pairs of one Chinese and one English reading, which text() turns
// into a QString when a message is built. Texts ending in a colon are prefixes: the caller appends
// names, a count or a reason, so the English ones keep their trailing blank. Texts with %1 take
// one value through arg(), and the placeholder has to stand in both readings or the value is lost
// in one language.
struct Pair {
    const char* chinese;
    const char* english;
};

inline constexpr Pair kNotConnected{"手机尚未与PC机相连", "Handset is not connected to PC yet"};
inline constexpr Pair kOnlyPhonebook{"与outllook同步，只能在电话本视图中进行", "Sync with outlook,only proceed with contact list"};
inline constexpr Pair kReadFirst{"与outllook同步，请先读入电话本", "Sync with outlook, please read contact list first"};
inline constexpr Pair kPhonebookEmpty{"电话本为空，无需同步", "Contacts is empty"};
inline constexpr Pair kAskToOutlook{"outlook的记录将被手机上记录修改或增加，是否继续？",
                                    "Outlook item may be modified or added by items on handset, continue?"};
inline constexpr Pair kAskFromOutlook{"手机上电话本记录将被outlook的记录修改或增加，是否继续？",
                                      "Contact list on handset will be modified or added by outlook list, continue?"};
inline constexpr Pair kSyncingToOutlook{"正在同步outlook，请稍候...", "Synchronizing outlook, please wait..."};
inline constexpr Pair kToOutlookDone{"Outlook从手机同步完成！", "Outlook sync from handset completed."};
inline constexpr Pair kSyncingFromOutlook{"正在从outlook同步，请稍候...", "Synchronizing from outlook, please wait..."};
inline constexpr Pair kNoMatchedItems{"outlook中没有合适的记录用于手机同步！", "No matched items in outlook for handset sync."};
inline constexpr Pair kSimFull{"Sim卡中记录已满，其余记录将写入手机中！", "Sim card is full, other records will be saved in handset！"};
inline constexpr Pair kHandsetFull{"手机容量有限，部分记录将不能存入手机！", "Handset is full, no more records can be saved in！"};
inline constexpr Pair kAlreadyInSync{"outlook中与手机中的内容已经是同步！", "Content in outlook and handset already in sync"};
inline constexpr Pair kFromOutlookDone{"手机从outlook更新完成", "Handset update from outlook completed."};
inline constexpr Pair kCannotContact{"无法与outlook取得联系", "Cannot contact with outlook."};
// The program's own texts for failures that the sync reports rather than hides.
inline constexpr Pair kStoreUnavailable{"无法打开联系人文件夹：", "Cannot open the contacts folder: "};
inline constexpr Pair kToOutlookFailed{"Outlook从手机同步失败：", "Outlook sync from handset failed: "};
// Heads the names in session.refused. The 40 is part of the wording, so a change to the limit
// planRecord checks has to be made here in both languages.
inline constexpr Pair kNumberTooLong{"号码超过40个字符，没有写入手机：", "Not written, a number is longer than 40 characters: "};
// Each name carries only the first such character, as in: Ann ("x"). A row already dropped for
// kValueNotWhole is not tested for this.
inline constexpr Pair kCharNotCarried{"这些联系人含有手机不能保存的字符，没有写入手机：",
                                      "Not written, the handset cannot store a character of: "};
inline constexpr Pair kValueNotWhole{"这些联系人的内容从手机读回时不会保持原样，没有写入手机：",
                                     "Not written, the handset would not give a value back whole: "};
inline constexpr Pair kValuesCut{"这些联系人的内容超出手机能保存的长度，已截短写入手机（电脑上的卡片保持原样）：",
                                 "Cut to what the handset holds (the cards on the PC keep the whole text): "};
inline constexpr Pair kNumbersLeftOff{"手机记录每类号码只保存一个，这些号码没有写入手机：",
                                      "Not on the handset, whose entry keeps one number of a kind: "};
// A detail rather than a message: noteCut puts it in brackets after the contact, as in "Ann
// (name)", with the labels of other cut values after it for handset rows.
inline constexpr Pair kNameWord{"名字", "name"};
inline constexpr Pair kRecordsWritten{"已写入手机的记录：", "Records written to the handset: "};
// Added only while session.inFlight holds a name; an accepted put clears it, so a run stopped
// between records leaves this line out.
inline constexpr Pair kRecordCutShort{"正在写入的记录：%1，手机中的这条记录可能没有改变或不完整",
                                      "The record of %1 was being written: the handset's entry may be unchanged or incomplete"};
// Concerns rewrites only. A new record with a second number of a kind is still written, and its
// surplus goes under kNumbersLeftOff.
inline constexpr Pair kSecondNumberKept{"手机中的记录有同类的多个号码，改写会丢失号码，没有改写：",
                                        "Not rewritten, the handset entry holds two numbers of one kind and a rewrite would lose one: "};
inline constexpr Pair kFilesSkipped{"这些联系人文件无法读取，已跳过：", "Passed over, these contact files cannot be read: "};
inline constexpr Pair kCardsSkipped{"这些联系人卡片格式有误，已跳过（同一文件中的其他卡片已读入）：",
                                    "Passed over, these cards are malformed (the other cards of their files were read): "};
inline constexpr Pair kCardsNotSaved{"这些联系人无法写成可读回的卡片，没有保存：",
                                     "Not saved, these contacts could not be written as cards that read back: "};
inline constexpr Pair kFilesSplit{"这些文件含有多个联系人，其中改动的联系人已移入各自的文件，其余内容保持原样：",
                                  "Changed contacts of these files of several contacts were moved into files of their own; the rest of each file is as it was: "};
inline constexpr Pair kContactChanged{"该联系人在列出后已被修改或删除，没有删除任何联系人。列表已重新读入。",
                                     "The contact was changed or removed after it was listed; nothing was deleted. The list has been read again."};
inline constexpr Pair kSyncUnderWay{"联系人同步正在进行，请等它结束。", "A contact sync is under way; please wait until it ends."};
// Starts in lower case because it follows kFromOutlookFailed in the same sentence; the count of
// records written comes on the next line.
inline constexpr Pair kRecordPutFailed{"手机没有收下%1的记录", "the handset did not take the record of %1"};
inline constexpr Pair kFromOutlookFailed{"手机从outlook更新失败，已停止：", "Handset update from outlook stopped after a failure: "};

inline constexpr Pair kMovesFinished{"上次同步中断前已移入各自文件的卡片，其旧副本已从这些文件中去掉：",
                                     "Cards that a sync cut short had moved into files of their own were taken out of these files: "};
inline constexpr Pair kContactsWritten{"已写入电脑的联系人：", "Contacts written to the PC: "};
// The leading blank separates it from the joined names. With 13 names and 2 unnamed cards, ten
// names are shown and %1 is (13 - 10) + 2 = 5.
inline constexpr Pair kAndMore{" ……另有%1个", " … and %1 more"};
// Appears only when a list was shortened and the notes file was saved; if saving fails, the
// message keeps the shortened lists without it.
inline constexpr Pair kFullList{"完整列表见文件：%1", "The full lists are in %1"};

// The literals are UTF-8, hence fromUtf8 for both readings before tr2 chooses. %1 is returned
// unfilled for the caller.
inline QString text(const Pair& p) { return tr2(QString::fromUtf8(p.chinese), QString::fromUtf8(p.english)); }

}  // namespace corvane::outlooktext
