// End to end with the real program, the real library and the sample handset: a listing the
// handset refuses is said and leaves the page's list unknown, so a Send asks before it may
// replace a file; a put slower than the progress window's idle close keeps its window to its
// end, and closing the program meanwhile asks first.
#include "FilePagesE2e.h"

#include "connection/RunningOperations.h"

namespace {

using filese2e::bytesOf;
using filese2e::filler;
using filese2e::writePcFile;

// The name prompt answers the default name once, then Cancel.
class OnceThenCancel : public corvane::NamePrompt {
public:
    OnceThenCancel() { corvane::setNamePrompt(this); }
    ~OnceThenCancel() override { corvane::setNamePrompt(nullptr); }
    std::optional<QString> askName(const QString&) override {
        if (asked++ > 0) return std::nullopt;
        return QString();
    }
    int asked = 0;
};

class OpenOne : public corvane::OpenFileDialog {
public:
    explicit OpenOne(QString path) : m_path(std::move(path)) { corvane::setOpenFileDialog(this); }
    ~OpenOne() override { corvane::setOpenFileDialog(nullptr); }
    QString askOpenName(const QString&, const QString&) override { return m_path; }

private:
    QString m_path;
};

const QString kOverwrite = "Whether overwrite files with the same name on handset or not?";

// The melody listing refused: said, and Send of a name the handset holds asks before it may
// overwrite; Cancel leaves the handset's file byte for byte.
TEST(E2eUnknownList, RefusedListingThenSendAsksBeforeOverwriting) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    const std::string doorbell = handset.rootPath() + "/app3/melody/doorbell.mid";
    const QByteArray before = bytesOf(doorbell);
    ASSERT_TRUE(handset.failNext("AT*LIST", 1, "ERROR"));
    program.messages.texts.clear();
    corvane::shell().navPictureClick(2);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.state().operationBusy && !program.progressShown() &&
                                            !program.messages.texts.isEmpty(); },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(program.messages.texts,
              QStringList{"The file list could not be read, the files on the handset are not known."});
    EXPECT_FALSE(filese2e::fileNames(program).contains("doorbell.mid")); // only the mp3 folder is listed

    const size_t putsBefore = e2e::countCommands(handset, "AT*STARTDL");
    OnceThenCancel prompt;
    OpenOne dialog(writePcFile("doorbell.mid", filler(700, 'd')));
    program.messages.texts.clear();
    program.messages.answers = {corvane::MessageAnswer::Cancel};
    corvane::shell().PictureButtons_Click(9);
    EXPECT_EQ(program.messages.texts, QStringList{kOverwrite});
    EXPECT_EQ(prompt.asked, 2);
    EXPECT_FALSE(corvane::runningOperations().running(corvane::OperationKind::FilePut));
    EXPECT_EQ(e2e::countCommands(handset, "AT*STARTDL"), putsBefore);
    EXPECT_EQ(bytesOf(doorbell), before);
}

// A ringtone file whose own name holds "," is a name the handset takes: the prompt's default
// name is sent as it is, with no message about the name.
TEST(E2eUnknownList, RingtoneNameWithACommaIsSentAsItIs) {
    testsupport::HandsetProcess handset(e2e::sampleHandset());
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    struct Typed : corvane::NamePrompt {
        Typed() { corvane::setNamePrompt(this); }
        ~Typed() override { corvane::setNamePrompt(nullptr); }
        std::optional<QString> askName(const QString&) override { return QString(); } // the default name
    } prompt;
    const QByteArray song = filler(500, 'c');
    OpenOne dialog(writePcFile("a,b.mid", song));
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    ASSERT_TRUE(e2e::waitUntil([&] { return !program.messages.texts.isEmpty() && !program.progressShown(); },
                               e2e::kEventMs))
        << program.trace();
    EXPECT_EQ(program.messages.texts, QStringList{"Download file completed."});
    EXPECT_EQ(bytesOf(handset.rootPath() + "/app3/melody/a,b.mid"), song);
}

// At 2,400 baud a 3 KB ringtone's put outlasts the idle close: the window stays to its end.
// The close box meanwhile asks; Cancel keeps the program and the put, which then completes.
TEST(E2eUnknownList, SlowPutKeepsItsWindowAndQuittingAsks) {
    testsupport::HandsetOptions options = e2e::sampleHandset();
    testsupport::HandsetProcess handset(options);
    e2e::Program program(g_e2eFolder, handset);
    ASSERT_TRUE(program.started);
    program.state().freeSize = -1;
    ASSERT_TRUE(filese2e::connect(program)) << program.trace();
    ASSERT_TRUE(filese2e::openPage(program, 2, 82)) << program.trace();
    ASSERT_TRUE(handset.setBaud(2400));
    filese2e::ScriptedSendDialogs dialogs;
    const QByteArray song = filler(3000, 's');
    dialogs.paths = {writePcFile("slow.wav", song)};
    program.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    ASSERT_TRUE(program.progressShown());

    bool asked = false;
    bool windowWentEarly = false;
    int windowTicks = 0;
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            const bool running = corvane::runningOperations().running(corvane::OperationKind::FilePut);
            if (running && !program.progressShown()) windowWentEarly = true;
            if (running) windowTicks = corvane::progressWindow().ticks();
            if (running && !asked && windowTicks > corvane::ProgressModel::kIdleCloseTicks) {
                asked = true;
                program.messages.answers = {corvane::MessageAnswer::Cancel};
                program.window->close();
                EXPECT_EQ(program.messages.texts.value(0),
                          "The program is sending the file to the handset; if it quits now, the file "
                          "/app3/melody/slow.wav on the handset may be left incomplete. Quit anyway?");
                EXPECT_TRUE(program.window->isVisible());
            }
            return !running;
        },
        120000))
        << program.trace();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(windowWentEarly);
    EXPECT_GT(windowTicks, corvane::ProgressModel::kIdleCloseTicks);
    ASSERT_TRUE(e2e::waitUntil([&] { return program.messages.texts.size() == 2; }, e2e::kEventMs));
    EXPECT_EQ(program.messages.texts.value(1), "Download file completed.");
    EXPECT_EQ(bytesOf(handset.rootPath() + "/app3/melody/slow.wav"), song);
}

}  // namespace

CORVANE_E2E_MAIN()
