// The two choosers no command shows: what each button leaves behind (the platform the library
// is told, the chosen folder and the cancel mark), driven through the windows' own buttons.
#include "RecordingLinkApi.h"
#include "ShellTestSupport.h"

#include "shell/AppState.h"
#include "shell/ChooserWindows.h"
#include "shell/Choosers.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Plays every row of one table against the choosers and compares what is left: the calls recorded
// by the link library, three AppState fields and the message texts. Each row starts from a reset
// program state with known seed values, then runs its action, which builds its own window or calls
// a chooser function directly. press finds a button by object name, so the names in the table must
// match those in the windows.
void press(QWidget& window, const char* button) { window.findChild<QPushButton*>(QLatin1String(button))->click(); }

TEST(Choosers, ButtonsLeaveTheirResults) {
    testsupport::ensureQtApp();
    QTemporaryDir pcFolder;
    const QString picked = pcFolder.path() + "/photos";
    QDir().mkpath(picked);
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList libraryCalls;
        QString chosenFolder;
        int folderPickCancelled;
        bool itemSelected;
        QStringList messages;
    };
    const Case cases[] = {
        {"platform chooser, first entry",
         [] { FrmChoice w; w.show(); press(w, "CommandOK"); EXPECT_FALSE(w.isVisible()); },
         {"choiceMobile(1)"}, "/before", -1, true, {}},
        {"platform chooser, second entry",
         [] { FrmChoice w; w.Combo1()->setCurrentIndex(1); press(w, "CommandOK"); },
         {"choiceMobile(2)"}, "/before", -1, true, {}},
        {"platform chooser, a text it does not offer", [] { choosePlatform("P904"); }, {}, "/before", -1, true, {}},
        {"folder chooser, OK on a folder",
         [&] { Dialog w; w.show(); w.setFolderPath(picked); press(w, "OKButton"); EXPECT_FALSE(w.isVisible()); },
         {}, picked, 0, true, {}},
        {"folder chooser, Cancel",
         [&] { Dialog w; w.setFolderPath(picked); press(w, "Cmd_cancel"); },
         {}, "/before", 1, false, {}},
        {"folder chooser, a drive that is not ready",
         [] { EXPECT_EQ(driveChanged("/media/cdrom", false), "/"); },
         {}, "/before", -1, true, {"驱动器没有准备好！"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::resetProgramState();
        testsupport::ScriptedMessageBox messages;
        // Installed after the reset and before the action, so the calls compared below are those
        // of this row alone.
        testsupport::ScopedLinkApi link;
        AppState& s = appState();
        s.chosenFolder = "/before";
        // The action writes 0 for OK and 1 for Cancel, so -1 is neither: a row that expects -1
        // shows that the mark was not touched. In the same way "/before" shows an untouched folder
        // and true an untouched itemSelected.
        s.folderPickCancelled = -1;
        s.itemSelected = true;
        // A window built by the action is destroyed before this returns, so the checks below read
        // what outlives it.
        c.act();
        EXPECT_EQ(link.api().calls(), c.libraryCalls);
        EXPECT_EQ(s.chosenFolder, c.chosenFolder);
        EXPECT_EQ(s.folderPickCancelled, c.folderPickCancelled);
        EXPECT_EQ(s.itemSelected, c.itemSelected);
        EXPECT_EQ(messages.texts, c.messages);
    }
}

}  // namespace
