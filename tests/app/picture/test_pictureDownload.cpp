// Tests of the picture download's refusals and bookkeeping with a recording link library, a
// scripted name prompt and a plain list: every refusal says one thing and changes nothing,
// the key picks the file sent, and a put's end gives back what it took unless it was whole.
#include <gtest/gtest.h>

#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"
#include "connection/Dispatcher.h"
#include "connection/LinkResults.h"
#include "picture/editor/PictureDownload.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/LinkApi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <deque>

using namespace corvane;

namespace {

// Rows are numbered from 1, as the callers count them, while the vector counts from 0: row 1 is
// rows[0]. Tests read the vector directly, so rows[1] in an expectation means row 2.
class PlainList : public PictureList {
public:
    int count() const override { return static_cast<int>(rows.size()); }
    // Row 0 turns into a huge size_t after the subtraction, so at() throws instead of reading
    // outside the vector.
    PictureListRow row(int i) const override { return rows.at(static_cast<size_t>(i - 1)); }
    void setRow(int i, const PictureListRow& r) override { rows.at(static_cast<size_t>(i - 1)) = r; }
    int appendRow(const PictureListRow& r) override {
        rows.push_back(r);
        // After the push the count equals the new row's own number, counted from 1.
        return count();
    }
    // Nothing checks the range here: i must be between 1 and count(), or erase gets an invalid
    // iterator.
    void removeRow(int i) override { rows.erase(rows.begin() + (i - 1)); }
    std::vector<PictureListRow> rows;
};

class ScriptedPrompt : public NamePrompt {
public:
    // Hands out the queued answers in order. A queued nullopt and an empty queue both mean Cancel,
    // so code that keeps asking after a bad name ends once the script runs out.
    std::optional<QString> askName(const QString& label) override {
        labels << label;
        // Runs before the answer is taken, so a test can change the program's state while the
        // prompt is still open.
        if (onAsk) onAsk();
        if (answers.empty()) return std::nullopt;
        std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<QString>> answers;
    QStringList labels;
    std::function<void()> onAsk;
};

// Fixture with a live link, a cut picture and room for 1000000 bytes. No handset answers here: the
// tests send through send() and then play the link's events by hand with Text1_Change and
// linkResultRouter().
class PictureDownloadTest : public ::testing::Test {
public:
    // The table tests call this again for each case, so it must put back whatever a case may have
    // altered: flags, free space, rows and both picture files. The recorded messages, link calls
    // and onAsk are not reset by the lines here; the loops see to those they need.
    void SetUp() override {
        testsupport::ensureQtApp();
        testsupport::resetProgramState();
        InitCaptions();
        setMessageBox(&messages);
        setLinkApi(&link);
        setPictureList(&list);
        setNamePrompt(&prompt);
        AppState& s = appState();
        s.uiLanguage = 1;
        s.linkConnected = true;
        s.freeSize = 1000000;
        s.appFolder = dir.path() + "/";
        pictureEditorFlags().cropDone = true;
        const QString used = captions().CapUsed;
        // One used row and two unused ones, so a new name goes to row 2, which is rows[1].
        list.rows = {{"sun.jpg", used, "900"}, {"", "", ""}, {"", "", ""}};
        // Saved as a 24-bit BMP this takes 128 * 3 * 160 = 61440 bytes of pixels plus 54 of
        // headers, 61494 in all; the progress maximum of 61 expected further down comes from that.
        QImage wallpaper(128, 160, QImage::Format_RGB888);
        wallpaper.fill(QColor(10, 120, 200));
        ASSERT_TRUE(wallpaper.save(dir.path() + "/temp.bmp", "BMP"));
        // The capital P matters: the name offered and sent is lower-cased to photo.jpg, while the
        // local path must keep its case.
        source = dir.path() + "/Photo.jpg";
        ASSERT_TRUE(wallpaper.save(source, "JPG"));
    }
    // The program holds plain pointers to members of this fixture, so they are withdrawn before
    // those members are destroyed.
    void TearDown() override {
        progressWindow().close();
        setPictureList(nullptr);
        setNamePrompt(nullptr);
        setLinkApi(nullptr);
        setMessageBox(nullptr);
    }
    PictureSendResult send(PictureRoad road = PictureRoad::Edited, bool fileSelected = true) {
        PictureSendRequest r;
        r.road = road;
        r.sourcePath = road == PictureRoad::Gif ? gif() : source;
        r.workFolder = dir.path() + "/";
        r.fileSelected = fileSelected;
        return sendPicture(r);
    }
    // Writes the 2500 bytes only when the file does not exist yet. A case that has made the file
    // larger therefore keeps its size when send() asks for the path again.
    QString gif() {
        const QString path = dir.path() + "/anim.gif";
        QFile f(path);
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.write(QByteArray(2500, 'g'));
        return path;
    }
    // Looks for putFile alone among the link calls, so other calls made before a refusal do not
    // fail it.
    void expectNothingChanged(const std::vector<PictureListRow>& before, long long freeBefore) {
        EXPECT_EQ(list.rows, before);
        EXPECT_EQ(appState().freeSize, freeBefore);
        EXPECT_TRUE(link.callsNamed("putFile").isEmpty());
        EXPECT_FALSE(picturePut().active);
    }

    QTemporaryDir dir;
    QString source;
    testsupport::ScriptedMessageBox messages;
    testsupport::RecordingLinkApi link;
    PlainList list;
    ScriptedPrompt prompt;
};

TEST_F(PictureDownloadTest, RefusalsSayOneThingAndChangeNothing) {
    // Each arrange spoils one condition of the state SetUp leaves. Those that answer the prompt
    // expect the refusal to come after a name was given.
    struct Case {
        const char* what;
        std::function<void(PictureDownloadTest&)> arrange;
        PictureRoad road;
        QString message;
    };
    const Case cases[] = {
        {"no link", [](auto&) { appState().linkConnected = false; }, PictureRoad::Edited, "PC and handset disconnected"},
        {"nothing cut", [](auto&) { pictureEditorFlags().cropDone = false; }, PictureRoad::Edited,
         "Please intercept picture to download first."},
        {"too little room", [](auto& t) { appState().freeSize = 100; t.prompt.answers = {"w"}; }, PictureRoad::Edited,
         "Handset's storage space isn't enough!"},
        {"temp.bmp damaged",
         [](auto& t) {
             // The file still exists but has lost nearly all its pixels. The name "w" becomes
             // w.jpg after the source's format, so temp.bmp has to be read to make the JPEG, and
             // that fails.
             QFile f(t.dir.path() + "/temp.bmp");
             f.resize(200);
             t.prompt.answers = {"w"};
         },
         PictureRoad::Edited, "Can't prepare the picture to download, nothing was sent!"},
        {"chosen file gone",
         [](auto& t) {
             // The full road sends the chosen file itself, so temp.bmp being intact does not help.
             // The next SetUp writes the file anew.
             QFile::remove(t.source);
             t.prompt.answers = {"w"};
         },
         PictureRoad::Full, "Can't prepare the picture to download, nothing was sent!"},
        {"link lost during the prompt",
         [](auto& t) {
             t.prompt.answers = {"w"};
             // The link is up when sending starts and gone when the name comes back, so a check
             // made only before the prompt would let this put through.
             t.prompt.onAsk = [] { appState().linkConnected = false; };
         },
         PictureRoad::Full, "PC and handset disconnected"},
        {"GIF: link lost during the prompt",
         [](auto& t) {
             t.prompt.answers = {"w"};
             t.prompt.onAsk = [] { appState().linkConnected = false; };
         },
         PictureRoad::Gif, "PC and handset disconnected"},
        {"GIF over 1 MiB",
         [](auto& t) {
             // One byte over 1048576. Opening for writing empties the file gif() has just made,
             // and the free space is raised to 5000000 so that the refusal can't be the one for
             // too little room.
             QFile f(t.gif());
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(1048577, 'g'));
             appState().freeSize = 5000000;
             t.prompt.answers = {"big"};
         },
         PictureRoad::Gif, "File is too big, it is not allowed to dowload on handset!"},
    };
    for (const Case& c : cases) {
        SetUp();
        // SetUp leaves the prompt's hook alone; without this a case that drops the link would drop
        // it for the cases after it too.
        prompt.onAsk = nullptr;
        c.arrange(*this);
        // Taken after arrange, because some cases change the free space themselves.
        const auto before = list.rows;
        const long long freeBefore = appState().freeSize;
        EXPECT_EQ(send(c.road), PictureSendResult::Refused) << c.what;
        EXPECT_EQ(messages.texts, QStringList{c.message}) << c.what;
        expectNothingChanged(before, freeBefore);
        // The next case compares the whole list of texts with a single message, so this one's must
        // not stay in it.
        messages.texts.clear();
        link.clear();
    }
}

TEST_F(PictureDownloadTest, BadNamesAskAgainAndCancelSendsNothing) {
    // "../x" is not one component; a name making the handset path longer than 131 bytes is
    // refused; then Cancel.
    prompt.answers = {QStringLiteral("../x"), QString(120, 'n'), std::nullopt};
    const auto before = list.rows;
    EXPECT_EQ(send(), PictureSendResult::Cancelled);
    // Two refused names give two messages; the Cancel that follows adds none.
    EXPECT_EQ(messages.texts.size(), 2);
    // The name the handset cannot take is named; the one too long for its path is not.
    EXPECT_EQ(messages.texts.value(0), "These handset file names cannot be sent to the handset in a command; nothing "
                                       "was done with them:\r\n../x.jpg")
        << messages.texts.value(0).toStdString();
    // 120 letters and ".jpg" are 124 bytes, and "/app3/picture/" adds 14, which makes 138 against
    // the limit of 131.
    EXPECT_EQ(messages.texts.value(1), "The file name is invalid or too long, please enter another one!");
    EXPECT_EQ(prompt.labels.size(), 3);
    EXPECT_TRUE(prompt.labels.value(0).endsWith("\r\nphoto.jpg"));
    expectNothingChanged(before, 1000000);
}

// The typed "sun" matches no row; only after ".jpg" is added does it meet sun.jpg in row 1. The
// first answer, Cancel, leads back to the name prompt rather than ending the send, and the second,
// Ok, lets it go.
TEST_F(PictureDownloadTest, OverwriteAskedForTheFinalNameAndCancelPromptsAgain) {
    messages.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
    prompt.answers = {QStringLiteral("sun"), QStringLiteral("sun")};
    ASSERT_EQ(send(), PictureSendResult::Sent);
    EXPECT_EQ(messages.texts, (QStringList{"Whether overwrite files with the same name on handset or not?",
                                           "Whether overwrite files with the same name on handset or not?"}));
    EXPECT_EQ(prompt.labels.size(), 2);
    EXPECT_EQ(list.rows.size(), 3u);  // the row of sun.jpg took it
    EXPECT_EQ(list.rows[0].name, "sun.jpg");
    EXPECT_EQ(link.callsNamed("putFile").value(0), "putFile(/app3/picture/sun.jpg," + dir.path() + "/morv_jpeg.jpg)");
}

TEST_F(PictureDownloadTest, KeyPicksTheFileAndTheRoadsBookTheirPut) {
    // A max of 0 means the expected progress maximum is worked out from the size of the file sent,
    // since a JPEG's size depends on the encoder.
    struct Case { PictureRoad road; QString typed; QString handsetName; QString localFile; int max; };
    const Case cases[] = {
        {PictureRoad::Edited, "wp.BMP", "wp.BMP", "temp.bmp", 61},
        {PictureRoad::Edited, "wp", "wp.jpg", "morv_jpeg.jpg", 0},
        {PictureRoad::Full, "", "photo.jpg", "Photo.jpg", 0},
        {PictureRoad::Gif, "logo", "logo.gif", "anim.gif", 2},
    };
    for (const Case& c : cases) {
        SetUp();
        prompt.answers = {c.typed};
        ASSERT_EQ(send(c.road), PictureSendResult::Sent) << c.typed.toStdString();
        const QString local = dir.path() + "/" + c.localFile;
        // Read after send(), because morv_jpeg.jpg is written while sending.
        const long long size = QFileInfo(local).size();
        EXPECT_EQ(link.calls().mid(0, 2), (QStringList{"maskCall", "putFile(/app3/picture/" + c.handsetName + "," + local + ")"}));
        EXPECT_EQ(list.rows[1], (PictureListRow{c.handsetName, captions().CapUsed, QString::number(size)}));
        // The size is booked as soon as the put starts, before the link has reported anything.
        EXPECT_EQ(appState().freeSize, 1000000 - size);
        EXPECT_TRUE(appState().modalOpen);
        const ProgressBarValues bar = progressWindow().bar();
        EXPECT_EQ(bar.min, 1);
        // Whole thousands of bytes, at least 2: the BMP's 61494 bytes give 61, the GIF's 2500 give
        // 2.
        EXPECT_EQ(bar.max, c.max ? c.max : std::max<long long>(2, size > 2000 ? size / 1000 : 2));
        EXPECT_GE(bar.max, bar.min);
        EXPECT_TRUE(progressWindow().isOpen());
        // A put that ends without "W_CountOK" gives the row and the free space back.
        Text1_Change("W_Count");
        linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{0, 56});  // refused before it began
        Text1_Change("W_CMD_DWLOAD_FILE");
        EXPECT_FALSE(progressWindow().isOpen());
        // The row was there before the put, so it is emptied and not removed from the list.
        EXPECT_EQ(list.rows[1], (PictureListRow{"", "", ""}));
        EXPECT_EQ(appState().freeSize, 1000000);
        EXPECT_FALSE(appState().modalOpen);
        // The first two calls are compared by position, so the next case must start with an empty
        // record.
        link.clear();
    }
}

TEST_F(PictureDownloadTest, WholePutKeepsTheRowAndTheFreeSize) {
    // All rows used: the picture goes to a new row.
    for (auto& r : list.rows) r = {"x", captions().CapUsed, "1"};
    prompt.answers = {QStringLiteral("wp")};
    ASSERT_EQ(send(), PictureSendResult::Sent);
    // The size has to be that of the JPEG made from temp.bmp, not of the source picture.
    const long long size = QFileInfo(dir.path() + "/morv_jpeg.jpg").size();
    Text1_Change("W_Count");
    // This event is what sets a whole put apart from the failed one above; the command's own end
    // event comes in both.
    Text1_Change("W_CountOK");
    linkResultRouter().deliver(RAVHELM_CMD_DWLOAD_FILE, LinkResultBlock{1, 0});
    Text1_Change("W_CMD_DWLOAD_FILE");
    EXPECT_FALSE(progressWindow().isOpen());
    // Stops the test here if no row was added, as rows[3] would then lie outside the vector.
    ASSERT_EQ(list.rows.size(), 4u);
    EXPECT_EQ(list.rows[3].name, "wp.jpg");
    EXPECT_EQ(appState().freeSize, 1000000 - size);
    EXPECT_TRUE(link.calls().contains("disMaskCall"));
    EXPECT_FALSE(picturePut().active);
    EXPECT_EQ(appState().opPhase, 6);
}

}  // namespace
