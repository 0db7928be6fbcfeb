#include "files/ExportCommand.h"

#include "files/FileTexts.h"
#include "files/PageSeams.h"
#include "phonebook/ExchangeFiles.h"
#include "shell/AppState.h"
#include "shell/MessageBox.h"
#include "shell/ShellCommands.h"
#include "shell/ShellTexts.h"

#include <QFile>

#include <optional>

namespace corvane {

namespace {

QString askName(const QString& filter) {
    AppState& s = appState();
    s.modalOpen = true;
    const QString name = saveFileDialog().askSaveName(filter);
    s.modalOpen = false;
    return name;
}

bool write(const std::function<bool(const QString&)>& writer, const QString& path) { return writer && writer(path); }

void showExportFailed() { filetext::show(filetext::exportFailed()); }

int rowCount(const std::function<int()>& count) { return count ? count() : 0; }

// The file as it is before an export replaces it; none when there is no such file.
std::optional<QByteArray> olderFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// Puts back what path held before (or removes the file that was not there).
void putBack(const QString& path, const std::optional<QByteArray>& older) {
    if (older) writeWholeFile(path, *older);
    else QFile::remove(path);
}

}  // namespace

QString phonebookExportPath(const QString& chosen) {
    return chosen.contains(QLatin1String(".csv")) ? chosen : chosen + QStringLiteral(".csv");
}

MessageExportPaths messageExportPaths(const QString& chosen) {
    MessageExportPaths p;
    p.inbox = chosen.endsWith(QLatin1String(".in")) ? chosen : chosen + QStringLiteral(".in");
    p.base = chosen.endsWith(QLatin1String(".in")) ? chosen.chopped(3) : chosen;
    p.outbox = chosen.endsWith(QLatin1String(".out")) ? p.base : p.base + QStringLiteral(".out");
    return p;
}

void exportPhonebook() {
    AppState& s = appState();
    if (!s.pbLoaded && !s.batchMode) {
        filetext::show(filetext::listEmptyCannotExport());
        return;
    }
    const QString name = askName(shelltext::csvFilter());
    if (s.newSmsBreak || name.isEmpty()) return;
    if (!write(pageSeams().writePhonebookCsv, phonebookExportPath(name))) showExportFailed();
}

void exportMessages() {
    AppState& s = appState();
    PageSeams& seams = pageSeams();
    if (rowCount(seams.inboxRowCount) == 0 && rowCount(seams.outboxRowCount) == 0) {
        filetext::show(filetext::smsBoxEmpty());
        return;
    }
    const QString name = askName(shelltext::messageFileFilter());
    if (s.newSmsBreak || name.isEmpty()) return;
    const MessageExportPaths paths = messageExportPaths(name);
    // The pair is written whole or not at all: a failed outbox file takes the new inbox file
    // back and leaves whatever was there before.
    const std::optional<QByteArray> olderInbox = olderFile(paths.inbox);
    if (!write(seams.writeInboxFile, paths.inbox)) {
        showExportFailed();
        return;
    }
    if (rowCount(seams.outboxRowCount) == 0 && commands().procOutBox) commands().procOutBox();
    if (!write(seams.writeOutboxFile, paths.outbox)) {
        putBack(paths.inbox, olderInbox);
        showExportFailed();
        return;
    }
    filetext::show(filetext::smsExported(paths.base));
}

}  // namespace corvane
