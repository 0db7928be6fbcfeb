// End to end with the real program, the real library and the sample handset: Send on the
// pictures page opens a photo in the editor, which crops or fits it to the wallpaper size and
// sends it; a GIF goes unchanged; a damaged picture and a failed put change nothing.
#include "../files/FilePagesE2e.h"

#include "picture/editor/PictureDownload.h"
#include "picture/editor/frmZoom.h"
#include "shell/CaptionTable.h"
#include "shell/Dialog1.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPointer>
#include <QPushButton>

#include <deque>
#include <filesystem>

extern std::string g_e2eFolder;

namespace {

using corvane::frmZoom;

// The open dialog answers the file it was given.
class FixedPicturePicker : public corvane::PictureFilePicker {
public:
    FixedPicturePicker() { corvane::setPictureFilePicker(this); }
    ~FixedPicturePicker() override { corvane::setPictureFilePicker(nullptr); }
    QString pickPicture(QWidget*, const QString&, const QString&) override { return path; }
    QString path;
};

// Acts on the program's modal windows as a user would, each action once its window is the
// one on top: the editor's buttons, the name typed into the prompt and its OK.
class ModalDriver {
public:
    using Action = std::function<void(QWidget*)>;
    ModalDriver() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
        m_timer.start();
    }
    void then(const QString& window, Action action) { m_actions.push_back({window, std::move(action)}); }
    bool done() const { return m_actions.empty(); }

private:
    void step() {
        if (m_actions.empty()) return;
        QWidget* top = QApplication::activeModalWidget();
        if (!top || !top->isVisible() || top->objectName() != m_actions.front().first) return;
        Action action = std::move(m_actions.front().second);
        m_actions.pop_front();
        // Run from a timer of its own: the action may open a nested modal window, inside
        // which this timer must keep firing (a timer never fires inside its own slot).
        QPointer<QWidget> target = top;
        QTimer::singleShot(0, [target, action] {
            if (target) action(target);
        });
    }
    QTimer m_timer;
    std::deque<std::pair<QString, Action>> m_actions;
};

void typeName(ModalDriver& driver, const QString& name) {
    driver.then("Dialog1", [name](QWidget* w) {
        auto* prompt = static_cast<corvane::Dialog1*>(w);
        prompt->Text1->setText(name);
        prompt->OKButton->click();
    });
}

void pressEditorButton(ModalDriver& driver, int index) {
    driver.then("frmZoom", [index](QWidget* w) { static_cast<frmZoom*>(w)->Picture5_Click(index); });
}

// A photo-like picture whose quarters are red, green, blue and yellow under a soft gradient.
QString writeQuartersPhoto(const QString& path, const char* format) {
    QImage image(1024, 768, QImage::Format_RGB888);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool right = x >= 512, bottom = y >= 384;
            const int shade = (x + y) % 40;
            const QRgb c = !right && !bottom ? qRgb(220 - shade, shade, shade)
                           : right && !bottom ? qRgb(shade, 220 - shade, shade)
                           : !right           ? qRgb(shade, shade, 220 - shade)
                                              : qRgb(220 - shade, 220 - shade, shade);
            image.setPixel(x, y, c);
        }
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// The handset's copy decoded by libjpeg's djpeg (strict); a null image when it refuses it.
QImage djpeg(const std::string& path) {
    QProcess p;
    p.start("djpeg", {"-strict", "-pnm", QString::fromStdString(path)});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    QImage decoded;
    decoded.loadFromData(p.readAllStandardOutput(), "PPM");
    return decoded;
}

bool isBaselineJpeg(const QByteArray& bytes) {
    // SOF0 and no other frame kind.
    return bytes.startsWith("\xFF\xD8") && bytes.contains(QByteArray("\xFF\xC0", 2)) &&
           !bytes.contains(QByteArray("\xFF\xC2", 2)) && !bytes.contains(QByteArray("\xFF\xC1", 2));
}

QByteArray bytesOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int putCount(const testsupport::HandsetProcess& handset) {
    return static_cast<int>(e2e::countCommands(handset, "AT*STARTDL"));
}

struct Fixture {
    Fixture() : handset(e2e::sampleHandset()), program(g_e2eFolder, handset) {}
    bool ready() {
        return program.started && filese2e::connect(program) && filese2e::openPage(program, 1, 41);
    }
    // Presses Send and waits for the put it starts to end; answers the messages shown.
    // "W_CountOK" comes before the library closes the transfer, and the handset stores the file
    // only at that close: the put's request is over with its "W_CMD_DWLOAD_FILE".
    QStringList sendAndWait() {
        const qsizetype putsBefore = program.texts.count(QStringLiteral("W_CMD_DWLOAD_FILE"));
        corvane::shell().PictureButtons_Click(9);
        EXPECT_TRUE(e2e::waitUntil(
            [&] {
                return program.texts.count(QStringLiteral("W_CMD_DWLOAD_FILE")) > putsBefore &&
                       !corvane::picturePut().active && !program.progressShown();
            },
            e2e::kEventMs))
            << program.trace();
        e2e::waitUntil([&] { return !program.messages.texts.isEmpty(); }, e2e::kEventMs);
        QStringList shown = program.messages.texts;
        program.messages.texts.clear();
        return shown;
    }
    QString rowStatus(const QString& name) {
        QTreeWidget* list = filese2e::list1(program);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name)
                return list->topLevelItem(i)->text(1) + "|" + list->topLevelItem(i)->text(2);
        return "<no row>";
    }
    std::string handsetFile(const std::string& name) const { return handset.rootPath() + "/app3/picture/" + name; }

    testsupport::HandsetProcess handset;
    e2e::Program program;
    FixedPicturePicker picker;
    QString folder = QString::fromStdString(g_e2eFolder);
};

TEST(E2ePictureSend, CropFitGifDamagedAndFailedPut) {
    Fixture f;
    ASSERT_TRUE(f.ready()) << f.program.trace();
    const QString used = corvane::captions().CapUsed;

    // 1. A 1024 x 768 photo, zoomed out, the frame moved, cropped and sent under the name
    //    "wall": a baseline JPEG of the edition's wallpaper (128 x 160) that djpeg decodes.
    {
        f.picker.path = writeQuartersPhoto(f.folder + "/Photo.JPEG", "JPG");
        const long long freeBefore = f.program.state().freeSize;
        ModalDriver driver;
        driver.then("frmZoom", [](QWidget* w) {
            auto* editor = static_cast<frmZoom*>(w);
            editor->Picture5_Click(2);  // zoom out
            editor->Picture1_MouseDown(QPoint(20, 30));
            editor->Picture1_MouseUp();
            editor->Picture5_Click(3);  // crop
            editor->Picture5_Click(4);  // download
        });
        typeName(driver, "wall");
        const QStringList shown = f.sendAndWait();
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(shown, QStringList{"Download file completed."}) << f.program.trace();
        const QByteArray sent = bytesOf(f.handsetFile("wall.jpg"));
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(isBaselineJpeg(sent));
        const QImage decoded = djpeg(f.handsetFile("wall.jpg"));
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), QSize(128, 160));
        // The frame at (20, 30) of the picture at 0.9 covers only its red quarter (0..460 x 0..345).
        const QColor c = decoded.pixelColor(64, 80);
        EXPECT_GT(c.red(), 150);
        EXPECT_LT(c.green(), 80);
        EXPECT_EQ(f.rowStatus("wall.jpg"), used + "|" + QString::number(sent.size()));
        EXPECT_EQ(f.program.state().freeSize, freeBefore - sent.size());
        EXPECT_FALSE(f.program.state().modalOpen) << f.program.trace();
        EXPECT_FALSE(corvane::pictureEditor().isVisible());
    }

    // 2. The same picture as a PNG, fitted in edition 1: the whole picture at 176 x 220, its
    //    four quarters in their places, under its own name with ".jpg" in place of ".png".
    {
        f.program.state().editionCode = 1;
        f.picker.path = writeQuartersPhoto(f.folder + "/quarters.png", "PNG");
        ModalDriver driver;
        pressEditorButton(driver, 5);
        pressEditorButton(driver, 4);
        typeName(driver, "");
        EXPECT_EQ(f.sendAndWait(), QStringList{"Download file completed."}) << f.program.trace();
        EXPECT_FALSE(std::filesystem::exists(f.handsetFile("quarters.png.jpg")));
        const QImage decoded = djpeg(f.handsetFile("quarters.jpg"));
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), QSize(176, 220));
        auto near = [](QColor c, int r, int g, int b) {
            return std::abs(c.red() - r) < 60 && std::abs(c.green() - g) < 60 && std::abs(c.blue() - b) < 60;
        };
        EXPECT_TRUE(near(decoded.pixelColor(44, 55), 200, 20, 20));
        EXPECT_TRUE(near(decoded.pixelColor(132, 55), 20, 200, 20));
        EXPECT_TRUE(near(decoded.pixelColor(44, 165), 20, 20, 200));
        EXPECT_TRUE(near(decoded.pixelColor(132, 165), 200, 200, 20));
        EXPECT_TRUE(near(decoded.pixelColor(2, 2), 200, 20, 20));
        EXPECT_TRUE(near(decoded.pixelColor(173, 217), 200, 200, 20));
        f.program.state().editionCode = 2;
    }

    // 3. A GIF goes unchanged, without the editor, under the typed name with ".gif".
    {
        const QString gif = f.folder + "/Anim.gif";
        QFile::remove(gif);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(testsupport::sampleHandsetDir() + "/app3/picture/hill.gif"), gif));
        f.picker.path = gif;
        ModalDriver driver;
        typeName(driver, "logo");
        EXPECT_EQ(f.sendAndWait(), QStringList{"Download file completed."}) << f.program.trace();
        EXPECT_EQ(bytesOf(f.handsetFile("logo.gif")), bytesOf(gif.toStdString()));
        EXPECT_FALSE(corvane::pictureEditor().isVisible());
    }

    // 4. A damaged picture (a JPEG cut short) is refused with a message: no editor, no put.
    {
        const QByteArray whole = bytesOf((f.folder + "/Photo.JPEG").toStdString());
        const QString cut = f.folder + "/cut.jpg";
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(whole.size() / 2));
        file.close();
        f.picker.path = cut;
        const int puts = putCount(f.handset);
        const long long freeBefore = f.program.state().freeSize;
        const QStringList namesBefore = filese2e::fileNames(f.program);
        corvane::shell().PictureButtons_Click(9);
        EXPECT_EQ(f.program.messages.texts, QStringList{"Can't read the picture file, it may be damaged!"});
        f.program.messages.texts.clear();
        EXPECT_FALSE(corvane::pictureEditor().isVisible());
        EXPECT_EQ(putCount(f.handset), puts);
        EXPECT_EQ(f.program.state().freeSize, freeBefore);
        EXPECT_EQ(filese2e::fileNames(f.program), namesBefore);
    }

    // 5. "Full picture download" ticked: a JPEG goes byte for byte, without a crop, under the
    //    typed name with its own extension; a PNG (typed into the open dialog, which offers
    //    BMP, JPEG and GIF) goes as a JPEG of the whole picture under its name with ".jpg",
    //    never as "small.png.png".
    {
        struct Case {
            const char* what;
            QString file;
            const char* format;
            QString typed;
            std::string handsetName;
            bool sameBytes;
        };
        const Case cases[] = {
            {"a JPEG", f.folder + "/whole.jpeg", "JPG", "whole", "whole.jpg", true},
            {"a PNG, no name typed", f.folder + "/small.png", "PNG", "", "small.jpg", false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(QImage(f.folder + "/quarters.png").scaled(160, 120).save(c.file, c.format));
            f.picker.path = c.file;
            QFile::remove(f.folder + "/temp.bmp");  // the full road never reads it
            ModalDriver driver;
            driver.then("frmZoom", [](QWidget* w) {
                auto* editor = static_cast<frmZoom*>(w);
                editor->Check1->click();
                editor->Picture5_Click(4);
            });
            typeName(driver, c.typed);
            EXPECT_EQ(f.sendAndWait(), QStringList{"Download file completed."}) << f.program.trace();
            const QByteArray sent = bytesOf(f.handsetFile(c.handsetName));
            if (c.sameBytes) {
                EXPECT_EQ(sent, bytesOf(c.file.toStdString()));
            } else {
                EXPECT_EQ(djpeg(f.handsetFile(c.handsetName)).size(), QSize(160, 120));
                EXPECT_FALSE(std::filesystem::exists(f.handsetFile("small.png.png")));
                EXPECT_FALSE(std::filesystem::exists(f.handsetFile("small.png")));
            }
            EXPECT_EQ(f.rowStatus(QString::fromStdString(c.handsetName)), used + "|" + QString::number(sent.size()));
            corvane::pictureEditor().Check1->click();  // back to the edited picture
        }
    }

    // 6. A put the handset refuses: the row and the free space come back, and it is said.
    {
        f.picker.path = f.folder + "/Photo.JPEG";
        // The handset refuses to open the file (no room): nothing of it was written.
        ASSERT_TRUE(f.handset.failNext("AT*STARTDL", 1, "+CME ERROR: 5"));
        const long long freeBefore = f.program.state().freeSize;
        const QStringList namesBefore = filese2e::fileNames(f.program);
        ModalDriver driver;
        pressEditorButton(driver, 3);
        pressEditorButton(driver, 4);
        typeName(driver, "lost");
        EXPECT_EQ(f.sendAndWait(), QStringList{"Picture download failed, the handset's pictures are unchanged!"})
            << f.program.trace();
        EXPECT_EQ(f.program.state().freeSize, freeBefore);
        EXPECT_EQ(filese2e::fileNames(f.program), namesBefore);
        EXPECT_FALSE(std::filesystem::exists(f.handsetFile("lost.jpg")));
        EXPECT_FALSE(f.program.state().modalOpen);
        EXPECT_TRUE(f.handset.control("clear-faults"));
    }

    // 7. On a handset that writes a put as it arrives, the handset takes the first chunk and then
    //    refuses the rest: the message names the file as possibly incomplete, and the handset
    //    does hold a part of it.
    {
        f.picker.path = f.folder + "/Photo.JPEG";
        ASSERT_TRUE(f.handset.control("variant partial-puts on"));
        ASSERT_TRUE(f.handset.failAfter("AT*PUT", 1, 50, "+CME ERROR: 3"));
        ModalDriver driver;
        pressEditorButton(driver, 3);
        pressEditorButton(driver, 4);
        typeName(driver, "half");
        EXPECT_EQ(f.sendAndWait(),
                  QStringList{"The transfer did not finish, the file half.jpg on the handset may be incomplete."})
            << f.program.trace();
        EXPECT_EQ(bytesOf(f.handsetFile("half.jpg")).size(), 108);
        EXPECT_TRUE(filese2e::fileNames(f.program).contains("half.jpg"));
        EXPECT_FALSE(f.program.state().modalOpen);
        EXPECT_TRUE(f.handset.control("clear-faults"));
    }
}

}  // namespace

CORVANE_E2E_MAIN()
