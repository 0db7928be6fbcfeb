#include "phonebook/ImportCommand.h"

#include "files/PageSeams.h"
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

// The chosen CSV file, or an empty text when the import ends here.
QString chooseCsvFile() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    QString name;
    if (pb.tempPath.isEmpty() || s.fromToolbar) {
        name = askOpenName(shelltext::csvFilter());
        if (s.newSmsBreak || name.isEmpty()) return {};
        if (!QFileInfo(name).isFile()) {
            showNotFound();
            return {};
        }
        if (name.right(3).toLower() != QLatin1String("csv")) {
            showRefusal();
            return {};
        }
        if (pb.tempPath.isEmpty()) pb.tempPath = name;
        pb.pbWriting = false;
    } else {
        name = pb.tempPath;
        pb.tempPath.clear();
    }
    return name;
}

void importPhonebook() {
    AppState& s = appState();
    PhonebookState& pb = phonebook();
    if (s.pbLoaded) procPBdelall();
    const QString name = chooseCsvFile();
    if (name.isEmpty()) return;
    QByteArray bytes;
    if (!readWholeFile(name, bytes)) {
        showNotFound();
        return;
    }
    clearListColumnsAndRows(QStringLiteral("ListView1"));
    pb.list1.clear();
    pb.selected1 = -1;
    s.itemSelected = false;
    showSaveButtonIfConnected();
    buildPhonebookColumns();
    setControlVisible(QStringLiteral("ListView1"), true);

    PbCsvContents csv = parsePbCsv(bytes);
    if (!csv.headerMatches) {
        showRefusal();
        return;
    }
    pb.list1 = std::move(csv.rows);
    pb.batchLastRow = static_cast<int>(pb.list1.size());
    showPhonebookRows(pb.list1);
    // A damaged line keeps the rows before it on show, but the list is no batch to write.
    if (!csv.complete) {
        showRefusal();
        return;
    }
    s.batchMode = true;
}

void importMessages() {
    AppState& s = appState();
    if (s.smsLoaded) procPBdelall();
    const QString name = askOpenName(shelltext::messageFileFilter());
    if (s.newSmsBreak || name.isEmpty()) return;
    QByteArray bytes;
    if (!QFileInfo(name).isFile() || !readWholeFile(name, bytes)) {
        showNotFound();
        return;
    }
    MessageFileSeams& seams = messageFileSeams();
    const MessageFileContents inbox = parseInboxFile(bytes);
    if (seams.showImportedInbox) seams.showImportedInbox(inbox.rows);
    if (!inbox.complete) {
        showIncompleteMessages();
        return;
    }
    const QString outboxPath = outboxFileFor(name);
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

std::vector<MessageFileRow> rowsOf(const std::function<std::vector<MessageFileRow>()>& rows) {
    return rows ? rows() : std::vector<MessageFileRow>{};
}

}  // namespace

MessageFileSeams& messageFileSeams() {
    static MessageFileSeams seams;
    return seams;
}

void installExchangeFileWriters() {
    PageSeams& seams = pageSeams();
    seams.writePhonebookCsv = [](const QString& path) { return writePbCsvFile(path, phonebook().list1); };
    seams.writeInboxFile = [](const QString& path) { return writeInboxFile(path, rowsOf(messageFileSeams().inboxRows)); };
    seams.writeOutboxFile = [](const QString& path) {
        return writeOutboxFile(path, rowsOf(messageFileSeams().outboxRows));
    };
}

void procImport() {
    switch (appState().curPage) {
    case PagePhonebook: importPhonebook(); break;
    case PageSms: importMessages(); break;
    default: break;
    }
}

}  // namespace corvane
