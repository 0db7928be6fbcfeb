// BackupE2e.h - the real program connected to the simulated sample handset, with the backup
// dialog scripted, for the end-to-end backup and restore tests.
#pragma once

#include "../connection/E2eProgram.h"
#include "files/JavaIndexCheck.h"
#include "HandsetProcess.h"
#include "backup/DialogBakup.h"

#include <QFile>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>

namespace backupe2e {

// Answers the content dialog with the choices queued by the test, in order.
class ScriptedBackupDialogs final : public corvane::BackupDialogs {
public:
    std::deque<corvane::BakChoice> choices;
    corvane::BakChoice choose(bool, bool) override {
        if (choices.empty()) return {};
        corvane::BakChoice c = choices.front();
        choices.pop_front();
        return c;
    }
};

inline QByteArray fileBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Connects program to the handset and waits until the connect has ended (free space answered).
inline bool connect(e2e::Program& program) {
    program.pressConnect();
    if (!e2e::waitUntil([&] { return program.state().linkConnected; }, e2e::kScanMs)) return false;
    return e2e::waitUntil(
        [&] {
            return std::any_of(program.texts.begin(), program.texts.end(),
                               [](const QString& t) { return t.startsWith("WT_FREE_SIZE"); }) &&
                   corvane::javaIndexCheckDone(); // the game index check that follows a connect
        },
        e2e::kEventMs);
}

inline bool shown(e2e::Program& program, const QString& message, int timeoutMs) {
    return e2e::waitUntil([&] { return program.messages.texts.contains(message); }, timeoutMs);
}

}  // namespace backupe2e
