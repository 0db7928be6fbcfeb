/*
 * Prepares a test process so that tests can run one after another without a display and apart from
 * the user's own data. The reset replaces the state shared through the corvane namespace, and the
 * scripted message box installs itself for its lifetime. Since the reset also removes an installed
 * message box, a scripted one has to be created after it.
 */
#include "ShellTestSupport.h"

#include "Program.h"
#include "connection/RunningOperations.h"
#include "files/FilePagesState.h"
#include "phonebook/FrmEditModel.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"
#include "shell/ShellCommands.h"
#include "sms/DeliveredSms.h"
#include "sms/SmsPage.h"
#include "sms/SmsSend.h"
#include "shell/ShellCore.h"
#include "shell/ShellDialogs.h"
#include "shell/SharedRoutines.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace testsupport {

void ensureQtApp() {
    if (QApplication::instance()) return;
    // Set before the application is constructed, because its constructor picks the platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication takes argc by reference and keeps using argv, so both must outlive this
    // function.
    static int argc = 1;
    static char name[] = "corvane-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void ensurePrivateDataHome() {
    if (!qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) return;
    static QTemporaryDir folder;  // removed when the test process ends
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
}

void resetProgramState() {
    // Comes first, so that whatever below looks up the data folder gets the private one.
    ensurePrivateDataHome();
    corvane::appState() = corvane::AppState{};
    corvane::captions() = corvane::CaptionTable{};
    corvane::shell().resetForTest();
    corvane::composeProgram();  // the program's own commands and steps
    corvane::setMessageBox(nullptr);
    corvane::setFolderPicker(nullptr);
    corvane::resetToolIdsForTest();
    corvane::phonebook() = corvane::PhonebookState{};
    corvane::phonebookHooks() = corvane::PhonebookHooks{};
    corvane::smsPage() = corvane::SmsPageState{};
    corvane::smsSend() = corvane::SmsSend{};
    corvane::resetDeliveredSms();  // read from its file again, as after a restart
    corvane::resetRecordEditors();
    corvane::runningOperations().reset();
    corvane::resetFilePagesState();
    corvane::linkResultRouter().reset();  // no request of an earlier run waits
}

ScriptedMessageBox::ScriptedMessageBox() { corvane::setMessageBox(this); }

// Leaves no box installed rather than the previous one, so these objects do not nest.
ScriptedMessageBox::~ScriptedMessageBox() { corvane::setMessageBox(nullptr); }

corvane::MessageAnswer ScriptedMessageBox::show(const QString& title, const QString& text,
                                                corvane::MessageButtons shownButtons) {
    titles << title;
    texts << text;
    buttons.push_back(shownButtons);
    // The question is recorded before an answer is chosen, so index i is the same call in all
    // three lists.
    if (answers.empty()) return corvane::MessageAnswer::Ok;
    const corvane::MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace testsupport
