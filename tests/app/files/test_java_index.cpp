// The Java game index and the package descriptor: the index line's fields, the index texts an
// add or a delete writes, the descriptor parse (line ends, missing keys, commas, names outside
// GBK) and the Send command's names and progress bar.
#include "files/JavaIndex.h"
#include "files/SendCommand.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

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
    const QString working = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S\r\n\r\nBlocks,Blocks,blocks.jar,B\r\n");
    EXPECT_EQ(indexWithLine(QString(), "A,A,a.jar,M"), "A,A,a.jar,M"); // no leading CR LF
    EXPECT_EQ(indexWithLine(working, "A,A,a.jar,M"),
              QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S\r\nBlocks,Blocks,blocks.jar,B\r\nA,A,a.jar,M"));

    const IndexWithout second = indexWithoutGame(working, 2); // the empty line does not count
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.jarName, "blocks.jar");
    EXPECT_EQ(second.text, QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S"));

    const IndexWithout only = indexWithoutGame("A,A,a.jar,M", 1);
    EXPECT_EQ(only.text, ""); // deleting the only game writes an empty index

    for (int position : {0, 3}) {
        const IndexWithout none = indexWithoutGame(working, position);
        EXPECT_FALSE(none.found);
        EXPECT_TRUE(none.jarName.isEmpty()); // never the bare folder
    }
}

TEST(JavaIndex, IndexTextKeepsEveryCharacterAndHasNoSizeLimit) {
    // Names outside GBK survive a read and a write of the working copy.
    const QString line = QStringLiteral("Ça 🎮 ゲーム,Ça 🎮 ゲーム,game.jar,Main");
    EXPECT_EQ(decodeIndexBytes(encodeIndexText(line)), line);
    // A UTF-8 byte-order mark is not part of the first name.
    EXPECT_EQ(decodeIndexBytes(QByteArray("\xEF\xBB\xBF") + line.toUtf8()), line);
    // An index that is not UTF-8 is read as GB18030.
    QStringEncoder gb("GB18030");
    EXPECT_EQ(decodeIndexBytes(gb.encode(QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S"))),
              QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,S"));
    // Well beyond 32,767 bytes.
    QString big;
    for (int i = 0; i < 2000; ++i) big += QStringLiteral("游戏%1,游戏%1,g%1.jar,Main\r\n").arg(i);
    const QString added = indexWithLine(big, "Z,Z,z.jar,M");
    EXPECT_GT(encodeIndexText(added).size(), 40000);
    EXPECT_EQ(indexLines(added).size(), 2001);
    EXPECT_EQ(indexLines(added).last(), "Z,Z,z.jar,M");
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
        {"an add that left nothing is settled", "Snake,Snake,snake.jar,com.x.Snake", "", {"snake.jar"}, {pong}, {snake}, {},
         {}, {}, {}, {pong}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<QByteArray> index;
        if (c.index) index = QByteArray(c.index);
        const IndexRepairPlan plan = planIndexRepair(index, QByteArray(c.copy), c.folder, c.pending);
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
