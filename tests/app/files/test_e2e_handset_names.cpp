// End to end: handset file names that may not go into a command, through the real main window
// against the simulated handset. A picture listed under such a name is named and left when it
// is fetched or deleted; a ringtone whose PC name is such a name goes to the name prompt. Only
// the intended commands reach the handset, and no file outside its folder changes.
#include "FilePagesE2e.h"

#include "QtPrinters.h"

#include <QTemporaryDir>

#include <filesystem>
#include <map>

extern std::string g_e2eFolder;

namespace {

namespace fs = std::filesystem;

const QString kNotSendable =
    "These handset file names cannot be sent to the handset in a command; nothing was done with them:\r\n";

// Every file of the handset's tree with its bytes.
std::map<std::string, QByteArray> handsetTree(const std::string& root) {
    std::map<std::string, QByteArray> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[entry.path().string()] = filese2e::bytesOf(entry.path().string());
    }
    return files;
}

// The commands the handset received that name a file or a folder.
std::vector<std::string> fileCommands(const testsupport::HandsetProcess& handset) {
    std::vector<std::string> found;
    for (const std::string& c : handset.receivedCommands()) {
        for (const char* word : {"AT*STARTUL=", "AT*STARTDL=", "AT*REMOVE=", "AT*FILEINFO="}) {
            if (c.rfind(word, 0) == 0) found.push_back(c);
        }
    }
    return found;
}

struct Picture {
    const char* onHandset;  // the file's name in the handset's folder (UTF-8)
    QString onPage;         // as the page lists it
    bool sendable;
};

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> table = {
        {"a,b.gif", "a,b.gif", true},
        {"x\\y.gif", "x\\y.gif", false},
        {"ring;+CFUN=0.gif", "ring;+CFUN=0.gif", false},
        {"q\"t.gif", "q\"t.gif", false},
        {"st*r.gif", "st*r.gif", false},
        {"Se\xC3\xB1or.gif", QStringLiteral("Señor.gif"), false},  // a character outside GBK
    };
    return table;
}

class E2eHandsetNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        const std::string root = m_root.path().toStdString();
        fs::create_directories(root + "/app3/picture");
        fs::create_directories(root + "/app/sms");
        for (const Picture& p : pictures()) {
            std::ofstream(root + "/app3/picture/" + p.onHandset, std::ios::binary) << "picture " << p.onHandset;
        }
        std::ofstream(root + "/app/sms/smstab", std::ios::binary) << "the message store";
        testsupport::HandsetOptions options;
        options.root = root;
        handset = std::make_unique<testsupport::HandsetProcess>(options);
        program = std::make_unique<e2e::Program>(g_e2eFolder, *handset);
        ASSERT_TRUE(program->started);
        ASSERT_TRUE(filese2e::connect(*program)) << program->trace();
        m_connectCommands = fileCommands(*handset).size();
    }
    void TearDown() override {
        program.reset();
        handset.reset();
    }

    std::string picturePath(const Picture& p) const { return handset->rootPath() + "/app3/picture/" + p.onHandset; }
    // The file commands since the connect (whose game index check fetches its own files).
    std::vector<std::string> commandsSinceConnect() const {
        const std::vector<std::string> all = fileCommands(*handset);
        return {all.begin() + std::min(m_connectCommands, all.size()), all.end()};
    }

    QTemporaryDir m_root;
    std::unique_ptr<testsupport::HandsetProcess> handset;
    std::unique_ptr<e2e::Program> program;
    size_t m_connectCommands = 0;
};

TEST_F(E2eHandsetNames, PicturesWhoseNamesMayNotBeSentAreNamedAndLeft) {
    e2e::Program& p = *program;
    ASSERT_TRUE(filese2e::openPage(p, 1, 41)) << p.trace();
    const QString target = QString::fromStdString(g_e2eFolder) + "/fetched";
    QDir().mkpath(target);
    filese2e::FixedFolderPicker picker(target);
    const auto before = handsetTree(handset->rootPath());

    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.onHandset);
        ASSERT_TRUE(filese2e::selectRow(p, picture.onPage));
        p.messages.texts.clear();
        corvane::shell().PictureButtons_Click(7);
        if (picture.sendable) {
            ASSERT_TRUE(e2e::waitUntil([&] { return !p.progressShown() && !p.messages.texts.isEmpty(); }, e2e::kEventMs))
                << p.trace();
            EXPECT_EQ(p.messages.texts, QStringList{"Upload file completed."});
            EXPECT_EQ(filese2e::bytesOf((target + "/" + picture.onPage).toStdString()),
                      filese2e::bytesOf(picturePath(picture)));
        } else {
            EXPECT_EQ(p.messages.texts, QStringList{kNotSendable + picture.onPage});
            EXPECT_FALSE(p.progressShown());
        }
    }
    EXPECT_EQ(commandsSinceConnect(), std::vector<std::string>{"AT*STARTUL=/app3/picture/a,b.gif"});
    EXPECT_EQ(handsetTree(handset->rootPath()), before);

    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.onHandset);
        ASSERT_TRUE(filese2e::selectRow(p, picture.onPage));
        p.messages.texts.clear();
        corvane::shell().PictureButtons_Click(1);
        if (picture.sendable) {
            EXPECT_EQ(p.messages.texts, QStringList{"Whether conduct delete operation or not?"});
            EXPECT_TRUE(e2e::waitUntil([&] { return !fs::exists(picturePath(picture)); }, e2e::kEventMs));
            EXPECT_FALSE(filese2e::fileNames(p).contains(picture.onPage));
        } else {
            EXPECT_EQ(p.messages.texts, QStringList{kNotSendable + picture.onPage});
            EXPECT_TRUE(filese2e::fileNames(p).contains(picture.onPage));
            EXPECT_TRUE(fs::exists(picturePath(picture)));
        }
    }
    EXPECT_EQ(commandsSinceConnect(), (std::vector<std::string>{"AT*STARTUL=/app3/picture/a,b.gif",
                                                                 "AT*REMOVE=/app3/picture/a,b.gif"}));
    auto expected = before;
    expected.erase(picturePath(pictures()[0]));
    EXPECT_EQ(handsetTree(handset->rootPath()), expected);
}

// A ringtone chosen on the PC under a name the handset may not be sent goes to the name prompt,
// with the message for such a name; the name typed there is the one sent.
TEST_F(E2eHandsetNames, RingtoneNamesThatMayNotBeSentGoToThePrompt) {
    e2e::Program& p = *program;
    p.state().freeSize = 1 << 20;
    ASSERT_TRUE(filese2e::openPage(p, 2, 82)) << p.trace();
    struct Typed : corvane::NamePrompt {
        Typed() { corvane::setNamePrompt(this); }
        ~Typed() override { corvane::setNamePrompt(nullptr); }
        std::optional<QString> askName(const QString&) override { return typed; }
        QString typed;
    } prompt;
    struct OpenOne : corvane::OpenFileDialog {
        OpenOne() { corvane::setOpenFileDialog(this); }
        ~OpenOne() override { corvane::setOpenFileDialog(nullptr); }
        QString askOpenName(const QString&, const QString&) override { return path; }
        QString path;
    } dialog;
    const auto before = handsetTree(handset->rootPath());
    const QString pcNames[] = {"ring;+CFUN=0.mid", "a\"b.mid", QStringLiteral("Señor.mid"), "st*r.mid"};
    std::vector<std::string> expectedCommands;
    int i = 0;
    for (const QString& pcName : pcNames) {
        SCOPED_TRACE(pcName.toStdString());
        const QByteArray song = filese2e::filler(300 + i, char('a' + i));
        dialog.path = filese2e::writePcFile(pcName, song);
        prompt.typed = "bells" + QString::number(++i) + ".mid";
        p.messages.texts.clear();
        corvane::shell().PictureButtons_Click(9);
        ASSERT_TRUE(e2e::waitUntil([&] { return p.messages.texts.size() == 2 && !p.progressShown(); }, e2e::kEventMs))
            << p.trace();
        EXPECT_EQ(p.messages.texts, (QStringList{kNotSendable + pcName.toLower(), "Download file completed."}));
        const std::string sent = "/app3/melody/bells" + std::to_string(i) + ".mid";
        EXPECT_EQ(filese2e::bytesOf(handset->rootPath() + sent), song);
        expectedCommands.push_back("AT*STARTDL=" + sent + "," + std::to_string(song.size()));
    }
    // A name with a comma is a name the handset takes, as pictures and fetches do.
    const QByteArray chime = filese2e::filler(310, 'c');
    dialog.path = filese2e::writePcFile("chime.mid", chime);
    prompt.typed = "c,d";
    p.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    ASSERT_TRUE(e2e::waitUntil([&] { return !p.messages.texts.isEmpty() && !p.progressShown(); }, e2e::kEventMs))
        << p.trace();
    EXPECT_EQ(p.messages.texts, QStringList{"Download file completed."});
    EXPECT_EQ(filese2e::bytesOf(handset->rootPath() + "/app3/melody/c,d.mid"), chime);
    EXPECT_TRUE(filese2e::fileNames(p).contains("c,d.mid"));
    expectedCommands.push_back("AT*STARTDL=/app3/melody/c,d.mid,310");
    EXPECT_EQ(commandsSinceConnect(), expectedCommands);
    EXPECT_EQ(handsetTree(handset->rootPath()).size(), before.size() + 5);
}

// A Java package whose file name the handset cannot take is named with the same message, and
// nothing is asked of the handset; its descriptor beside it is not reported missing.
TEST_F(E2eHandsetNames, GamePackageNameThatMayNotBeSentIsNamed) {
    e2e::Program& p = *program;
    p.state().freeSize = 1 << 20;
    corvane::shell().navPictureClick(6);
    ASSERT_TRUE(e2e::waitUntil([&] { return !corvane::javaIndexCheckRunning() && p.state().curPage == corvane::PageJava; },
                               e2e::kEventMs))
        << p.trace();
    const std::vector<std::string> afterOpening = commandsSinceConnect();
    filese2e::ScriptedSendDialogs dialogs;
    filese2e::writePcFile("bad;name.jad", "MIDlet-Name: Bad\r\nMIDlet-1: Bad, , com.example.Bad\r\n");
    dialogs.paths = {filese2e::writePcFile("bad;name.jar", filese2e::filler(500, 'b'))};
    p.messages.texts.clear();
    corvane::shell().PictureButtons_Click(9);
    EXPECT_EQ(p.messages.texts, QStringList{kNotSendable + "bad;name.jar"});
    EXPECT_FALSE(p.progressShown());
    EXPECT_EQ(commandsSinceConnect(), afterOpening);
    EXPECT_FALSE(fs::exists(handset->rootPath() + "/app3/java_dl/bad;name.jar"));
}

}  // namespace

CORVANE_E2E_MAIN()
