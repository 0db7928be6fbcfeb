// The content dialog and the progress window as widgets (offscreen).
#include "ShellTestSupport.h"
#include "WindowSystemEvents.h"
#include "backup/DialogBakup.h"
#include "backup/FormBakupProcess.h"
#include "connection/RunningOperations.h"
#include "shell/AppState.h"
#include "shell/MessageBox.h"
#include "shell/ModalToProgram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QKeyEvent>
#include <QTimer>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

class DialogBakupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ensureQtApp();
        appState().uiLanguage = 1;
        // Built here rather than as a plain member, because a QWidget may not be constructed
        // before the QApplication exists.
        dialog = std::make_unique<DialogBakup>();
        // Stands in for the system's file dialog: each call records its mode and hands out the
        // next path in picks. An empty queue answers with an empty path, as a cancelled dialog
        // does.
        dialog->setFilePicker([this](QWidget*, bool save, const QString&) {
            pickerCalls << (save ? "save" : "open");
            if (picks.empty()) return QString();
            const QString p = picks.front();
            picks.pop_front();
            return p;
        });
        existing = dir.filePath("old.bak");
        // An empty file is enough, since the tests ask only whether the name is taken. The QFile
        // closes when SetUp returns.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool accepted() const { return dialog->result() == QDialog::Accepted; }

    testsupport::ScriptedMessageBox messages;
    std::unique_ptr<DialogBakup> dialog;
    std::deque<QString> picks;
    QStringList pickerCalls;
    QTemporaryDir dir;
    QString existing;
};

// The three refusals in turn: no kind for a backup, no kind for a restore, then a kind but no
// path. The texts are not cleared between clicks, so the second list begins with the message from
// the first.
TEST_F(DialogBakupTest, OkNeedsAKindAndAPath) {
    dialog->Form_Initialize(true, false);
    dialog->OKButton_Click();
    EXPECT_EQ(messages.texts, QStringList{"Please select content to backup!"});
    dialog->Form_Initialize(false, false);
    dialog->OKButton_Click();
    dialog->CheckSMS->setChecked(true);
    dialog->OKButton_Click();
    EXPECT_EQ(messages.texts, QStringList({"Please select content to backup!", "Please select content to restore!",
                                           "Please select save path for backup file!"}));
    EXPECT_FALSE(accepted());
    EXPECT_EQ(dialog->windowTitle(), "Info restore");
}

// The suffix is added before the file is looked for: "old" itself does not exist, but "old.bak"
// does, so the question comes up. Cancel leaves the dialog unaccepted and the next click asks
// afresh; Ok then accepts it with the completed path.
TEST_F(DialogBakupTest, TypedBackupNameGetsBakAndAnExistingFileIsAskedAbout) {
    dialog->Form_Initialize(true, false);
    dialog->CheckPhoneBook->setChecked(true);
    dialog->TextBakFileDir->setText(dir.filePath("old"));
    messages.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
    dialog->OKButton_Click();
    EXPECT_EQ(messages.texts, QStringList{"This file already exists, do you overwrite the existing file?"});
    EXPECT_FALSE(accepted());
    dialog->OKButton_Click();
    EXPECT_TRUE(accepted());
    EXPECT_EQ(dialog->choice().path, existing);
    EXPECT_TRUE(dialog->choice().kinds.phonebook);

    dialog->Form_Initialize(true, false);
    dialog->CheckSMS->setChecked(true);
    dialog->TextBakFileDir->setText(dir.filePath("new"));
    // Drops the questions of the first half, so that an empty list proves the free name "new.bak"
    // raised none.
    messages.texts.clear();
    dialog->OKButton_Click();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(dialog->choice().path, dir.filePath("new.bak"));
}

// One click on the select button runs the picker twice: the first pick is answered with Cancel,
// which reopens the picker, and the second with Ok, which puts the path in the text field.
TEST_F(DialogBakupTest, PickingAnExistingFileAsksOnceAndCancelPicksAgain) {
    dialog->Form_Initialize(true, false);
    dialog->CheckSMS->setChecked(true);
    picks = {existing, existing};
    messages.answers = {MessageAnswer::Cancel, MessageAnswer::Ok};
    dialog->BtnSelectDir_Click();
    EXPECT_EQ(pickerCalls, QStringList({"save", "save"}));
    EXPECT_EQ(dialog->TextBakFileDir->text(), existing);
    dialog->OKButton_Click();  // already confirmed: no second question
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(accepted());
}

TEST_F(DialogBakupTest, RestoreOpensWithoutQuestionsAndCancelEmptiesThePath) {
    dialog->Form_Initialize(false, true);
    // The second argument of Form_Initialize hides this box. isVisible would prove nothing here,
    // being false for every child of a dialog that was never shown.
    EXPECT_TRUE(dialog->CheckWallPaper->isHidden());
    picks = {existing};
    dialog->BtnSelectDir_Click();
    EXPECT_EQ(pickerCalls, QStringList{"open"});
    EXPECT_EQ(dialog->TextBakFileDir->text(), existing);
    EXPECT_TRUE(messages.texts.isEmpty());
    // By now picks is empty, so the picker returns an empty path, and that replaces the path
    // chosen before instead of leaving it.
    dialog->BtnSelectDir_Click();  // the file dialog cancelled
    EXPECT_EQ(dialog->TextBakFileDir->text(), "");
    // Fills the field again so that the empty path in choice() can be put down to the Cancel
    // button.
    dialog->TextBakFileDir->setText(existing);
    dialog->CancelButton_Click();
    EXPECT_EQ(dialog->choice().path, "");
}

// The width is read after Command1_Click, which takes the label too. Lowering the middle value
// from 2 to 0 leaves 2295 twips standing; after ClearProgBar the same values draw 100.
TEST(FormBakupProcessTest, BarGrowsWithinAFileAndClears) {
    testsupport::ensureQtApp();
    FormBakupProcess form;
    form.setBar(0, 2, 1);
    form.Command1_Click("Restoring:  a.jpg");
    EXPECT_EQ(form.labelText(), "Restoring:  a.jpg");
    EXPECT_EQ(form.drawnWidthTwips(), 2295);
    form.setBar(0, 0, 1);
    form.Command1_Click("x");
    EXPECT_EQ(form.drawnWidthTwips(), 2295);  // never shrinks within a file
    form.ClearProgBar();
    form.Command1_Click("x");
    EXPECT_EQ(form.drawnWidthTwips(), 100);
}

// The restore's window cannot be closed, but closing it from the window system (a window
// manager's close, Alt+F4 without one) asks the quit question, as closing the main window does;
// No keeps the window and the restore.
TEST(FormBakupProcessTest, ClosingItFromTheWindowSystemAsksToQuit) {
    testsupport::ensureQtApp();
    testsupport::resetProgramState();
    testsupport::ScriptedMessageBox messages;
    appState().uiLanguage = 1;
    // The question's wording depends on what is running, so a restore has to be registered before
    // the window is closed.
    runningOperations().begin(OperationKind::Restore, nullptr, OperationOptions{.closesProgress = false});
    FormBakupProcess form;
    showModalToProgram(&form);
    const std::function<void()> ways[] = {
        [&] { testsupport::windowSystemClose(&form); },
        [&] { testsupport::windowSystemKey(&form, Qt::Key_F4, Qt::AltModifier); },
    };
    // Both ways can use the same form because each answer keeps it open. Texts and answers are set
    // anew in each pass, so each way must raise exactly one question of its own.
    for (const auto& close : ways) {
        messages.texts.clear();
        messages.answers = {MessageAnswer::Cancel};
        close();
        EXPECT_EQ(messages.texts, QStringList{"The program is restoring; if it quits now, the file on the handset may "
                                              "be left incomplete. Quit anyway?"});
        // With YesNo buttons, MessageAnswer::Cancel stands for No and Ok for Yes.
        EXPECT_EQ(messages.buttons.back(), MessageButtons::YesNo);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(runningOperations().running(OperationKind::Restore));
    }
    // The list of running operations is shared by the whole process; a restore left in it would
    // still be running for later tests.
    runningOperations().reset();
}


// The question before restoring an unsealed backup, in the program's own box: Enter takes the
// default, No; Yes must be chosen.
TEST(UnsealedQuestionBox, EnterAnswersNoAndYesMustBeClicked) {
    testsupport::ensureQtApp();
    // With no scripted box set, messageBox() shows a real QMessageBox, which the timer below can
    // find as the active modal widget.
    setMessageBox(nullptr);
    // Each language is tried with Enter and with a click on its own word for Yes, so neither the
    // default button nor the answer may depend on the translation.
    struct Case {
        int uiLanguage;
        const char* clicked;  // nullptr: Enter
        MessageAnswer answer;
    } cases[] = {
        {1, nullptr, MessageAnswer::Cancel}, {1, "Yes", MessageAnswer::Ok},
        {0, nullptr, MessageAnswer::Cancel}, {0, "是", MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        appState().uiLanguage = c.uiLanguage;
        QStringList buttons;
        // show() does not return until the box is answered, so the answer has to come from a timer
        // started beforehand that fires inside the box's own event loop.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not be up at the first tick; the timer keeps running and looks again 10
            // ms later.
            if (!box) return;
            // Stopped before answering, so that no further tick answers a second time. The button
            // texts are taken now too, while the box still exists.
            answerer.stop();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            if (!c.clicked) {
                // sendEvent delivers the key at once and does not take ownership, so the event can
                // live on the stack.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(box, &enter);
                return;
            }
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == QString::fromUtf8(c.clicked)) b->click();
            }
        });
        answerer.start(10);
        EXPECT_EQ(messageBox().show("corvane", "unsealed?", MessageButtons::YesNo), c.answer) << c.clicked;
        EXPECT_EQ(buttons.size(), 2) << buttons.join(',').toStdString();
    }
    // The last case leaves the language at 0, and appState() is shared with the other tests, which
    // compare English texts.
    appState().uiLanguage = 1;
}

}  // namespace
