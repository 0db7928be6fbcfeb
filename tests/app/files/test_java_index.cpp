// The Java game index and the package descriptor: the index line's fields, the index texts an
// add or a delete writes, the descriptor parse (line ends, missing keys, commas, names outside
// GBK) and the Send command's names and progress bar.
#include "files/JavaIndex.h"
#include "files/PendingGameAdds.h"
#include "files/SendCommand.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace corvane;

namespace {

TEST(JavaIndex, GameAndJarNames) {
    struct Case {
        const char* line;
        const char* game;
        const char* jar;
    } cases[] = {
        {"Snake,Snake,snake.jar,com.x.Snake", "Snake", "snake.jar"},
        {"Game,Game,GAME.JAR,Main", "Game", "GAME.JAR"},           // as written in the line
        {"my.jar fan,my.jar fan,fan.jar,Main", "my.jar fan", "fan.jar"}, // ".jar" inside the name
        {"nojar,nojar", "nojar", ""},                                // names no jar
        {"x.jar", "x.jar", "x.jar"},                                 // no comma before ".jar"
        {"a,b,c.Jar,d,e", "a", "c.Jar"},                             // not four fields: first ".jar"
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(GetGameFileName(line, false), QString::fromUtf8(c.game)) << c.line;
        EXPECT_EQ(GetGameFileName(line, true), QString::fromUtf8(c.jar)) << c.line;
    }
    EXPECT_EQ(GetGameEntryPoint("a,a,a.jar,com.x.Main"), "com.x.Main");
    EXPECT_EQ(GetGameEntryPoint("Main"), "Main");
}

TEST(JavaIndex, FindStrSectionEnd) {
    EXPECT_EQ(FindStrSectionEnd("abc", 1), 3);         // no LF: the length
    EXPECT_EQ(FindStrSectionEnd("ab\ncd\n", 1), 2);    // just before the first LF
    EXPECT_EQ(FindStrSectionEnd("ab\ncd\n", 4), 5);    // the first LF at or after the start
    EXPECT_EQ(FindStrSectionEnd("ab\ncd", 3), 2);      // an LF right at the start
}

TEST(JavaIndex, AddAndDeleteWriteTheIndexWithoutEmptyLines) {
    const QByteArray working = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S\r\n\r\nBlocks,Blocks,blocks.jar,B\r\n").toUtf8();
    EXPECT_EQ(indexWithLine(QByteArray(), "A,A,a.jar,M"), "A,A,a.jar,M"); // no leading CR LF
    EXPECT_EQ(indexWithLine(working, "A,A,a.jar,M"),
              QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S\r\nBlocks,Blocks,blocks.jar,B\r\nA,A,a.jar,M").toUtf8());

    const IndexWithout second = indexWithoutGame(working, 2); // the empty line does not count
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.jarName, "blocks.jar");
    EXPECT_EQ(second.bytes, QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S").toUtf8());

    const IndexWithout only = indexWithoutGame("A,A,a.jar,M", 1);
    EXPECT_EQ(only.bytes, ""); // deleting the only game writes an empty index

    for (int position : {0, 3}) {
        const IndexWithout none = indexWithoutGame(working, position);
        EXPECT_FALSE(none.found);
        EXPECT_TRUE(none.jarName.isEmpty()); // never the bare folder
    }
}

// An index line another program stored in the PC's code page keeps its bytes through every
// change that leaves it alone; the game beside it is the one named.
TEST(JavaIndex, ChangesKeepTheBytesOfEveryOtherLine) {
    QStringEncoder gb("GB18030");
    const QByteArray pong = gb.encode(QStringLiteral("乒乓球,乒乓球,Pong.jar,PongMIDlet"));
    const QByteArray snake = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S").toUtf8();
    const QByteArray working = snake + "\r\n" + pong + "\r\nBlocks,Blocks,blocks.jar,B";

    const IndexWithout first = indexWithoutGame(working, 1);
    EXPECT_EQ(first.jarName, "snake.jar");
    EXPECT_EQ(first.bytes, pong + "\r\nBlocks,Blocks,blocks.jar,B");
    const IndexWithout gbk = indexWithoutGame(working, 2);
    EXPECT_EQ(gbk.jarName, "Pong.jar");
    EXPECT_EQ(gbk.bytes, snake + "\r\nBlocks,Blocks,blocks.jar,B");
    EXPECT_EQ(indexWithLine(pong, QStringLiteral("坦克,坦克,tank.jar,T")),
              pong + "\r\n" + QStringLiteral("坦克,坦克,tank.jar,T").toUtf8());

    // A repair that keeps the line keeps its bytes, in the index and in its copy.
    const IndexRepairPlan plan = planIndexRepair(snake + "\r\n" + pong, QByteArray(), {"snake.jar", "Pong.jar"});
    EXPECT_EQ(plan.bytes, snake + "\r\n" + pong);
    const IndexRepairPlan fromCopy = planIndexRepair(snake, pong, {"snake.jar", "Pong.jar"});
    EXPECT_EQ(fromCopy.bytes, pong + "\r\n" + snake);
}

// Each line is read in its own code page: UTF-8 when it is valid UTF-8, else GB18030.
TEST(JavaIndex, ReadIndexDecodesEachLineOnItsOwn) {
    QStringEncoder gb("GB18030");
    const QString pongText = QStringLiteral("乒乓球,乒乓球,Pong.jar,PongMIDlet");
    const QString snakeText = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S");
    const QString blocksText = QStringLiteral("方块,方块,blocks.jar,B");
    const QByteArray pongGbk = gb.encode(pongText);
    const QByteArray blocksGbk = gb.encode(blocksText);
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
        QList<QByteArray> stored;
        QStringList broken; // "#N": named by its position
    };
    const Case cases[] = {
        {"UTF-8 only", snakeText.toUtf8() + "\r\n" + blocksText.toUtf8(), {snakeText, blocksText},
         {snakeText.toUtf8(), blocksText.toUtf8()}, {}},
        {"one GBK line among UTF-8", snakeText.toUtf8() + "\r\n" + pongGbk + "\r\n" + blocksText.toUtf8(),
         {snakeText, pongText, blocksText}, {snakeText.toUtf8(), pongGbk, blocksText.toUtf8()}, {}},
        {"a GBK line last", snakeText.toUtf8() + "\r\n" + pongGbk, {snakeText, pongText}, {snakeText.toUtf8(), pongGbk}, {}},
        {"all GBK", pongGbk + "\r\n" + blocksGbk, {pongText, blocksText}, {pongGbk, blocksGbk}, {}},
        {"a stray 0xFF", snakeText.toUtf8() + "\r\nB,B,b.jar,\xFF\r\n" + blocksText.toUtf8(), {snakeText, blocksText},
         {snakeText.toUtf8(), blocksText.toUtf8()}, {"B,B,b.jar,…"}},
        {"UTF-8 cut inside a character", snakeText.toUtf8() + "\r\nB,B,b.j\xE4\xBF", {snakeText}, {snakeText.toUtf8()},
         {"B,B,b.j…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IndexRead read = readIndex(c.bytes);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.bytes, c.stored);
        QStringList broken;
        for (const DroppedLine& line : read.broken) broken << (line.text.isEmpty() ? "#" + QString::number(line.number) : line.text);
        EXPECT_EQ(broken, c.broken);
        EXPECT_EQ(encodeIndexLines(read.lines, {&read}), joinIndexBytes(c.stored));
    }
}

TEST(JavaIndex, IndexTextKeepsEveryCharacterAndHasNoSizeLimit) {
    // Names outside GBK survive a read and a write of the working copy.
    const QString line = QStringLiteral("Ça 🎮 ゲーム,Ça 🎮 ゲーム,game.jar,Main");
    EXPECT_EQ(decodeIndexBytes(encodeIndexText(line)), line);
    // A UTF-8 byte-order mark is not part of the first name.
    EXPECT_EQ(decodeIndexBytes(QByteArray("\xEF\xBB\xBF") + line.toUtf8()), line);
    // A line that is not UTF-8 is read as GB18030; the others stay UTF-8.
    QStringEncoder gb("GB18030");
    EXPECT_EQ(decodeIndexBytes(gb.encode(QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S")) + "\r\n" + line.toUtf8()),
              QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S\r\n") + line);
    // Well beyond 32,767 bytes.
    QByteArray big;
    for (int i = 0; i < 2000; ++i) big += QStringLiteral("游戏%1,游戏%1,g%1.jar,Main\r\n").arg(i).toUtf8();
    const QByteArray added = indexWithLine(big, "Z,Z,z.jar,M");
    EXPECT_GT(added.size(), 40000);
    EXPECT_EQ(indexByteLines(added).size(), 2001);
    EXPECT_EQ(indexByteLines(added).last(), "Z,Z,z.jar,M");
}

TEST(JavaIndex, DescriptorParse) {
    struct Case {
        const char* name;
        const char* text;
        const char* jar;
        const char* jadInfo; // nullptr: no success
    } cases[] = {
        {"CR LF", "MIDlet-1: Snake, , com.x.Snake\r\nMIDlet-Name: Snake\r\n", "snake.jar", "Snake,Snake,snake.jar,com.x.Snake"},
        {"LF", "MIDlet-1: Snake, , com.x.Snake\nMIDlet-Name: Snake\n", "snake.jar", "Snake,Snake,snake.jar,com.x.Snake"},
        {"CR", "MIDlet-Name:  Snake \rMIDlet-1: Other,,com.x.Snake\r", "snake.jar", "Snake,Snake,snake.jar,com.x.Snake"},
        {"no name key", "MIDlet-1: Worm Run, /i.png, w.Main\r\n", "worm.jar", "Worm Run,Worm Run,worm.jar,w.Main"},
        {"name outside GBK", "MIDlet-Name: Ça 🎮\nMIDlet-1: x,,a.B\n", "cz.jar", "Ça 🎮,Ça 🎮,cz.jar,a.B"},
        {"no comma in MIDlet-1", "MIDlet-Name: A\r\nMIDlet-1: a.Main\r\n", "a.jar", nullptr},
        {"comma first", "MIDlet-Name: A\r\nMIDlet-1: ,a.Main\r\n", "a.jar", nullptr},
        {"comma last", "MIDlet-Name: A\r\nMIDlet-1: A,\r\n", "a.jar", nullptr},
        {"no MIDlet-1", "MIDlet-Name: A\r\n", "a.jar", nullptr},
        {"comma in name", "MIDlet-Name: A,B\r\nMIDlet-1: A, , a.Main\r\n", "a.jar", nullptr},
        {"comma in jar name", "MIDlet-Name: A\r\nMIDlet-1: A, , a.Main\r\n", "a,b.jar", nullptr},
        {"jar name not plain", "MIDlet-Name: A\r\nMIDlet-1: A, , a.Main\r\n", "..", nullptr},
        {"no jar name", "MIDlet-Name: A\r\nMIDlet-1: A, , a.Main\r\n", "", nullptr},
        {"empty", "", "a.jar", nullptr},
    };
    for (const Case& c : cases) {
        const DescriptorInfo info = parseDescriptor(QString::fromUtf8(c.text), QString::fromUtf8(c.jar));
        EXPECT_EQ(info.success, c.jadInfo != nullptr) << c.name;
        if (c.jadInfo) {
            EXPECT_EQ(info.jadInfo, QString::fromUtf8(c.jadInfo)) << c.name;
        }
    }
}

// The index rebuilt only from what is known: the handset's intact lines and the copy's lines,
// package names matched without regard to letter case; a package neither names stays out, no
// line without a main class is kept, a damaged line is named as far as it decodes (or by its
// position), and a package of an add that never was confirmed is to be removed unless the index
// holds its very line.
TEST(JavaIndex, RepairUsesOnlyWhatIsKnown) {
    struct Case {
        const char* what;
        const char* index; // nullptr: no index could be fetched
        const char* copy;
        QStringList folder;
        QStringList pending;
        QStringList lines;
        QStringList dropped; // "#N": named by its position
        QStringList fromCopy;
        QStringList unknown;
        QStringList unfinished;
        QStringList settled;
        bool needed;
    };
    const QString snake = "Snake,Snake,snake.jar,com.x.Snake";
    const QString pong = QStringLiteral("乒乓,乒乓,pong.jar,com.x.Pong");
    const Case cases[] = {
        {"jar name in another letter case", "Snake,Snake,Snake.jar,com.x.Snake", "", {"snake.jar", "jaridx.txt"}, {},
         {"Snake,Snake,Snake.jar,com.x.Snake"}, {}, {}, {}, {}, {}, false},
        {"a package no line names stays out", "Snake,Snake,snake.jar,com.x.Snake", "", {"snake.jar", "pong.jar"}, {},
         {snake}, {}, {}, {"pong.jar"}, {}, {}, false},
        {"a line without a main class gives way to the copy's", "Snake,Snake,snake.jar,com.x.Snake\r\npong,pong,pong.jar,",
         "乒乓,乒乓,PONG.JAR,com.x.Pong", {"snake.jar", "pong.jar"}, {},
         {QStringLiteral("乒乓,乒乓,PONG.JAR,com.x.Pong"), snake}, {"pong,pong,pong.jar,"}, {QStringLiteral("乒乓")}, {}, {},
         {}, true},
        {"a line without a main class and no copy", "pong,pong,pong.jar,", "", {"pong.jar"}, {}, {},
         {"pong,pong,pong.jar,"}, {}, {"pong.jar"}, {}, {}, true},
        {"a line cut inside a character", "Snake,Snake,snake.jar,com.x.Snake\r\n\xE4\xBF", "", {"snake.jar"}, {}, {snake},
         {"#2"}, {}, {}, {}, {}, true},
        {"a damaged line as far as it decodes", "B,B,b.j\xE4\xBF\r\nSnake,Snake,snake.jar,com.x.Snake", "", {"snake.jar"}, {},
         {snake}, {QStringLiteral("B,B,b.j…")}, {}, {}, {}, {}, true},
        {"a line naming a package the folder lacks", "Snake,Snake,snake.jar,com.x.Snake\r\nGone,Gone,gone.jar,G", "",
         {"snake.jar"}, {}, {snake}, {"Gone,Gone,gone.jar,G"}, {}, {}, {}, {}, true},
        {"a cut last line completed from the copy", "Snake,Snake,snake.jar,com.x.Sn", "Snake,Snake,snake.jar,com.x.Snake",
         {"snake.jar"}, {}, {snake}, {}, {}, {}, {}, {}, true},
        {"no index: the copy's lines", nullptr, "Snake,Snake,snake.jar,com.x.Snake", {"snake.jar"}, {}, {snake}, {},
         {"Snake"}, {}, {}, {}, true},
        {"an unfinished add is removed, its cut line dropped", "Snake,Snake,snake.jar,com.x.Snake\r\n乒乓,乒乓,pong.jar,com",
         "", {"snake.jar", "pong.jar"}, {pong}, {snake}, {QStringLiteral("乒乓,乒乓,pong.jar,com")}, {}, {}, {"pong.jar"},
         {}, true},
        {"an unfinished add the copy names is not taken from it", "Snake,Snake,snake.jar,com.x.Snake", pong.toUtf8().constData(),
         {"snake.jar", "Pong.jar"}, {pong}, {snake}, {}, {}, {}, {"Pong.jar"}, {}, false},
        {"an add that reached the handset whole is kept", "Snake,Snake,snake.jar,com.x.Snake\r\n乒乓,乒乓,pong.jar,com.x.Pong",
         "", {"snake.jar", "pong.jar"}, {pong}, {snake, pong}, {}, {}, {}, {}, {pong}, false},
        {"an add that left nothing here stays recorded", "Snake,Snake,snake.jar,com.x.Snake", "", {"snake.jar"}, {pong},
         {snake}, {}, {}, {}, {}, {}, false},
        {"a package an intact line of another game names is kept with its line",
         "Snake,Snake,snake.jar,com.x.Snake\r\nPong Two,Pong Two,pong.jar,com.other.Pong", "", {"snake.jar", "pong.jar"},
         {pong}, {snake, "Pong Two,Pong Two,pong.jar,com.other.Pong"}, {}, {}, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QByteArray> index;
        if (c.index) index = QByteArray(c.index);
        const IndexRepairPlan plan = planIndexRepair(index, QByteArray(c.copy), c.folder, c.pending, c.pending);
        EXPECT_EQ(plan.lines, c.lines);
        QStringList dropped;
        for (const DroppedLine& line : plan.dropped) dropped << (line.text.isEmpty() ? "#" + QString::number(line.number) : line.text);
        EXPECT_EQ(dropped, c.dropped);
        EXPECT_EQ(plan.fromCopy, c.fromCopy);
        EXPECT_EQ(plan.unknown, c.unknown);
        EXPECT_EQ(plan.unfinished, c.unfinished);
        EXPECT_EQ(plan.settled, c.settled);
        EXPECT_EQ(plan.needed, c.needed);
        for (const QString& line : plan.lines) EXPECT_TRUE(isWholeIndexLine(line)) << line.toStdString();
    }
}

// An add whose package came whole but whose index put was cut inside its own line: the cut line
// is never written (its main class is cut), the package stays out of the list and is named.
TEST(JavaIndex, CutCopyOfARecordedAddsLineIsDropped) {
    const QString worm = "Worm,Worm,worm.jar,com.example.Worm";
    const IndexRepairPlan plan = planIndexRepair(QByteArray("Snake,Snake,snake.jar,S\r\nWorm,Worm,worm.jar,com.ex"),
                                                 QByteArray("Snake,Snake,snake.jar,S"), {"snake.jar", "worm.jar"}, {},
                                                 {worm});
    EXPECT_EQ(plan.lines, QStringList{"Snake,Snake,snake.jar,S"});
    EXPECT_EQ(plan.unknown, QStringList{"worm.jar"});
    EXPECT_TRUE(plan.needed);
    EXPECT_EQ(plan.bytes, "Snake,Snake,snake.jar,S");
}

// Only a strict prefix of what an add sent is what its cut put left; the prefix is taken from
// the record's first bytes, or from the PC file while it still is the package that was sent.
TEST(PendingGameAdds, OnlyAStrictPrefixOfWhatWasSentIsALeftover) {
    QTemporaryDir pc;
    const QByteArray sent = [] {
        QByteArray bytes(3 * kPendingHeadBytes, 'x');
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
        return bytes;
    }();
    const QString path = pc.path() + "/tank.jar";
    auto writePc = [&](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    writePc(sent);
    const PendingGameAdd add{"Tank,Tank,tank.jar,T", sent.size(), QCryptographicHash::hash(sent, QCryptographicHash::Sha256),
                             sent.left(kPendingHeadBytes), path};
    QByteArray changedTail = sent.left(2 * kPendingHeadBytes);
    changedTail[changedTail.size() - 1] = '!';
    struct Case {
        const char* what;
        QByteArray onHandset;
        bool pcChanged;
        LeftoverVerdict verdict;
    };
    const Case cases[] = {
        {"nothing came", {}, false, LeftoverVerdict::Leftover},
        {"a prefix within the first bytes", sent.left(100), false, LeftoverVerdict::Leftover},
        {"a prefix beyond the first bytes", sent.left(2 * kPendingHeadBytes), false, LeftoverVerdict::Leftover},
        {"whole", sent, false, LeftoverVerdict::NotLeftover},
        {"longer", sent + "more", false, LeftoverVerdict::NotLeftover},
        {"different within the first bytes", QByteArray(100, 'z'), false, LeftoverVerdict::NotLeftover},
        {"different beyond the first bytes", changedTail, false, LeftoverVerdict::NotLeftover},
        {"beyond the first bytes, the PC file changed", sent.left(2 * kPendingHeadBytes), true, LeftoverVerdict::Unknown},
        {"within the first bytes, the PC file changed", sent.left(100), true, LeftoverVerdict::Leftover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writePc(c.pcChanged ? QByteArray("another package") : sent);
        EXPECT_EQ(judgeLeftover(add, c.onHandset), c.verdict);
    }
    PendingGameAdd older; // a record that holds nothing of what was sent
    older.line = "Tank,Tank,tank.jar,T";
    EXPECT_EQ(judgeLeftover(older, {}), LeftoverVerdict::Unknown);
}

TEST(SendNames, RingtoneNamesAndProgressBar) {
    EXPECT_EQ(defaultRingtoneName("/home/u/Music/Song.MP3"), "song.mp3");
    EXPECT_EQ(defaultRingtoneName("/home/u/夜曲.Mid"), "夜曲.mid");
    EXPECT_EQ(defaultRingtoneName("/home/u/tone.ogg"), "");
    EXPECT_EQ(defaultRingtoneName("/home/u/xmp3"), "");
    EXPECT_EQ(typedRingtoneName("tone", "a.mid"), "tone.mid");
    EXPECT_EQ(typedRingtoneName("tone.wav", "a.mid"), "tone.wav"); // another known extension stays
    EXPECT_EQ(typedRingtoneName("tone.MP3", "a.mid"), "tone.MP3.mid"); // exact case
    EXPECT_EQ(transferProgressMax(2000), 2);
    EXPECT_EQ(transferProgressMax(2999), 2);
    EXPECT_EQ(transferProgressMax(150000), 150);
    EXPECT_EQ(isPlainGameName("a,b"), false);
    EXPECT_EQ(isPlainGameName("../x"), false);
    EXPECT_EQ(isPlainGameName("贪吃蛇"), true);
}

}  // namespace
