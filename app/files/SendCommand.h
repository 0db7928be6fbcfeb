// SendCommand.h - procDownPic, the Send command (toolbar button 9): the ringtone put, the
// hand-over to the Java page and to the picture editor, and the dispatcher's steps that
// follow the puts ("W_Count", "W_CountOK", "W_CMD_DWLOAD_FILE").
#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

class StepRegistry;
struct StepContext;

void procDownPic();

// The ringtones page's send.
void sendRingtone();

// Progress bar maximum of a put of length bytes: 2 up to 2,000 bytes, else length \ 1000.
int transferProgressMax(qint64 length);

// The default handset name of a ringtone chosen at path: its file name in lower case when that
// ends in a ringtone extension (".mp3", ".mid", ".amr", ".aac", ".wav"); else empty.
QString defaultRingtoneName(const QString& path);
// The name a typed ringtone name stands for: typed as is when it ends in a ringtone extension
// (exact case), else typed followed by the last four characters of previous.
QString typedRingtoneName(const QString& typed, const QString& previous);

// Registers the put just queued in filePages().put as the running FilePut: its one end clears
// the put (and, cut short, gives its bytes back to FreeSize), closes the progress window and
// sends the mask-off. Each end of a put calls finishFilePut.
void beginFilePut();
void finishFilePut();

// The Java page's end of a put (JavaPage.cpp).
void finishJavaPut(StepContext& ctx);

void registerSendSteps(StepRegistry& steps);

}  // namespace corvane
