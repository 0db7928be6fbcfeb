// The rules of backup and restore that need no handset.
#include "backup/BackupEngine.h"
#include "backup/BackupRules.h"
#include "shell/AppState.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The second argument is the root for pictures and ringtones, the third the root for the sms and
// dir folders. The expected lists compare element by element, so the order counts as well as the
// content: a parent such as /app/sms comes before its own dt.
TEST(BackupRules, FoldersOfAllKindsInWalkOrder) {
    // The flags stand for picture, ringtone, sms and dir in that order. Four flags give seven
    // folders, because the ringtone flag yields both melody and mp3 and the last two flags each
    // add a dt subfolder.
    BakKinds all{true, true, true, true};
    EXPECT_EQ(bakKindFolders(all, "/app3/", "/app/"),
              QStringList({"/app3/picture", "/app3/melody", "/app3/mp3", "/app/sms", "/app/sms/dt", "/app/dir",
                           "/app/dir/dt"}));
    EXPECT_EQ(bakKindFolders(BakKinds{false, false, true, false}, "/app3/", "/app/"),
              QStringList({"/app/sms", "/app/sms/dt"}));
}

TEST(BackupRules, ListingKeepsCommasInNamesAndFallsBackToTheRequestedFolder) {
    // A row is type, name, size, with the type ending at the first comma and the size starting
    // after the last, so "0,b,c.gif,12" gives the name "b,c.gif" and size 12. The type 1 row is
    // dropped, and the blank line does not end the listing, since empty.bmp after it still counts.
    const QString listing = "*LIST:/app3/picture\r\n0,a.jpg,3000\r\n0,b,c.gif,12\r\n1,sub,0\r\n\r\n0,empty.bmp,0\r\nOK\r\n";
    const QList<ListedFile> files = parseBackupListing(listing, "/ignored");
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].path, "/app3/picture/a.jpg");
    EXPECT_EQ(files[0].size, 3000);
    EXPECT_EQ(files[1].path, "/app3/picture/b,c.gif");
    EXPECT_EQ(files[1].folder, "/app3/picture");
    EXPECT_EQ(files[1].name, "b,c.gif");
    EXPECT_EQ(files[1].size, 12);
    EXPECT_EQ(files[2].size, 0);

    // Without a *LIST header the requested folder supplies the path; above, the header's folder
    // won over "/ignored".
    const QList<ListedFile> bare = parseBackupListing("0,x.mid,5\r\nOK\r\n", "/app3/melody");
    ASSERT_EQ(bare.size(), 1);
    EXPECT_EQ(bare[0].path, "/app3/melody/x.mid");
    // A size that is not a number becomes -1, which keeps it distinct from a real empty file of
    // size 0.
    EXPECT_EQ(parseBackupListing("0,odd,size\r\n", "/f")[0].size, -1);
    EXPECT_EQ(parseBackupListing("*LIST: /app/sms\r\n0,smstab,23000\r\nOK\r\n", "/x")[0].path, "/app/sms/smstab");
    EXPECT_TRUE(parseBackupListing("+CME ERROR: 2\r\n", "/app/sms/dt").isEmpty());
}

// Expected values fit size / 5000 for backup and size / 1080 for restore, with 2 for sizes up to
// 1080. Ties go to the even number: 7500 / 5000 = 1.5 gives 2, and 12500 / 5000 = 2.5 also gives
// 2, while 2500 / 5000 = 0.5 gives 0. Results stop at 32767, the 16-bit signed maximum.
TEST(BackupRules, PackCountsRoundHalfToEvenAndAreClamped) {
    struct Case {
        qint64 size;
        int backup;
        int restore;
    } cases[] = {{0, 2, 2},     {1080, 2, 2},  {1081, 0, 1},   {2500, 0, 2},   {2501, 1, 2},
                 {7500, 2, 7},  {12500, 2, 12}, {23000, 5, 21}, {1000, 2, 2},   {30000, 6, 28},
                 {qint64(1) << 40, 32767, 32767}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetPackNum(c.size, false), c.backup) << c.size;
        EXPECT_EQ(GetPackNum(c.size, true), c.restore) << c.size;
    }
}

// A stored path is written back only into a walked folder and under a name that may go into a
// command (the file's own check has refused names with "/", "\\" and control characters).
TEST(BackupRules, OnlyNamesInAWalkedFolderThatMayBeSentAreRestored) {
    // The text before the last slash must equal a walked folder exactly. A prefix test would let
    // /app/dirx and /app/dir/sub through, and ".." segments are not resolved, so /app/dir/../sms
    // matches nothing. The names "." and ".." are refused as a whole, while "a..b.jpg" and "..."
    // are ordinary names.
    const QStringList walked{"/app/dir", "/app/dir/dt"};
    struct Case {
        const char* path;
        bool restored;
    } cases[] = {
        {"/app/dir/smpb0", true},          {"/app/dir/dt/x", true},       {"/app/dirx/smpb0", false},
        {"/app/dir/../sms/smstab", false}, {"/app/dir/dt/../../x", false}, {"/app/dir/", false},
        {"/app/dir/a..b.jpg", true},       {"/app/dir/..", false},        {"/app/sms/smstab", false},
        {"smpb0", false},                  {"/app/dir/sub/x", false},     {"/app/dir/.", false},
        {"/app/dir/...", true},            {"/app/dir/a,b", true},        {"/app/dir/a;b", false},
        {"/app/dir/a\"b", false},          {"/app/dir/a?b", false},       {"/app/dir/a*b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRestoreItem(QString::fromUtf8(c.path), walked), c.restored) << c.path;

    // A listed file is removed only from a walked folder and under a name that may be sent.
    const auto listed = [](const QString& folder, const QString& name) { 
        ListedFile file;
        file.folder = folder;
        file.name = name;
        file.path = folder + "/" + name;
        return file;
    };
    EXPECT_TRUE(isRemovableListedFile(listed("/app/dir", "smpb0"), walked));
    EXPECT_TRUE(isRemovableListedFile(listed("/app/dir/dt", "a,b"), walked));
    EXPECT_FALSE(isRemovableListedFile(listed("/app/sms", "smstab"), walked));
    // Every folder here is walked, so the name alone must cause the refusal.
    // "../../app/sms/smstab" shows why: appended to /app/dir it would lead out of that folder.
    for (const char* name : {"x\\y.gif", "../../app/sms/smstab", "a;b", "a?b", "", ".."})
        EXPECT_FALSE(isRemovableListedFile(listed("/app/dir", QString::fromUtf8(name)), walked)) << name;
}

// This reads the rows the file listing drops: type 1 gives a folder name, commas included, and
// type 0 is passed over. The parent of a top-level folder is "/", and "/" itself has an empty
// parent.
TEST(BackupRules, FolderLinesAndParentFolders) {
    EXPECT_EQ(listedFolders("*LIST: /app3\r\n1,picture,0\r\n0,a.txt,3\r\n1,my,folder,0\r\nOK\r\n"),
              QStringList({"picture", "my,folder"}));
    EXPECT_EQ(parentFolder("/app3/picture"), "/app3");
    EXPECT_EQ(parentFolder("/app3"), "/");
    EXPECT_EQ(parentFolder("/"), "");
}

TEST(BackupRules, PhonebookTableHoldsAnEntryWhenAnyByteIsNotFF) {
    EXPECT_FALSE(pbTableHasEntry(QByteArray()));
    EXPECT_FALSE(pbTableHasEntry(QByteArray(40000, char(0xFF))));
    // The single differing byte sits at the very end, so a scan that stops early or samples the
    // table would miss it.
    QByteArray lastByte(40000, char(0xFF));
    lastByte[39999] = 0x01;
    EXPECT_TRUE(pbTableHasEntry(lastByte));
}

// A kind is held only by a record that would be written back into one of its folders: a path
// that merely contains the folder's text, or a name the handset cannot take, holds none.
TEST(BackupRules, KindsInBackupAcceptEitherRingtoneFolderAndOnlyRecordsTheRestoreWrites) {
    // Either melody or mp3 is enough to set the one ringtone flag.
    EXPECT_EQ(kindsInBackup({"/app3/mp3/a.mp3", "/app/sms/smstab"}, "/app3/", "/app/"), (BakKinds{false, true, true, false}));
    EXPECT_EQ(kindsInBackup({"/app3/melody/a.mid", "/app/dir/dt/x"}, "/app3/", "/app/"), (BakKinds{false, true, false, true}));
    EXPECT_EQ(kindsInBackup({"/app2/picture/a.jpg", "/x/app/sms/smstab", "/app/dir/..", "/app/sms/../dir/smpb0",
                             "/app3/picture/a;b"}, "/app3/", "/app/"),
              BakKinds{});
}

// What a restore of SMS does with each stored path of a file from this or another handset.
TEST(BackupRules, StoredPathsOutsideThisHandsetsFoldersAreNamedAndOthersPassedOver) {
    // Two folder lists separate the outcomes. A folder in walked gives Write or NotSendable, one
    // found only in handset gives OtherKind, and one in neither gives NotThisHandset. With only
    // SMS walked, /app/dir/smpb0 is therefore OtherKind, while /app2/picture/a.jpg is
    // NotThisHandset.
    const QStringList handset = bakKindFolders(BakKinds{true, true, true, true}, "/app3/", "/app/");
    const QStringList walked = bakKindFolders(BakKinds{false, false, true, false}, "/app3/", "/app/");
    using U = StoredPathUse;
    struct Case {
        const char* path;
        bool exact;
        U use;
    } cases[] = {
        {"/app/sms/smstab", true, U::Write},           {"/app/sms/dt/sms0001", true, U::Write},
        {"/app/sms/smstab", false, U::NotSendable},    {"/app/sms/..", true, U::NotSendable},
        {"/app/sms/a;b", true, U::NotSendable},        {"/app/sms/a\tb", true, U::NotSendable},
        {"/app/sms/x\\y", true, U::NotSendable},       {"/app/sms/", true, U::NotSendable},
        {"/app3/picture/a.jpg", true, U::OtherKind},   {"/app/dir/smpb0", true, U::OtherKind},
        {"/app2/picture/a.jpg", true, U::NotThisHandset}, {"/app2/melody/b.mid", true, U::NotThisHandset},
        {"/app/sms/../dir/smpb0", true, U::NotThisHandset}, {"/app/smsx/a", true, U::NotThisHandset},
        {"/app/sms/dt/sub/a", true, U::NotThisHandset}, {"smstab", true, U::NotThisHandset},
        {"/app3//picture/a", true, U::NotThisHandset},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedPathUse(QString::fromUtf8(c.path), c.exact, handset, walked), c.use) << c.path << " " << c.exact;
    }
    // Control characters C0 and C1 never go into a command.
    for (char16_t c : {u'\x01', u'\x1F', u'\x7F', u'\x80', u'\x85', u'\x9F'}) {
        const QString path = QStringLiteral("/app/sms/a") + QChar(c) + "b";
        EXPECT_EQ(storedPathUse(path, true, handset, walked), U::NotSendable) << int(c);
    }
}

TEST(BackupRules, ProgressLabelAndBarWidth) {
    // The label language comes from shared application state, so it must be set before each call
    // that depends on it. The test leaves it at 0 for whatever runs later in the same process.
    appState().uiLanguage = 1;
    EXPECT_EQ(GetFileName("/app3/picture/a.jpg", true), QStringLiteral("Backuping： a.jpg"));
    EXPECT_EQ(GetFileName("a.jpg", false), QStringLiteral("Restoring:  a.jpg"));
    appState().uiLanguage = 0;
    EXPECT_EQ(GetFileName("/x/a.jpg", false), QStringLiteral("正在恢复:  a.jpg"));
    // The width is done / total of the full width, 1 / 2 of 4590 being 2295. It is held between
    // 100 and the full width, so a zero total or zero progress gives 100 and 9 of 2 gives 4590.
    EXPECT_EQ(bakBarWidthTwips(1, 2, 4590), 2295);
    EXPECT_EQ(bakBarWidthTwips(1, 0, 4590), 100);
    EXPECT_EQ(bakBarWidthTwips(0, 1, 4590), 100);
    EXPECT_EQ(bakBarWidthTwips(9, 2, 4590), 4590);
}

// The suffix check is case-sensitive, so ".BAK" still gains ".bak". An empty name stays empty
// instead of turning into a bare ".bak".
TEST(BackupRules, SavedNamesEndInBak) {
    EXPECT_EQ(withBakSuffix("/tmp/phone"), "/tmp/phone.bak");
    EXPECT_EQ(withBakSuffix("/tmp/phone.bak"), "/tmp/phone.bak");
    EXPECT_EQ(withBakSuffix("/tmp/phone.BAK"), "/tmp/phone.BAK.bak");
    EXPECT_EQ(withBakSuffix(""), "");
}

}  // namespace
