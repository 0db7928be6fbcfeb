#include "backup/BackupCommands.h"

#include "backup/BackupEngine.h"
#include "backup/BackupTexts.h"
#include "backup/BackupWindow.h"
#include "backup/DialogBakup.h"
#include "files/FileTransfers.h"
#include "shell/AppState.h"
#include "shell/LinkApi.h"
#include "shell/MessageBox.h"
#include "shell/ShellServices.h"

#include <QFileInfo>
#include <QWidget>

namespace corvane {

namespace {

constexpr int kEditionSmsAndPbOnly = 7;

bool ask(const QString& text) {
    return messageBox().show(appState().appTitle, text, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

void tell(const QString& text) { messageBox().show(appState().appTitle, text, MessageButtons::Ok); }

bool smsAndPbOnly() { return appState().editionCode == kEditionSmsAndPbOnly; }

// The restore replaces the handset's content: the page shown before it is stale.
void clearPageDisplay() {
    procConnectOnly();
    clearMnuCheck();
    appState().curPage = 0;
    clearNavPicture();
    for (const char* name : {"ActiveBar21", "ListView1", "ListView2"}) {
        if (QWidget* control = mainWindowControl(QString::fromLatin1(name))) control->hide();
    }
}

// Drops the chosen kinds that the file does not hold (IsRestoreable); false: nothing to do or
// the user declined.
bool IsRestoreable(BakKinds& kinds, const QStringList& storedPaths) {
    const AppState& s = appState();
    const BakKinds held = kindsInBackup(storedPaths, s.handsetRoot, s.pbSmsRoot);
    QString missing;
    auto drop = [&missing](bool& chosen, bool present, const QString& label) {
        if (chosen && !present) {
            missing += label;
            chosen = false;
        }
    };
    drop(kinds.wallpaper, held.wallpaper, baktext::labelWallpaper());
    drop(kinds.midi, held.midi, baktext::labelRinger());
    drop(kinds.sms, held.sms, baktext::labelSms());
    drop(kinds.phonebook, held.phonebook, baktext::labelPhonebook());
    if (!kinds.any()) {
        tell(baktext::kindsMissingAll());
        return false;
    }
    return missing.isEmpty() || ask(baktext::kindsMissing(missing));
}

// A file without the seal passed only the structural check: its content is taken only when the
// user says so (No is the default).
bool restoreUnsealed(const BakupContent& content) {
    return content.sealed ||
           messageBox().show(appState().appTitle, baktext::unsealedQuestion(), MessageButtons::YesNo) ==
               MessageAnswer::Ok;
}

// The rest of the restore command, once the file's check has ended.
void restoreChecked(const BakKinds& chosen, BakupCheck check, const BakupContent& content) {
    BackupEngine* engine = backupEngine();
    if (!IsValidBakupFile(check) || !restoreUnsealed(content)) {
        linkApi().disMaskCall();
        return;
    }
    BakKinds kinds = chosen;
    if (!IsRestoreable(kinds, procReadBakHeader(content)) || !appState().linkConnected || !engine) {
        linkApi().disMaskCall();
        return;
    }
    engine->procRestoreKinds(kinds, content);
}

// What both commands do first: the handset must be connected and no transfer may be running,
// calls are masked while the question is open, and a Cancel unmasks them again. Answers the
// engine once the user said OK (calls stay masked), nullptr otherwise.
BackupEngine* confirmedEngine(const QString& question) {
    HideBorder();
    BackupEngine* engine = backupEngine();
    if (!appState().linkConnected || !engine) {
        tell(baktext::notConnected());
        return nullptr;
    }
    // The game index check after a connect (or a file transfer) still waits for the handset:
    // the backup would start in the middle of it.
    if (refuseWhileTransferRuns()) return nullptr;
    linkApi().maskCall();
    if (!ask(question)) {
        linkApi().disMaskCall();
        return nullptr;
    }
    return engine;
}

}  // namespace

void mnuBakup_Click() {
    BackupEngine* engine = confirmedEngine(baktext::backupQuestion());
    if (!engine) return;
    AppState& s = appState();
    s.bakupFileMode = true;
    const BakChoice choice = backupDialogs().choose(true, smsAndPbOnly());
    if (choice.path.isEmpty() || !s.linkConnected) {
        linkApi().disMaskCall();
        s.bakupFileMode = false;
        return;
    }
    engine->startBackup(choice.kinds, withBakSuffix(choice.path));
}

void mnuRestore_Click() {
    BackupEngine* engine = confirmedEngine(baktext::restoreQuestion());
    if (!engine) return;
    BakChoice choice;
    for (;;) {
        choice = backupDialogs().choose(false, smsAndPbOnly());
        if (choice.path.isEmpty()) {
            linkApi().disMaskCall();
            return;
        }
        if (QFileInfo(choice.path).isFile()) break;
        if (!ask(baktext::findOtherFile())) {
            linkApi().disMaskCall();
            return;
        }
    }
    clearPageDisplay();

    // The whole file is checked before anything reaches the handset; the command goes on once
    // the check has ended.
    if (!isBakFileName(choice.path)) {
        tell(baktext::invalidName());
        linkApi().disMaskCall();
        return;
    }
    const BakKinds chosen = choice.kinds;
    engine->checkRestoreFile(choice.path, [chosen](BakupCheck check, const BakupContent& content) {
        restoreChecked(chosen, check, content);
    });
}

bool IsValidBakupFile(BakupCheck check) {
    if (check == BakupCheck::Ok) return true;
    tell(check == BakupCheck::BadName ? baktext::invalidName() : baktext::corruptFile());
    return false;
}

QStringList procReadBakHeader(const BakupContent& content) {
    QStringList paths;
    for (const BakupEntry& e : content.entries) {
        bool exact = false;
        const QString path = bakPathText(e.path, &exact);
        if (exact) paths.append(path);
    }
    return paths;
}

}  // namespace corvane
