// corvane: manages a feature phone from the PC over a serial line.
//
// The program is its main window: mainWindow::Form_Load is the start-up. A second copy ends
// at once without a message. The link library libRavhelm.so is found beside the program (rpath
// $ORIGIN); when it is missing the system loader stops the program before main with its own
// message naming the library, and exit status 127.
#include "Program.h"
#include "shell/MainWindow.h"
#include "shell/ProgramRun.h"

#include <QApplication>
#include <QFont>


int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    QApplication::setQuitOnLastWindowClosed(false);  // the main window is hidden behind the splash
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("WenQuanYi Micro Hei")});
    QApplication::setFont(font);

    corvane::composeProgram();
    corvane::mainWindow window;
    if (!window.Form_Load()) return window.failed() ? 1 : 0;
    return corvane::runUntilExit();
}
