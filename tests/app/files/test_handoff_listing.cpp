// The listing hand-off file across the boundary: the library writes List.temp from the
// handset's answer to a folder listing, and the program's listing readers (the file pages' and
// the game index check's, the backup's) read it. Every name arrives whole, whatever bytes GSM
// 03.38, GBK and UTF-8 give its characters, a character GBK lacks included.
#include "../HandoffKit.h"
#include "QtPrinters.h"

#include "backup/BackupRules.h"
#include "files/DirListing.h"
#include "shell/LinkApi.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using corvane::linkApi;

namespace {

const QString kFolder = QStringLiteral("/app3/melody");

TEST(ListingHandoffFile, NamesThroughListTemp) {
    handoff::HandsetFolder folder;
    const auto& texts = handoff::trickyTexts();
    QMap<QString, QString> files;    // name shown -> size
    QMap<QString, QString> paths;    // the backup's handset path -> size
    QStringList folders;
    for (size_t i = 0; i < texts.size(); ++i) {
        // A file of i + 1 bytes, and a folder of the same name.
        const std::string name = kFolder.toStdString() + "/" + texts[i].handset;
        ASSERT_TRUE(folder.files().writeFile(name + ".mid", std::string(i + 1, 'x')));
        ASSERT_TRUE(folder.files().writeFile(name + "/a.mid", "x"));
        files.insert(texts[i].shown + ".mid", QString::number(i + 1));
        paths.insert(kFolder + '/' + texts[i].shown + ".mid", QString::number(i + 1));
        folders << texts[i].shown;
    }
    handoff::Link link(folder);
    ASSERT_TRUE(link.connected());

    ASSERT_TRUE(link.run([] { linkApi().getList(kFolder); }, "W_CMD_GET_DIR_LIST"));
    QFile listTemp(link.appFolder() + "List.temp");
    ASSERT_TRUE(listTemp.open(QIODevice::ReadOnly));
    const QString text = corvane::fromGbk(listTemp.readAll());

    // The handset lists in its own order: compare by name.
    QMap<QString, QString> pageFiles, backupFiles;
    for (const corvane::FileListRow& row : corvane::parseDirListing(text, QStringLiteral("Used")))
        pageFiles.insert(row.name, row.size);
    for (const corvane::ListedFile& file : corvane::parseBackupListing(text, QString()))
        backupFiles.insert(file.path, QString::number(file.size));
    QStringList listed = corvane::listedFolders(text);
    listed.sort();
    folders.sort();
    EXPECT_EQ(pageFiles, files);
    EXPECT_EQ(backupFiles, paths);
    EXPECT_EQ(listed, folders);
}

}  // namespace
