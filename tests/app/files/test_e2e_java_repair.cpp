// End to end with the real program, the real library and a handset that writes a put as it
// arrives: a game add cut by a lost link leaves no game behind (the next connect removes what
// the put left, or names it), and the game index is repaired only from what is known, after the
// user has agreed, never with a line that has no main class.
#include "FilePagesE2e.h"

#include "files/PendingGameAdds.h"

#include <filesystem>
#include <fstream>

namespace {

using filese2e::bytesOf;
using filese2e::filler;
using filese2e::writePcFile;

const QByteArray kSampleIndex = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,com.corvane.games.Snake\r\n"
                                               "Blocks,Blocks,blocks.jar,com.corvane.games.Blocks")
                                    .toUtf8();
const QString kSnake = QStringLiteral("贪吃蛇");

std::string javaFolder(const testsupport::HandsetProcess& handset) { return handset.rootPath() + "/app3/java_dl/"; }

// Every line of the handset's index is whole: four fields, the last a main class.
bool everyLineHasAMainClass(const QByteArray& index) {
    for (const QString& line : QString::fromUtf8(index).split("\r\n", Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(',');
        if (fields.size() != 4 || fields[3].trimmed().isEmpty()) return false;
    }
    return true;
}

// Opens the Java page and waits for its list (and for the check the opening runs).
bool openJavaPage(e2e::Program& program, int rows) {
    corvane::shell().navPictureClick(6);
    return e2e::waitUntil([&] { return !corvane::javaIndexCheckRunning() && filese2e::rowCount(program) == rows; },
                          e2e::kEventMs);
}

bool messageShown(e2e::Program& program, const QString& text) {
    return e2e::waitUntil([&] { return program.messages.texts.contains(text); }, e2e::kEventMs);
}

// A game add of 2,000 bytes whose put the handset stops answering (at its first chunk or after
// 864 bytes) loses the link. At the next connect - the program still running or started anew -
// its package is removed and never listed or indexed; where the handset refuses the removal it
// is named as possibly incomplete, and the next check removes it.
TEST(E2eJavaRepair, UnfinishedAddIsRemovedAtTheNextConnect) {
    struct Case {
        const char* what;
        const char* hangUpRule;
        qint64 bytesLeft;   // what the cut put leaves on the handset
        bool restart;       // the program is started anew before it connects again
        bool removalRefused;
    };
    const Case cases[] = {
        {"cut at its first chunk", "fail-after AT*PUT 0 1 <hangup>", 0, false, false},
        {"cut at a middle chunk, started anew", "fail-after AT*PUT 8 1 <hangup>", 864, true, false},
        {"cut at a middle chunk, the removal refused", "fail-after AT*PUT 8 1 <hangup>", 864, false, true},
    };
    const QString removed = "Packages whose download did not finish were removed from the handset: tank.jar";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        const std::string tank = javaFolder(handset) + "tank.jar";
        const QByteArray index = bytesOf(javaFolder(handset) + "jaridx.txt");
        auto program = std::make_unique<e2e::Program>(g_e2eFolder, handset);
        ASSERT_TRUE(program->started);
        ASSERT_TRUE(handset.control("variant partial-puts on"));
        program->state().freeSize = -1;
        ASSERT_TRUE(filese2e::connect(*program)) << program->trace();
        ASSERT_TRUE(openJavaPage(*program, 2)) << program->trace();

        filese2e::ScriptedSendDialogs dialogs;
        writePcFile("tank.jad", "MIDlet-Name: Tank\r\nMIDlet-1: Tank, , com.example.Tank\r\n");
        dialogs.paths = {writePcFile("tank.jar", filler(2000, 'T'))};
        ASSERT_TRUE(handset.control(c.hangUpRule));
        program->messages.texts.clear();
        corvane::shell().PictureButtons_Click(9);
        ASSERT_TRUE(e2e::waitUntil([&] { return !program->state().linkConnected; }, 60000)) << program->trace();
        // The put goes unanswered, and so does the removal asked for at once.
        ASSERT_TRUE(messageShown(*program, "Download failed, the game list in the handset was not changed.\r\nThe "
                                           "package tank.jar may be left incomplete on the handset; it is removed at "
                                           "the next connect."))
            << program->messages.texts.join(" / ").toStdString();
        ASSERT_TRUE(std::filesystem::exists(tank));
        EXPECT_EQ(static_cast<qint64>(std::filesystem::file_size(tank)), c.bytesLeft);
        EXPECT_EQ(bytesOf(javaFolder(handset) + "jaridx.txt"), index);

        ASSERT_TRUE(handset.setSilent(false));
        ASSERT_TRUE(handset.control("clear-faults"));
        if (c.removalRefused) {
            ASSERT_TRUE(handset.failNext("AT*REMOVE", 1, "ERROR"));
        }
        if (c.restart) {
            program.reset();
            program = std::make_unique<e2e::Program>(g_e2eFolder, handset);
            ASSERT_TRUE(program->started);
        }
        ASSERT_TRUE(e2e::waitUntil([&] { return !program->progressShown(); }, e2e::kEventMs));
        program->messages.texts.clear();
        ASSERT_TRUE(filese2e::connect(*program)) << program->trace();
        if (c.removalRefused) {
            ASSERT_TRUE(messageShown(*program, "Packages whose download did not finish could not be removed; these files "
                                               "on the handset may be incomplete, not listed: tank.jar"))
                << program->messages.texts.join(" / ").toStdString();
            EXPECT_TRUE(std::filesystem::exists(tank));
            EXPECT_TRUE(corvane::gameAddPending("tank.jar"));
            program->messages.texts.clear();
        } else {
            ASSERT_TRUE(messageShown(*program, removed)) << program->messages.texts.join(" / ").toStdString();
        }
        // The page's own check removes what is left; the game is never listed or indexed.
        ASSERT_TRUE(openJavaPage(*program, 2)) << program->trace();
        if (c.removalRefused) {
            EXPECT_TRUE(messageShown(*program, removed)) << program->messages.texts.join(" / ").toStdString();
        }
        EXPECT_EQ(filese2e::fileNames(*program), (QStringList{kSnake, "Blocks"}));
        EXPECT_FALSE(std::filesystem::exists(tank));
        EXPECT_FALSE(corvane::gameAddPending("tank.jar"));
        EXPECT_EQ(bytesOf(javaFolder(handset) + "jaridx.txt"), index);
    }
}

// A game add cut on one handset (a put written as it arrives) is recorded with what it sent.
// The next connects go to other handsets holding a package of the same name: only a strict
// prefix of what was sent that no line names is removed; a whole package, with its own line or
// none, is kept (named when no line names it), its line kept, and nothing is asked. The record
// stays until the leftover is gone.
TEST(E2eJavaRepair, CutAddRemovesOnlyWhatItsPutLeftOnTheHandsetItMeets) {
    const QByteArray sent = filler(2000, 'T');
    {
        testsupport::HandsetProcess handsetA(e2e::sampleHandset());
        e2e::Program program(g_e2eFolder, handsetA);
        ASSERT_TRUE(program.started);
        ASSERT_TRUE(handsetA.control("variant partial-puts on"));
        program.state().freeSize = -1;
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        ASSERT_TRUE(openJavaPage(program, 2)) << program.trace();
        filese2e::ScriptedSendDialogs dialogs;
        writePcFile("tank.jad", "MIDlet-Name: Tank\r\nMIDlet-1: Tank, , com.example.Tank\r\n");
        dialogs.paths = {writePcFile("tank.jar", sent)};
        ASSERT_TRUE(handsetA.control("fail-after AT*PUT 8 1 <hangup>"));
        corvane::shell().PictureButtons_Click(9);
        ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().linkConnected; }, 60000)) << program.trace();
        ASSERT_TRUE(corvane::gameAddPending("tank.jar"));
    }
    struct Case {
        const char* what;
        QByteArray package;   // tank.jar on the handset met next
        QByteArray ownLine;   // its own index line, if any
        bool removed;
        QString message;      // empty: none
    };
    const QByteArray tankBattle = "Tank Battle,Tank Battle,tank.jar,com.other.TankBattle";
    const Case cases[] = {
        {"a whole different package with its own line", filler(3000, 'B'), tankBattle, false, {}},
        {"a whole package no line names", sent, {}, false,
         "Packages on the handset that no game list names, not listed: tank.jar"},
        {"a prefix of the package sent, no line", sent.left(1000), {}, true,
         "Packages whose download did not finish were removed from the handset: tank.jar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        const std::string tank = javaFolder(handset) + "tank.jar";
        std::ofstream(tank, std::ios::binary) << c.package.toStdString();
        const QByteArray index = c.ownLine.isEmpty() ? kSampleIndex : kSampleIndex + "\r\n" + c.ownLine;
        std::ofstream(javaFolder(handset) + "jaridx.txt", std::ios::binary | std::ios::trunc) << index.toStdString();
        e2e::Program program(g_e2eFolder, handset);
        ASSERT_TRUE(program.started);
        program.state().freeSize = -1;
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        const auto removals = [&] {
            int count = 0;
            for (const std::string& command : handset.receivedCommands()) count += command.rfind("AT*REMOVE=", 0) == 0;
            return count;
        };
        if (c.removed) {
            ASSERT_TRUE(messageShown(program, c.message)) << program.messages.texts.join(" / ").toStdString();
            EXPECT_EQ(program.messages.texts, QStringList{c.message});
            EXPECT_FALSE(std::filesystem::exists(tank));
            EXPECT_EQ(removals(), 1);
            EXPECT_FALSE(corvane::gameAddPending("tank.jar"));
        } else {
            EXPECT_EQ(program.messages.texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
            EXPECT_EQ(bytesOf(tank), c.package);
            EXPECT_EQ(removals(), 0);
            EXPECT_TRUE(corvane::gameAddPending("tank.jar")); // still owed to the handset that was cut
        }
        EXPECT_EQ(bytesOf(javaFolder(handset) + "jaridx.txt"), index);
        QStringList listed{kSnake, "Blocks"};
        if (!c.ownLine.isEmpty()) listed << "Tank Battle";
        ASSERT_TRUE(openJavaPage(program, static_cast<int>(listed.size()))) << program.trace();
        EXPECT_EQ(filese2e::fileNames(program), listed);
    }
}

// The connect's check finds the handset's index damaged and asks before it writes it: a jar
// name in another letter case keeps its line, a package that no line names stays out and is
// named, a line without a main class is dropped (or replaced by the copy's, and named so), a line cut inside
// a character is named by its position. Declined, the index stays as it was and no game can be
// added until it is repaired.
TEST(E2eJavaRepair, DamagedIndexIsRepairedFromWhatIsKnownOnceAsked) {
    struct Case {
        const char* what;
        QByteArray index;
        QByteArray copy;              // empty: none
        bool pongPackage;             // java_dl holds pong.jar
        bool repair;                  // the answer to the question
        QString question;             // after the question's first sentence
        QByteArray indexAfter;
        QStringList listed;
        QString message;
    };
    const QString asked = "The Java game list in the handset is incomplete. Repair it from its intact lines and the "
                          "copy the program keeps, and write it back to the handset?";
    const QString repaired =
        "The Java game list in the handset was incomplete and has been repaired from the files the handset holds.";
    const QByteArray snakeUpper = QStringLiteral("贪吃蛇,贪吃蛇,Snake.jar,com.corvane.games.Snake\r\n"
                                                 "Blocks,Blocks,blocks.jar,com.corvane.games.Blocks")
                                      .toUtf8();
    const QByteArray pongLine = QStringLiteral("乒乓,乒乓,pong.jar,com.example.Pong").toUtf8();
    const QString notListed = "Packages on the handset that no game list names, not listed: pong.jar";
    const Case cases[] = {
        {"a jar name in another letter case and a line cut inside a character", snakeUpper + "\r\n\xE4\xBF", {}, false,
         true, "\r\nLines dropped: line 3", snakeUpper, {kSnake, "Blocks"}, repaired + "\r\nDamaged lines dropped: line 3"},
        {"a line without a main class, no copy", kSampleIndex + "\r\npong,pong,pong.jar,", {}, true, true,
         "\r\nLines dropped: pong,pong,pong.jar,", kSampleIndex, {kSnake, "Blocks"},
         repaired + "\r\nDamaged lines dropped: pong,pong,pong.jar,\r\n" + notListed},
        {"a line without a main class, the copy's taken", kSampleIndex + "\r\npong,pong,pong.jar,",
         kSampleIndex + "\r\n" + pongLine, true, true,
         QStringLiteral("\r\nLines dropped: pong,pong,pong.jar,\r\nGames taken from the copy: 乒乓"),
         kSampleIndex + "\r\n" + pongLine, {kSnake, "Blocks", QStringLiteral("乒乓")},
         QStringLiteral("The Java game list in the handset was incomplete and has been repaired from the files the "
                        "handset holds and the copy the program keeps.\r\nGames taken from the copy: 乒乓\r\n"
                        "Damaged lines replaced by the copy's line: pong,pong,pong.jar,")},
        {"declined", kSampleIndex + "\r\npong,pong,pong.jar,", {}, true, false, "\r\nLines dropped: pong,pong,pong.jar,",
         kSampleIndex + "\r\npong,pong,pong.jar,", {kSnake, "Blocks"},
         "The Java game list in the handset was not repaired; no game can be added or deleted until it is. Open the "
         "Java page again to repair it.\r\n" + notListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::HandsetProcess handset(e2e::sampleHandset());
        const std::string folder = javaFolder(handset);
        std::ofstream(folder + "jaridx.txt", std::ios::binary | std::ios::trunc) << c.index.toStdString();
        if (!c.copy.isEmpty()) std::ofstream(folder + "jaridx.bak", std::ios::binary) << c.copy.toStdString();
        if (c.pongPackage) std::ofstream(folder + "pong.jar", std::ios::binary) << "pong package";
        e2e::Program program(g_e2eFolder, handset);
        ASSERT_TRUE(program.started);
        program.state().freeSize = -1;
        program.messages.answers = {c.repair ? corvane::MessageAnswer::Ok : corvane::MessageAnswer::Cancel};
        ASSERT_TRUE(filese2e::connect(program)) << program.trace();
        ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() == 2; }, e2e::kEventMs))
            << program.messages.texts.join(" / ").toStdString();
        EXPECT_EQ(program.messages.texts.value(0), asked + c.question);
        EXPECT_EQ(program.messages.texts.value(1), c.message);
        EXPECT_EQ(bytesOf(folder + "jaridx.txt"), c.indexAfter);
        if (c.repair) {
            EXPECT_TRUE(everyLineHasAMainClass(bytesOf(folder + "jaridx.txt")));
            EXPECT_EQ(bytesOf(folder + "jaridx.bak"), c.indexAfter);
        }
        EXPECT_EQ(std::filesystem::exists(folder + "pong.jar"), c.pongPackage); // never removed: not the program's

        // The page lists the games the index names whole; declined, it refuses an add.
        program.messages.answers = {c.repair ? corvane::MessageAnswer::Ok : corvane::MessageAnswer::Cancel};
        program.messages.texts.clear();
        ASSERT_TRUE(openJavaPage(program, static_cast<int>(c.listed.size()))) << program.trace();
        EXPECT_EQ(filese2e::fileNames(program), c.listed);
        if (!c.repair) {
            filese2e::ScriptedSendDialogs dialogs;
            dialogs.paths = {filese2e::writeGame("frog", "Frog")};
            program.messages.texts.clear();
            corvane::shell().PictureButtons_Click(9);
            EXPECT_EQ(program.messages.texts,
                      QStringList{"The Java game list in the handset was not repaired; no game can be added or deleted "
                                  "until it is. Open the Java page again to repair it."});
            EXPECT_EQ(dialogs.paths.size(), 1); // no package was asked for
            EXPECT_EQ(bytesOf(folder + "jaridx.txt"), c.indexAfter);
        }
    }
}

}  // namespace

CORVANE_E2E_MAIN()
