// RecordE2e.h - what the record editors' end-to-end tests share: the program on the sample
// handset, connected, on the phonebook page with the phonebook read, and a user's hands on the
// editor windows (typing, choosing, pressing) while they are shown modally.
#pragma once

#include "QtPrinters.h"

#include "../connection/E2eProgram.h"
#include "HandsetProcess.h"

#include "connection/RunningOperations.h"
#include "phonebook/PhonebookState.h"
#include "shell/CaptionTable.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <ostream>


extern std::string g_e2eFolder;

namespace recorde2e {

inline std::string sampleFolder() {
    const char* dir = std::getenv("CORVANE_SOURCE_DIR");
    const std::filesystem::path source =
        dir ? std::filesystem::path(dir) : std::filesystem::path(CORVANE_TEST_DATA_DIR).parent_path().parent_path();
    return (source / "sim/sample").string();
}

inline testsupport::HandsetOptions sampleOptions() {
    testsupport::HandsetOptions options;
    options.root = sampleFolder();
    return options;
}

inline QTreeWidget* list1(e2e::Program& program) {
    return qobject_cast<QTreeWidget*>(program.window->control(QStringLiteral("ListView1")));
}

// The row of ListView1 whose name is name, -1 when none.
inline int rowOf(e2e::Program& program, const QString& name) {
    QTreeWidget* list = list1(program);
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return i;
    return -1;
}

inline QStringList rowTexts(e2e::Program& program, const QString& name) {
    const int row = rowOf(program, name);
    QStringList texts;
    if (row < 0) return texts;
    for (int c = 0; c < 6; ++c) texts << list1(program)->topLevelItem(row)->text(c);
    return texts;
}

inline bool sawCommand(const testsupport::HandsetProcess& handset, const std::string& prefix) {
    for (const std::string& c : handset.receivedCommands())
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}

// The commands from the first one that starts with prefix on.
inline std::vector<std::string> commandsFrom(const testsupport::HandsetProcess& handset, const std::string& prefix) {
    std::vector<std::string> all = handset.receivedCommands();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].rfind(prefix, 0) == 0) return {all.begin() + static_cast<long>(i), all.end()};
    return {};
}

// Connect, Contact, Read; answers whether the list shows the sample.
inline bool connectAndRead(e2e::Program& program) {
    corvane::InitCaptions();
    program.pressConnect();
    if (!e2e::waitUntil([&] { return program.state().linkConnected; }, e2e::kScanMs)) return false;
    if (!e2e::waitUntil([&] { return !program.progressShown(); }, e2e::kEventMs)) return false;
    if (!e2e::waitUntil([] { return corvane::javaIndexCheckDone(); }, e2e::kEventMs)) return false;
    corvane::shell().menuItemClick(QStringLiteral("mnuphonebook"));
    corvane::shell().PictureButtons_Click(8);
    return e2e::waitUntil([&] { return !program.progressShown() && rowOf(program, QStringLiteral("张伟")) >= 0; },
                          e2e::kEventMs);
}

// Empty the list and read the handset again.
inline bool freshRead(e2e::Program& program) {
    corvane::shell().PictureButtons_Click(0);
    corvane::shell().PictureButtons_Click(8);
    return e2e::waitUntil(
        [&] { return !program.progressShown() && !corvane::phonebook().readInFlight && rowOf(program, "张伟") >= 0; },
        e2e::kEventMs);
}

// The write of a record is over once the handset received every command the write queued, the
// write has ended and the program has shown the write's one closing message. Messages reach the
// screen a moment after the write asks for them, and a number rule's text or a move's question
// may come before, so the wait is for the closing message itself: the last message the link
// window asked for, shown as the last message box.
inline bool waitForCommandsDone(e2e::Program& program, const testsupport::HandsetProcess& handset,
                                const std::vector<std::string>& prefixes) {
    auto* linkWindow = dynamic_cast<corvane::QtLinkWindow*>(&corvane::connection().dispatcher().window());
    return e2e::waitUntil(
        [&] {
            for (const std::string& p : prefixes)
                if (!sawCommand(handset, p)) return false;
            if (corvane::runningOperations().running(corvane::OperationKind::RecordWrite)) return false;
            const QStringList& shown = program.messages.texts;
            if (shown.isEmpty() || shown.back().startsWith(QStringLiteral("Some info may be lost"))) return false;
            return !linkWindow || (!linkWindow->shownMessages().isEmpty() &&
                                   linkWindow->shownMessages().back() == shown.back());
        },
        e2e::kEventMs);
}

// Empties the list and imports the CSV file path holding bytes, the open dialog answering with
// path; answers whether the imported rows wait to be saved.
inline bool importIntoEmptyList(e2e::Program& program, e2e::OneFileDialog& dialog, const QString& path,
                                const QByteArray& bytes) {
    dialog.name = path;
    QFile csv(path);
    if (!csv.open(QIODevice::WriteOnly) || csv.write(bytes) != bytes.size()) return false;
    csv.close();
    corvane::shell().PictureButtons_Click(0);
    corvane::shell().PictureButtons_Click(4);
    return program.state().batchMode;
}

// Runs fn on the dialog named name as soon as it is shown (it is shown modally, so the test
// sets its hands before the command that opens it).
inline void whenShown(e2e::Program& program, const QString& name, std::function<void(QDialog*)> fn) {
    auto* timer = new QTimer(program.window.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, root = program.window.get(), name, fn] {
        auto* dialog = root->findChild<QDialog*>(name);
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        fn(dialog);
    });
    timer->start();
}

template <typename T>
T* control(QDialog* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

inline void type(QDialog* dialog, const char* box, const QString& text) {
    auto* edit = control<QLineEdit>(dialog, box);
    edit->setText(text);
    emit edit->textEdited(text);
}

inline void choose(QDialog* dialog, const char* combo, int item) {
    auto* box = control<QComboBox>(dialog, combo);
    box->setCurrentIndex(item);
    emit box->activated(item);
}

inline void press(QDialog* dialog, const char* name) { control<QPushButton>(dialog, name)->click(); }

inline void clickLine(QDialog* dialog, int row) {
    auto* list = control<QListWidget>(dialog, "List1");
    emit list->itemClicked(list->item(row));
}

// Double-click on the row named name: the edit command opens the editor on it.
inline void doubleClick(e2e::Program& program, const QString& name) {
    QTreeWidget* list = list1(program);
    QTreeWidgetItem* item = list->topLevelItem(rowOf(program, name));
    list->setCurrentItem(item);
    emit list->itemDoubleClicked(item, 0);
}

inline QString readUtf8(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a handset record file of the simulator holds text (names are stored as UTF-8).
inline bool handsetStoreHolds(const testsupport::HandsetProcess& handset, const QString& text) {
    const std::filesystem::path dir = std::filesystem::path(handset.rootPath()) / "app/dir";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("smpb", 0) != 0 || entry.path().filename() == "smpbtab") continue;
        QFile file(QString::fromStdString(entry.path().string()));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) return true;
    }
    return false;
}

inline QString simStore(const testsupport::HandsetProcess& handset) {
    return readUtf8(handset.rootPath() + "/sim/phonebook.txt");
}

// What a write whose take-in got no answer says, and what the read that checks it says.
inline QString unknownText(const QString& name) {
    return QString("it is not known whether \"%1\" was saved").arg(name);
}
inline QString onHandsetText(const QString& name) {
    return QString("The write that got no answer was checked: \"%1\" is on the handset as it was written.").arg(name);
}

// Whether a message shown so far holds part.
inline bool shownContaining(e2e::Program& program, const QString& part) {
    for (const QString& t : program.messages.texts)
        if (t.contains(part)) return true;
    return false;
}

// Rows of ListView1 named name.
inline int rowsNamed(e2e::Program& program, const QString& name) {
    QTreeWidget* list = list1(program);
    int n = 0;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) n += list->topLevelItem(i)->text(0) == name;
    return n;
}

// New record (toolbar), SIM card, name and number, OK.
inline void newSimEntry(e2e::Program& program, const QString& name, const QString& number) {
    whenShown(program, "FrmEdit", [name, number](QDialog* edit) {
        choose(edit, "Combo1", 1);
        type(edit, "Text1", name);
        type(edit, "Text2", number);
        press(edit, "Nstep");
    });
    corvane::shell().PictureButtons_Click(2);
}

// How often part occurs in text (an entry in the SIM card's file).
inline int occurrences(const QString& text, const QString& part) { return static_cast<int>(text.count(part)); }

}  // namespace recorde2e
