// End to end through the real main window: cards other programs wrote go to the simulated
// handset and come back, and nothing the PC holds is cut, garbled or doubled. A table of card
// fixtures (a note longer than the handset's field, a Latin-1 card with a character GBK lacks,
// a GB2312 card in an export beside a malformed card and a card without UID, a card with two
// mobile numbers): handset sync from the folder, an entry changed on the handset, folder sync
// from the handset, handset sync again. python3-vobject reads every file, khard lists every card
// the program wrote, and each end message names what was cut or not carried. Last, a sync to
// the handset that loses the link says how many records it wrote and which one did not go.
#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"
#include "QtPrinters.h"
#include "TestPaths.h"
#include "VCardTools.h"

#include "connection/RunningOperations.h"
#include "phonebook/PhonebookState.h"
#include "phonebook/RecordCodes.h"
#include "phonebook/RecordWrite.h"
#include "shell/CaptionTable.h"
#include "shell/ShellCore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

extern std::string g_e2eFolder;

namespace {

constexpr char kHandset[] = "[card]\nphonebook-capacity = 250\nmessage-capacity = 50\n\n"
                            "[sim-contact]\nindex = 1\nnumber = 10086\nname = Olaf\n";

const char kNote[] = "周一上午十点在三楼会议室讨论新产品的发布计划，请带上样品和材料 and the ASCII text after it";

QByteArray encoded(const char* charset, const char* utf8) { return QStringEncoder(charset).encode(QString::fromUtf8(utf8)); }

QByteArray lines(std::initializer_list<QByteArray> content) {
    QByteArray out;
    for (const QByteArray& l : content) out += l + "\r\n";
    return out;
}

// The cards of the export: a GB2312 card, a malformed one (a note folded without its blank)
// and one without UID.
const QByteArray kZhang = lines({"BEGIN:VCARD", "VERSION:2.1", "UID:zw-1", "N;CHARSET=GB2312:" + encoded("GB2312", "张;伟"),
                                 "FN;CHARSET=GB2312:" + encoded("GB2312", "张伟"), "TEL;CELL:13912345678",
                                 "NOTE;CHARSET=GB2312:" + encoded("GB2312", "周末打网球"), "END:VCARD"});
const QByteArray kMia = lines({"BEGIN:VCARD", "VERSION:2.1", "N:Holm;Mia", "FN:Mia Holm", "NOTE:first line", "second line",
                               "END:VCARD"});
const QByteArray kBo = lines({"BEGIN:VCARD", "VERSION:2.1", "N:Wong;Bo", "FN:Bo Wong", "TEL;CELL:13800000002", "END:VCARD"});

// One card of the table: where it is, what the handset gets, what the folder keeps.
struct CardCase {
    const char* what;
    const char* file;
    QByteArray bytes;     // empty: the card is in the export
    const char* fn;       // its name as python3-vobject reads it
    const char* note;     // its note as python3-vobject reads it after the round trip ("" none)
    const char* entry;    // its entry's name on the handset ("" none)
    bool khardLists;      // a UTF-8 card with a UID after the round trip
};

const CardCase kCases[] = {
    {"a note longer than the handset's field", "zhou.vcf",
     lines({"BEGIN:VCARD", "VERSION:3.0", "UID:zhou-1", "FN:周杰", "N:周;杰;;;", "TEL;TYPE=CELL:13800000001",
            QByteArray("NOTE:") + kNote, "END:VCARD"}),
     "周杰", kNote, "周杰", true},
    {"Latin-1 with a character GBK lacks", "juergen.vcf",
     lines({"BEGIN:VCARD", "VERSION:2.1", "UID:j-1", "N;CHARSET=ISO-8859-1:" + encoded("ISO-8859-1", "Müller;Jürgen"),
            "FN;CHARSET=ISO-8859-1:" + encoded("ISO-8859-1", "Jürgen Müller"), "TEL;CELL:0170 1234567",
            "ADR;HOME;CHARSET=ISO-8859-1:;;" + encoded("ISO-8859-1", "Königstraße 5") + ";Berlin;;10115;", "END:VCARD"}),
     "Jürgen Müller", "", "", false},
    {"two mobile numbers", "ann.vcf",
     lines({"BEGIN:VCARD", "VERSION:3.0", "UID:ann-1", "FN:Ann Lee", "N:Lee;Ann;;;", "TEL;TYPE=CELL:13900000111",
            "TEL;TYPE=CELL:13900000222", "END:VCARD"}),
     "Ann Lee", "", "Ann Lee", true},
    {"GB2312 in an export", "export.vcf", {}, "张伟", "周末打网球", "张伟", false},
    {"no UID, in an export beside a malformed card", "export.vcf", {}, "Bo Wong", "", "Bo Wong", true},
};

std::string makeHandset(const QString& folder) {
    QFile f(folder + "/handset.txt");
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(kHandset);
    f.close();
    QProcess maker;
    maker.start(QString::fromStdString(testsupport::binDir() + "/corvane-handset"),
                {"--make-sample", folder + "/handset.txt", folder + "/handset"});
    if (!maker.waitForFinished(30000) || maker.exitCode() != 0) return {};
    return (folder + "/handset").toStdString();
}

QStringList vcfFiles(const QString& folder) {
    QStringList files;
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*.vcf"}, QDir::Files, QDir::Name)) files << f.filePath();
    return files;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int rowOf(const QString& name) {
    const std::vector<corvane::PbListRow>& rows = corvane::phonebook().list1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return static_cast<int>(i);
    return -1;
}

// An entry changed on the handset, as the record editor writes it: one item added.
bool changeEntry(e2e::Program& program, testsupport::HandsetProcess& handset, const QString& name, const QString& item) {
    const int row = rowOf(name);
    if (row < 0) return false;
    const corvane::PbListRow entry = corvane::phonebook().list1[static_cast<size_t>(row)];
    const size_t syph = e2e::countCommands(handset, "AT*SYPH=1");
    program.state().selectedRow = row + 1;
    program.state().editingExisting = true;
    program.state().batchMode = false;
    if (!corvane::writeEditorRecord({entry.name, entry.group, corvane::editorLinesFromInfo(entry.info) << item})) return false;
    return e2e::waitUntil(
        [&] {
            return e2e::countCommands(handset, "AT*SYPH=1") > syph &&
                   !corvane::runningOperations().running(corvane::OperationKind::RecordWrite);
        },
        e2e::kEventMs);
}

// Runs a sync command from the File menu; answers its end message (empty when none came).
QString sync(e2e::Program& program, const char* menu, const char* endsWith) {
    program.messages.texts.clear();
    corvane::shell().menuItemClick(QString::fromLatin1(menu));
    e2e::waitUntil([&] { return program.messages.texts.join('\n').contains(QString::fromUtf8(endsWith)); }, e2e::kEventMs);
    return program.messages.texts.isEmpty() ? QString() : program.messages.texts.last();
}

}  // namespace

TEST(E2eCardRoundTrip, WhatThePcHoldsIsNeverCutGarbledOrDoubled) {
    ASSERT_TRUE(outlooktest::Khard::installed()) << "khard is missing (scripts/install-deps.sh)";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString contacts = work.path() + "/contacts";
    QDir().mkpath(contacts);
    qputenv("CORVANE_CONTACTS_DIR", contacts.toUtf8());
    for (const CardCase& c : kCases) {
        if (c.bytes.isEmpty()) continue;
        QFile f(contacts + '/' + c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    QFile exported(contacts + "/export.vcf");
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    exported.write(kZhang + kMia + kBo);
    exported.close();

    testsupport::HandsetOptions options;
    options.root = makeHandset(work.path());
    ASSERT_FALSE(options.root.empty());
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    corvane::InitCaptions();
    ASSERT_TRUE(e2e::connect(program)) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();

    // Handset sync from the folder: what it cut, could not carry or take is named.
    const QString malformed = "\nPassed over, these cards are malformed (the other cards of their files were read): "
                              "export.vcf #2 (Mia Holm)";
    EXPECT_EQ(sync(program, "mnuFoutlook", "Passed over"),
              QString::fromUtf8("Handset update from outlook completed.\n"
                                "Not written, the handset cannot store a character of: MüllerJürgen (\"ö\")\n"
                                "Cut to what the handset holds (the cards on the PC keep the whole text): 周杰 (Notes)\n"
                                "Not on the handset, whose entry keeps one number of a kind: Ann Lee (Mobile phone:13900000222)") +
                  malformed)
        << program.trace();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::countCommands(handset, "AT*SYPH=0") == 4; }, e2e::kEventMs))
        << "four new entries: 张伟, 周杰, Bo Wong, Ann Lee";
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    for (const CardCase& c : kCases) {
        if (*c.entry) {
            EXPECT_GE(rowOf(QString::fromUtf8(c.entry)), 0) << c.what;
        }
    }
    EXPECT_EQ(rowOf(QString::fromUtf8("MüllerJürgen")), -1);
    EXPECT_TRUE(corvane::phonebook().list1[static_cast<size_t>(rowOf(QString::fromUtf8("周杰")))].info.endsWith(
        "Notes:" + corvane::cutToUtf8Bytes(QString::fromUtf8(kNote), 72) + ';'));

    // Entries change on the handset: 周杰 gains an office number, Bo Wong an e-mail address.
    ASSERT_TRUE(changeEntry(program, handset, QString::fromUtf8("周杰"), "Office number:01062345678")) << program.trace();
    ASSERT_TRUE(changeEntry(program, handset, "Bo Wong", "Email:bo@example.org")) << program.trace();
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();

    // Folder sync from the handset: the changes come in; nothing else does.
    EXPECT_EQ(sync(program, "mnuToutlook", "completed"),
              "Outlook sync from handset completed." + malformed +
                  "\nChanged contacts of these files of several contacts were moved into files of their own; the rest "
                  "of each file is as it was: export.vcf");
    EXPECT_EQ(readFile(contacts + "/export.vcf"), kZhang + kMia) << "the export keeps its other cards byte for byte";
    EXPECT_EQ(readFile(contacts + "/juergen.vcf"), kCases[1].bytes);
    // python3-vobject reads every file but the export, whose malformed card it refuses as well;
    // the export's GB2312 card it reads from a copy of its bytes.
    QStringList files = vcfFiles(contacts);
    files.removeAll(contacts + "/export.vcf");
    QFile zhang(work.path() + "/zhang.vcf");
    ASSERT_TRUE(zhang.open(QIODevice::WriteOnly));
    zhang.write(kZhang);
    zhang.close();
    const outlooktest::ToolRun parsed = outlooktest::vobjectParse(files + QStringList{zhang.fileName()});
    ASSERT_EQ(parsed.exitCode, 0) << parsed.out.toStdString();
    const QStringList out = parsed.out.split('\n');
    for (const CardCase& c : kCases) {
        EXPECT_EQ(out.count(QString::fromUtf8(c.fn)), 1) << c.what << " (no second card)\n" << parsed.out.toStdString();
        if (*c.note) {
            EXPECT_TRUE(out.contains("note:" + QString::fromUtf8(c.note))) << c.what << "\n" << parsed.out.toStdString();
        }
    }
    for (const char* garbled : {"MüllerJürgen", "K?nig", "J?rgen", "M?ller"})
        EXPECT_FALSE(parsed.out.contains(QString::fromUtf8(garbled))) << garbled << "\n" << parsed.out.toStdString();
    EXPECT_TRUE(out.contains("tel:01062345678")) << parsed.out.toStdString();
    QByteArray all;
    for (const QString& f : files) all += readFile(f);
    EXPECT_TRUE(all.contains("EMAIL;TYPE=INTERNET:bo@example.org"));
    // Every card the program wrote carries a UID (one it had, byte for byte), and khard lists it.
    for (const QString& f : files) {
        if (f.endsWith("/juergen.vcf")) continue;  // as it was, no card the program wrote
        EXPECT_TRUE(readFile(f).contains("\r\nUID:")) << f.toStdString() << "\n" << readFile(f).constData();
    }
    EXPECT_TRUE(all.contains("\r\nUID:zhou-1\r\n"));
    // khard reads no folder that holds a file in another 8-bit charset (the Latin-1 card, the
    // GB2312 export): it lists a copy of the files the program wrote.
    QDir().mkpath(work.path() + "/written");
    for (const QString& f : files)
        if (!f.endsWith("/juergen.vcf")) QFile::copy(f, work.path() + "/written/" + QFileInfo(f).fileName());
    const outlooktest::Khard khard(work.path() + "/written");
    const outlooktest::ToolRun listed = khard.run({"list", "--parsable"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out.toStdString();
    for (const QFileInfo& f : QDir(work.path() + "/written").entryInfoList({"*.vcf"}, QDir::Files)) {
        const QByteArray bytes = readFile(f.filePath());
        const qsizetype at = bytes.indexOf("\r\nUID:") + 7;
        const QString uid = QString::fromUtf8(bytes.mid(at, bytes.indexOf('\r', at) - at));
        EXPECT_TRUE(listed.out.contains(uid + '\t')) << f.fileName().toStdString() << "\n" << listed.out.toStdString();
    }
    for (const CardCase& c : kCases) {
        if (c.khardLists) {
            EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const QString& f) {
                return readFile(f).contains(QByteArray("FN:") + c.fn);
            })) << c.what << " has a file khard lists";
        }
    }

    // Handset sync again: nothing to write; what still cannot go is named again.
    const size_t puts = e2e::countCommands(handset, "AT*STARTDL"), syph = e2e::countCommands(handset, "AT*SYPH");
    EXPECT_EQ(sync(program, "mnuFoutlook", "Passed over"),
              QString::fromUtf8("Content in outlook and handset already in sync\n"
                                "Not written, the handset cannot store a character of: MüllerJürgen (\"ö\")\n"
                                "Not on the handset, whose entry keeps one number of a kind: Ann Lee (Mobile phone:13900000222)") +
                  malformed);
    EXPECT_EQ(e2e::countCommands(handset, "AT*STARTDL"), puts);
    EXPECT_EQ(e2e::countCommands(handset, "AT*SYPH"), syph);

    // A sync to the handset that loses the link at its second record says what it wrote: the
    // library answers the record's put as failed, then reports the link lost.
    for (const char* name : {"Cara Lind", "Dina Berg"}) {
        QFile f(contacts + '/' + QString::fromLatin1(name).section(' ', 0, 0) + ".vcf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + QByteArray(name) + "\r\nN:" +
                QByteArray(name).split(' ')[1] + ';' + QByteArray(name).split(' ')[0] + ";;;\r\nTEL;TYPE=CELL:0170 55\r\nEND:VCARD\r\n");
    }
    ASSERT_TRUE(e2e::readPhonebook(program)) << program.trace();
    ASSERT_TRUE(handset.failAfter("AT*STARTDL", 1, 1, "<hangup>"));
    program.messages.texts.clear();
    corvane::shell().menuItemClick(QStringLiteral("mnuFoutlook"));
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.join('\n').contains("Records written"); }, 60000))
        << program.trace() << " / " << program.messages.texts.join('|').toStdString();
    EXPECT_TRUE(program.messages.texts.last().startsWith(
        "Handset update from outlook stopped after a failure: the handset did not take the record of Cara Lind\n"
        "Records written to the handset: 1\n"))
        << program.messages.texts.join('|').toStdString();
    EXPECT_TRUE(e2e::waitForText(program, "W_DISCONNECT", e2e::kEventMs));
    EXPECT_FALSE(program.state().operationBusy);
    EXPECT_EQ(program.state().outlookSyncRow, 0);
    qunsetenv("CORVANE_CONTACTS_DIR");
}

CORVANE_E2E_MAIN()
