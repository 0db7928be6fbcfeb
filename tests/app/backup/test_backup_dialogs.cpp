// The content dialog and the progress window as widgets (offscreen).
#include "ShellTestSupport.h"
#include "backup/DialogBakup.h"
#include "backup/FormBakupProcess.h"
#include "shell/AppState.h"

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
        dialog = std::make_unique<DialogBakup>();
        dialog->setFilePicker([this](QWidget*, bool save, const QString&) {
            pickerCalls << (save ? "save" : "open");
            if (picks.empty()) return QString();
            const QString p = picks.front();
            picks.pop_front();
            return p;
        });
        existing = dir.filePath("old.bak");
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
    messages.texts.clear();
    dialog->OKButton_Click();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(dialog->choice().path, dir.filePath("new.bak"));
}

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
    EXPECT_TRUE(dialog->CheckWallPaper->isHidden());
    picks = {existing};
    dialog->BtnSelectDir_Click();
    EXPECT_EQ(pickerCalls, QStringList{"open"});
    EXPECT_EQ(dialog->TextBakFileDir->text(), existing);
    EXPECT_TRUE(messages.texts.isEmpty());
    dialog->BtnSelectDir_Click();  // the file dialog cancelled
    EXPECT_EQ(dialog->TextBakFileDir->text(), "");
    dialog->TextBakFileDir->setText(existing);
    dialog->CancelButton_Click();
    EXPECT_EQ(dialog->choice().path, "");
}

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

}  // namespace
