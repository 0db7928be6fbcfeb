// RunningOperations.h - the one end of every long operation.
//
// A long operation (a read, a write, a send, a transfer, a listing, a backup, a restore, a sync)
// registers itself when it starts, with the routine that ends it. Whatever ends it - its own
// last step, a failure, a lost link, the watchdog, Disconnect or the program's exit - goes
// through finish() or interrupt(), so that its flags are cleared, its windows closed and the
// mask-off call sent in one place, and the user is told when it did not finish.
//
// The operation's own end routine clears the page's flags and closes the page's own windows;
// this class then closes the progress window, clears ModalOpen when it opened it, sends the
// mask-off call when the operation asked for it and, for an interruption, shows the message
// naming the operation and what is left undone. All on the user-interface thread.
//
// Who calls what: an operation calls begin() when its request goes out and finish() at each of
// its own ends (success or a failure it reports), before it closes its progress window. The
// watchdog and "W_DISCONNECT" (LinkSteps), the library's link-loss notice (LinkResults), the
// new-SMS question's OK (Stopped) and exit (ShellCore) call interruptAll(). A progress window
// that closes by itself (its idle close) ends a read as cut short (interrupt, Watchdog) and a
// listing quietly (finish), through its after-close hook. It ends no put and no fetch: the
// library bounds those and answers every one, and that answer is their end.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace corvane {

enum class OperationKind {
    PhonebookRead,
    RecordWrite,
    ImportWrite,
    SmsRead,
    SmsSend,
    FileFetch,
    FilePut,
    FileDelete,
    Listing,
    Backup,
    Restore,
    ContactSync,
    PictureIndexRead,
    GameIndexCheck,  // the game index checked against the handset's folder (connect, Java page)
};

enum class EndReason {
    Finished,    // its last step ran (success or a failure it has already reported)
    LinkLost,    // "W_DISCONNECT" or the library's link-loss notice
    Watchdog,    // the handset stopped answering
    Disconnect,  // the user ended the connection
    Exit,        // the program is closing: no message
    Stopped,     // the user chose to stop it (to read a new message): no message
};

// What ends an operation: called once, with the reason, before the common clean-up.
using OperationEndRoutine = std::function<void(EndReason)>;

struct OperationOptions {
    bool maskOffAtEnd = false;     // the operation called VBMaskCall; send the mask-off at its end
    bool closesProgress = true;    // it shows the progress window Frmprocess
};

// A put, a fetch, a backup or a restore has its request out from the start; a listing once
// setRequestOut() says so. While such a request is out, the library answers it (it bounds
// every transfer and listing), so the progress window waits for that answer however slow.

// The services the common clean-up needs; the program's own by default, tests replace them.
struct OperationServices {
    std::function<void()> closeProgressWindow;          // Frmprocess and ModalOpen
    std::function<void()> maskOff;                      // VBDisMaskCall
    std::function<void(const QString&)> showMessage;    // a message box once the handler returned
};

class RunningOperations {
public:
    RunningOperations();

    // Registers kind as running with its end routine; an earlier entry of the same kind that was
    // never ended is ended first (as Finished, quietly), so no flag of it survives.
    void begin(OperationKind kind, OperationEndRoutine end, OperationOptions options = {});
    bool running(OperationKind kind) const;
    // What kind has and has not done so far, added to the message when it is cut short; asked
    // before its end routine runs.
    void setDetail(OperationKind kind, std::function<QString()> detail);
    bool anyRunning() const { return !m_entries.empty(); }
    // A listing's request has gone to the library (it answers every one).
    void setRequestOut(OperationKind kind);
    // True while a running operation waits for the library's answer to a transfer or a
    // listing: the progress window's idle close must not end that wait.
    bool requestOut() const;
    // The question asked before the program quits while a put or a restore runs (the handset
    // may be left with part of a file); empty when nothing of the kind runs.
    QString quitQuestion() const;

    // The operation ended by its own last step. Does nothing when kind is not running.
    void finish(OperationKind kind);
    // Ends kind for reason (not Finished) and tells the user what was not done.
    void interrupt(OperationKind kind, EndReason reason);
    // Ends every running operation for reason: the watchdog, a lost link, Disconnect and exit.
    void interruptAll(EndReason reason);

    OperationServices& services() { return m_services; }
    // Back to no running operation and the program's own services (tests).
    void reset();

private:
    struct Entry {
        OperationKind kind;
        OperationEndRoutine end;
        OperationOptions options;
        std::function<QString()> detail;
        bool requestOut = false;
    };
    void end(OperationKind kind, EndReason reason);

    std::vector<Entry> m_entries;
    OperationServices m_services;
};

RunningOperations& runningOperations();

// The message shown when kind was cut short for reason; empty for Finished, Exit and Stopped.
QString interruptedMessage(OperationKind kind, EndReason reason);

}  // namespace corvane
