// The Java game index and the package descriptor: the index line's fields, the index texts an
// add or a delete writes, the descriptor parse (line ends, missing keys, commas, names outside
// GBK) and the Send command's names and progress bar.
#include "files/JavaIndex.h"
#include "files/SendCommand.h"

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
