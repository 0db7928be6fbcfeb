// The media player class on a small generated WAV file. Without sound hardware or a media
// backend the open may fail, but then with a clear error; every call returns within a bound.
#include "ShellTestSupport.h"
#include "files/Mmedia.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <cmath>

using namespace corvane;

namespace {

// A mono 16-bit PCM WAV of ms milliseconds (a 440 Hz tone).
QByteArray makeWav(int ms) {
    const int rate = 8000;
    const int samples = rate * ms / 1000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i) out << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    return data;
}

TEST(Mmedia, DeviceTypeByEnding) {
    EXPECT_EQ(Mmedia::deviceType("a.wav"), "Waveaudio");
    EXPECT_EQ(Mmedia::deviceType("A.WaV"), "Waveaudio");
    EXPECT_EQ(Mmedia::deviceType("b.mid"), "Sequencer");
    EXPECT_EQ(Mmedia::deviceType("c.avi"), "AviVideo");
    EXPECT_EQ(Mmedia::deviceType("d.mp3"), "");
}

TEST(Mmedia, OpensNothingForOtherEndingsOrMissingFiles) {
    testsupport::ensureQtApp();
    QTemporaryDir dir;
    Mmedia player;
    player.mmOpen(dir.filePath("tone.mp3"));
    EXPECT_FALSE(player.isOpen());
    EXPECT_TRUE(player.lastError().isEmpty());
    player.mmOpen(dir.filePath("missing.wav"));
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.lastError().isEmpty());
    // Nothing open: the queries answer their empty values and the commands do nothing.
    player.mmPlay();
    player.mmSeek(100);
    EXPECT_EQ(player.Length(), 0);
    EXPECT_EQ(player.Status(), "");
    EXPECT_EQ(player.Filename(), "");
}

TEST(Mmedia, PlaysAGeneratedWavOrSaysWhyNot) {
    testsupport::ensureQtApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("tone one.wav"); // a blank in the name
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(makeWav(300));
    file.close();

    Mmedia player;
    player.setWait(true);
    EXPECT_TRUE(player.Wait());
    QElapsedTimer clock;
    clock.start();
    player.mmOpen(path);
    if (!player.isOpen()) {
        EXPECT_FALSE(player.lastError().isEmpty()); // no backend here: a clear error
        GTEST_SKIP() << "no media backend: " << player.lastError().toStdString();
    }
    EXPECT_TRUE(player.lastError().isEmpty());
    EXPECT_TRUE(player.alias().startsWith("wav"));
    EXPECT_EQ(player.Filename(), path);
    EXPECT_EQ(player.Status(), "stopped");
    EXPECT_NEAR(player.Length(), 300, 60);

    player.mmPlay(); // waits for the end, or fails without sound hardware; bounded either way
    EXPECT_EQ(player.Status() == "playing", false);
    player.setWait(false);
    player.mmSeek(100);
    player.mmClose();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.alias(), "");
    EXPECT_EQ(player.Filename(), "");
    EXPECT_LT(clock.elapsed(), 20000);
}

}  // namespace
