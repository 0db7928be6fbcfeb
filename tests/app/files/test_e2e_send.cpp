// End to end with the real program, the real library and the sample handset: ringtones and a
// Java game are sent to the handset through the Send button, a game is deleted, and puts the
// handset refuses change neither the lists nor the game index.
#include "FilePagesE2e.h"

#include <QRegularExpression>

namespace {

using filese2e::bytesOf;
using filese2e::filler;
using filese2e::sendAndWait;
using filese2e::writeGame;

QString writeFile(const QString& name, const QByteArray& bytes) { return filese2e::writePcFile(name, bytes); }

TEST(E2eSend, RingtonesGamesAndRefusedPuts) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    filese2e::ScriptedSendDialogs dialogs;
    const std::string root = handset.rootPath();

    // Ringtones: a melody chosen with an upper-case extension keeps its path as given and is
    // named in lower case; an mp3 with a Chinese name goes to the mp3 folder.
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    const QString melody = writeFile("Tone.MID", filler(2500, 'm'));
    const QString song = writeFile(QStringLiteral("春天.mp3"), filler(5000, 's'));
    const long long freeBefore = program.state().freeSize;
    dialogs.paths = {melody, song};
    EXPECT_EQ(sendAndWait(program), "Download file completed.") << program.trace();
    EXPECT_EQ(bytesOf(root + "/app3/melody/tone.mid"), filler(2500, 'm'));
    EXPECT_EQ(sendAndWait(program), "Download file completed.") << program.trace();
    EXPECT_EQ(bytesOf(root + "/app3/mp3/春天.mp3"), filler(5000, 's'));
    EXPECT_TRUE(filese2e::fileNames(program).contains("tone.mid"));
    EXPECT_TRUE(filese2e::fileNames(program).contains(QStringLiteral("春天.mp3")));
    EXPECT_EQ(program.state().freeSize, freeBefore - 7500);

    // A put the handset refuses: no row, the free size given back, a failure message.
    const QString refused = writeFile("bell.wav", filler(3000, 'b'));
    dialogs.paths = {refused};
    ASSERT_TRUE(handset.failNext("AT*STARTDL", 1, "+CME ERROR: 5"));
    EXPECT_EQ(sendAndWait(program), "Download file failed, the handset did not take the file.") << program.trace();
    EXPECT_FALSE(filese2e::fileNames(program).contains("bell.wav"));
    EXPECT_EQ(program.state().freeSize, freeBefore - 7500);
    handset.control("clear-faults");

    // Java: the sample's index lists two games; a third is added behind them.
    const std::string indexPath = root + "/app3/java_dl/jaridx.txt";
    corvane::shell().navPictureClick(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return filese2e::rowCount(program) == 2; }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("贪吃蛇 Blocks"));
    dialogs.paths = {writeGame("worm", "Worm")};
    EXPECT_EQ(sendAndWait(program), QStringLiteral("Download successfully！")) << program.trace();
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("贪吃蛇 Blocks Worm"));
    EXPECT_EQ(bytesOf(root + "/app3/java_dl/worm.jar"), filler(900, 'J'));
    const QByteArray threeGames = QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,com.corvane.games.Snake\r\n"
                                                 "Blocks,Blocks,blocks.jar,com.corvane.games.Blocks\r\n"
                                                 "Worm,Worm,worm.jar,com.example.worm")
                                      .toUtf8();
    EXPECT_EQ(bytesOf(indexPath), threeGames);

    // A package the handset refuses: no row and the index as it was.
    dialogs.paths = {writeGame("frog", "Frog")};
    ASSERT_TRUE(handset.failNext("AT*STARTDL", 1, "+CME ERROR: 5"));
    EXPECT_EQ(sendAndWait(program), "Download failed, the game list in the handset was not changed.")
        << program.trace();
    EXPECT_EQ(filese2e::rowCount(program), 3);
    EXPECT_EQ(bytesOf(indexPath), threeGames);
    EXPECT_FALSE(std::filesystem::exists(root + "/app3/java_dl/frog.jar"));
    EXPECT_EQ(program.state().freeSize, freeBefore - 7500 - 900); // only the worm's package counts
    handset.control("clear-faults");

    // Delete a game: its line and its package leave the handset, the others stay listed, and
    // the free size is asked again.
    const auto freeSizeAnswers = [&] { return program.texts.filter(QRegularExpression("^WT_FREE_SIZE")).size(); };
    const qsizetype answersBefore = freeSizeAnswers();
    ASSERT_TRUE(filese2e::selectRow(program, "Blocks"));
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(1);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.contains("Delete successfully!"); }, e2e::kEventMs))
        << program.trace() << " / " << program.messages.texts.join(" / ").toStdString();
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("贪吃蛇 Worm"));
    EXPECT_EQ(bytesOf(indexPath), QStringLiteral("贪吃蛇,贪吃蛇,snake.jar,com.corvane.games.Snake\r\n"
                                                 "Worm,Worm,worm.jar,com.example.worm")
                                      .toUtf8());
    EXPECT_TRUE(e2e::waitUntil([&] { return !std::filesystem::exists(root + "/app3/java_dl/blocks.jar"); }, e2e::kEventMs));
    EXPECT_TRUE(e2e::waitUntil([&] { return freeSizeAnswers() > answersBefore; }, e2e::kEventMs));

    // The package goes in but the new index is refused: the old index goes back and the
    // package is removed again.
    const QByteArray twoGames = bytesOf(indexPath);
    const long long freeBeforeFrog = program.state().freeSize;
    dialogs.paths = {writeGame("frog", "Frog")};
    ASSERT_TRUE(handset.failAfter("AT*STARTDL", 1, 1, "+CME ERROR: 5"));
    EXPECT_EQ(sendAndWait(program), "Download failed, the game list in the handset was not changed.")
        << program.trace();
    EXPECT_EQ(bytesOf(indexPath), twoGames);
    EXPECT_TRUE(e2e::waitUntil([&] { return !std::filesystem::exists(root + "/app3/java_dl/frog.jar"); }, e2e::kEventMs));
    EXPECT_EQ(program.state().freeSize, freeBeforeFrog);
    handset.control("clear-faults");

    // Neither the new index nor the old one can be put: said, with the package that stays
    // behind, the list unchanged, and the page takes no add or delete until it has been read
    // again.
    dialogs.paths = {writeGame("frog", "Frog")};
    ASSERT_TRUE(handset.failAfter("AT*STARTDL", 1, 2, "+CME ERROR: 5"));
    EXPECT_EQ(sendAndWait(program), "Writing the game list to the handset failed, please open the Java page again.\r\n"
                                    "The package frog.jar is on the handset whole, but the game list does not name it; "
                                    "it is not listed.")
        << program.trace();
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("贪吃蛇 Worm"));
    dialogs.paths = {writeGame("toad", "Toad")};
    EXPECT_EQ(sendAndWait(program), "The Java game list could not be read, please open the Java page again.");
    EXPECT_EQ(dialogs.paths.size(), 1); // no package was asked for
    handset.control("clear-faults");

    // The page opened again with its index unreadable (also when asked once more): said,
    // nothing listed, removed or rebuilt, and nothing can replace the index.
    ASSERT_TRUE(handset.failNext("AT*STARTUL", 3, "+CME ERROR: 3"));
    program.messages.texts.clear();
    corvane::shell().navPictureClick(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty(); }, e2e::kEventMs)) << program.trace();
    EXPECT_EQ(program.messages.texts,
              QStringList{"The Java game list could not be read, please open the Java page again."});
    EXPECT_EQ(bytesOf(indexPath), twoGames);
    EXPECT_EQ(filese2e::rowCount(program), 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/app3/java_dl/frog.jar"));
    EXPECT_EQ(sendAndWait(program), "The Java game list could not be read, please open the Java page again.");

    // Read again: the package of the add that never got its index came whole: it is kept, not
    // listed, and named, and the index stays as it was.
    program.messages.texts.clear();
    corvane::shell().navPictureClick(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty() && filese2e::rowCount(program) == 2; },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(program.messages.texts,
              QStringList{"Packages on the handset that no game list names, not listed: frog.jar"});
    EXPECT_EQ(filese2e::fileNames(program).join(' '), QStringLiteral("贪吃蛇 Worm"));
    EXPECT_EQ(bytesOf(root + "/app3/java_dl/frog.jar"), filler(900, 'J'));
    EXPECT_EQ(bytesOf(indexPath), twoGames);
    EXPECT_EQ(bytesOf(root + "/app3/java_dl/jaridx.bak"), bytesOf(indexPath));
}

}  // namespace

CORVANE_E2E_MAIN()
