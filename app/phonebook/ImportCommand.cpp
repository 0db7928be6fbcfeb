/*
 * Replaces what the current page lists with rows read from a file. procImport branches on the
 * page: the phonebook page takes one CSV file, the SMS page an inbox file and then the outbox file
 * whose path is derived from it. The CSV path parses and judges everything before it touches the
 * list. The message path shows the inbox before it looks for the outbox, so the second half can
 * fail with the first already on screen. Both leave flags in AppState that the page's other
 * commands read later.
 */
#include "phonebook/ImportCommand.h"

#include "phonebook/PhonebookCommands.h"
#include "phonebook/PhonebookListView.h"
#include "phonebook/PhonebookReaders.h"
#include "phonebook/PhonebookState.h"
#include "shell/AppState.h"
#include "shell/MessageBox.h"
#include "shell/ShellCore.h"
#include "shell/ShellTexts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <optional>

namespace corvane {

namespace {

constexpr int kSaveToHandsetButton = 9;


void showNotFound() { showMessage(QStringLiteral("该文件不存在！"), QStringLiteral("Can't find the file!")); }

void showRefusal() {
    showMessage(QStringLiteral("文件读入失败，只支持从本软件导出的CSV文件."),
                QStringLiteral("Failed to read file. Only support csv files exported from this lintora."));
}

void showIncompleteMessages() {
    showMessage(QStringLiteral("文件读入失败，文件不完整。已读入的短信保留在列表中。"),
                QStringLiteral("Failed to read file: the file is incomplete. The messages read so far are kept."));
}

// modalOpen is up exactly while the dialog runs. The callers test newSmsBreak once it returns and
// drop the chosen name when that flag is set.
QString askOpenName(const QString& filter) {
    AppState& s = appState();
    s.modalOpen = true;
    const QString name = openFileDialog().askOpenName(QString(), filter);
    s.modalOpen = false;
    return name;
}

void showSaveButtonIfConnected() {
    if (!appState().linkConnected) return;
    shell().toolbar.buttons[static_cast<size_t>(kSaveToHandsetButton)].visible = true;
    if (ShellView* v = shell().view()) v->toolbarChanged();
}

// The chosen CSV file, or an empty text when the import ends here. Nothing of the page
// changes before the file has been read whole.
QString chooseCsvFile() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    // A remembered path is used without a dialog unless the command came from the toolbar. It
    // skips the checks below, but readCsvFile still reports a file it can't read.
    if (!pb.tempPath.isEmpty() && !s.fromToolbar) return pb.tempPath;
    const QString name = askOpenName(shelltext::csvFilter());
    if (s.newSmsBreak || name.isEmpty()) return {};
    if (!QFileInfo(name).isFile()) {
        showNotFound();
        return {};
    }
    if (name.right(3).toLower() != QLatin1String("csv")) {
        showRefusal();
        return {};
    }
    return name;
}

// The records named, one line each (at most kListedRefusals of them).
QString refusalLines(const std::vector<PbCsvRefusal>& refused) {
    constexpr size_t kListedRefusals = 10;
    QString lines;
    for (size_t i = 0; i < refused.size() && i < kListedRefusals; ++i) {
        const PbCsvRefusal& r = refused[i];
        // The line number goes in first, then name and reason in one arg call, so a name holding
        // "%3" is not taken for a place marker. With 12 records the loop writes ten lines and the
        // tail says 2 more.
        lines += QLatin1Char('\n') + tr2(QStringLiteral("第%1行 %2：%3"), QStringLiteral("line %1, %2: %3"))
                                         .arg(r.line).arg(visibleText(r.name), r.reason);
    }
    if (refused.size() > kListedRefusals)
        lines += QLatin1Char('\n') + tr2(QStringLiteral("……另有 %1 条"), QStringLiteral("... and %1 more"))
                                         .arg(refused.size() - kListedRefusals);
    return lines;
}

void showNothingImported(const std::vector<PbCsvRefusal>& refused) {
    const QString lines = refusalLines(refused);
    showMessage(QStringLiteral("文件中没有可导入的记录，列表未改变。") + lines,
                QStringLiteral("No record of the file can be imported; the list is unchanged.") + lines);
}

// Records imported without some of their fields: one message after the import, with the
// records left out when there are any.
void showImportNotes(const PbCsvContents& csv) {
    QString zh, en;
    if (!csv.refused.empty()) {
        const QString lines = refusalLines(csv.refused);
        zh = QStringLiteral("以下 %1 条记录未导入：").arg(csv.refused.size()) + lines;
        en = QStringLiteral("%1 record(s) were not imported:").arg(csv.refused.size()) + lines;
    }
    if (!csv.notKept.empty()) {
        const QString lines = refusalLines(csv.notKept);
        const QString gap = zh.isEmpty() ? QString() : QStringLiteral("\n\n");
        zh += gap + QStringLiteral("以下 %1 条记录已导入，但部分内容未保留：").arg(csv.notKept.size()) + lines;
        en += gap + QStringLiteral("%1 record(s) were imported without some of their fields:").arg(csv.notKept.size()) + lines;
    }
    if (!zh.isEmpty()) showMessage(zh, en);
}

void showDamage(const PbCsvContents& csv) {
    showMessage(QStringLiteral("文件读入失败：第%1行%2。列表未改变。").arg(csv.badLine).arg(csv.damage),
                QStringLiteral("Failed to read file: line %1 %2. The list is unchanged.").arg(csv.badLine).arg(csv.damage));
}

// The file's rows, or nothing when the import is refused (the user has been told why).
std::optional<PbCsvContents> readCsvFile(const QString& name) {
    QByteArray bytes;
    if (!readWholeFile(name, bytes)) {
        showNotFound();
        return std::nullopt;
    }
    PbCsvContents csv = parsePbCsv(bytes);
    if (!csv.headerMatches) {
        showRefusal();
        return std::nullopt;
    }
    if (!csv.complete) {
        showDamage(csv);
        return std::nullopt;
    }
    // A file that gives neither rows nor refusals passes this test, and the import then shows an
    // empty list.
    if (csv.rows.empty() && !csv.refused.empty()) {
        showNothingImported(csv.refused);
        return std::nullopt;
    }
    return csv;
}

// A good file replaces the list: the rows read before go, the imported ones are the batch
// that Save to handset writes.
void importPhonebook() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    // Taken before tempPath is cleared, because the later test needs to know where the name came
    // from. A remembered path serves one import: it is cleared even if the read then fails, and is
    // not stored again. A picked path is stored only after a good read, and only when none is
    // held.
    const bool remembered = !pb.tempPath.isEmpty() && !s.fromToolbar;
    const QString name = chooseCsvFile();
    if (name.isEmpty()) return;
    if (remembered) pb.tempPath.clear();
    std::optional<PbCsvContents> csv = readCsvFile(name);
    if (!csv) return;
    if (pb.tempPath.isEmpty() && !remembered) pb.tempPath = name;
    pb.pbWriting = false;
    // Hides the save button as well as emptying the list, so it has to run before
    // showSaveButtonIfConnected.
    if (s.pbLoaded) procPBdelall();
    clearListColumnsAndRows(QStringLiteral("ListView1"));
    // Only the rows are moved out; showImportNotes still reads refused and notKept from csv at the
    // end.
    pb.list1 = std::move(csv->rows);
    pb.selected1 = -1;
    s.itemSelected = false;
    showSaveButtonIfConnected();
    buildPhonebookColumns();
    setControlVisible(QStringLiteral("ListView1"), true);
    // Counted from 1: three imported records give 3.
    pb.batchLastRow = static_cast<int>(pb.list1.size());
    showPhonebookRows(pb.list1);
    // While this is set, procPBEditRec takes its row from selectedRow and refuses a toolbar call,
    // and procUpload empties the list before it reads the handset.
    s.batchMode = true;
    showImportNotes(*csv);
}

void importMessages() {
    AppState& s = appState();
    // The lists stay as they are until a file has been chosen and read: Cancel changes nothing.
    const QString name = askOpenName(shelltext::messageFileFilter());
    if (s.newSmsBreak || name.isEmpty()) return;
    QByteArray bytes;
    if (!QFileInfo(name).isFile() || !readWholeFile(name, bytes)) {
        showNotFound();
        return;
    }
    if (s.smsLoaded) procPBdelall();
    MessageFileSeams& seams = messageFileSeams();
    const MessageFileContents inbox = parseInboxFile(bytes);
    // Shown before the completeness test, so the rows of a file cut short stay in the list, as the
    // message says.
    if (seams.showImportedInbox) seams.showImportedInbox(inbox.rows);
    if (!inbox.complete) {
        showIncompleteMessages();
        return;
    }
    const QString outboxPath = outboxFileFor(name);
    // A failure from here on leaves the inbox displayed and smsImported as it was.
    if (!QFileInfo(outboxPath).isFile() || !readWholeFile(outboxPath, bytes)) {
        showNotFound();
        return;
    }
    const MessageFileContents outbox = parseOutboxFile(bytes);
    if (seams.showImportedOutbox) seams.showImportedOutbox(outbox.rows);
    if (!outbox.complete) {
        showIncompleteMessages();
        return;
    }
    s.smsImported = true;
}

}  // namespace

// One instance for the whole program, created at the first call. Its entries start empty, so each
// is tested before it is called.
MessageFileSeams& messageFileSeams() {
    static MessageFileSeams seams;
    return seams;
}

void procImport() {
    switch (appState().curPage) {
    case PagePhonebook: importPhonebook(); break;
    case PageSms: importMessages(); break;
    default: break;
    }
}

}  // namespace corvane
