// ShellTestSupport.h - what the program's tests share: a Qt application for widget tests, a
// clean shell state per test, a scripted message box and a private temporary folder.
#pragma once

#include "shell/MessageBox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <vector>

namespace testsupport {

// Creates the QApplication once per test program (offscreen platform unless set).
void ensureQtApp();

// Puts the program-wide state, the shell, the command table, the message box and the folder
// picker back to their state at start.
void resetProgramState();

// What the program keeps for the user (XDG_DATA_HOME) goes to a private folder of the test
// process when the test's environment names none, never to the real one.
void ensurePrivateDataHome();

// A message box that records what it was asked and answers from a script (OK when empty).
class ScriptedMessageBox : public corvane::MessageBox {
public:
    ScriptedMessageBox();
    ~ScriptedMessageBox() override;
    corvane::MessageAnswer show(const QString& title, const QString& text, corvane::MessageButtons buttons) override;

    QStringList texts;
    QStringList titles;
    std::vector<corvane::MessageButtons> buttons;
    std::deque<corvane::MessageAnswer> answers;
};

}  // namespace testsupport
