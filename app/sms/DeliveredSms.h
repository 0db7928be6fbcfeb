// DeliveredSms.h - the messages the handset delivered straight to the PC.
//
// The connect sequence asks the handset to pass every new message on at once ("+CMT:") rather
// than store it, so such a message exists only as the three texts the dispatcher captured. The
// store keeps them, with a read flag, in one file under $XDG_DATA_HOME/corvane/ (written whole
// through a temporary file, so a failed write leaves the last good copy), until the user deletes
// or exports them; the inbox shows them after every read of the messages, stored on the PC.
// Ids never repeat: the file keeps the next id, and after a damaged file the count goes on above
// every id the damaged bytes still show and above the clock's milliseconds. User-interface thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace corvane {

struct DeliveredMessage {
    quint64 id = 0;
    QString number;
    QString time;  // as the library gave it: "yy/MM/dd hh:mm:ss"
    QString text;
    bool read = false;
    bool operator==(const DeliveredMessage&) const = default;
};

class DeliveredSmsStore {
public:
    explicit DeliveredSmsStore(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // The kept messages, oldest first; the file is read on first use. From a damaged file the
    // store keeps every entry that can be read; the whole file is kept as a copy under a name of
    // its own (".damaged-" and the time, with a number when that is taken: no copy ever replaces
    // another; a file that cannot even be read is moved there), the store is written again with
    // what was read, and the user is told once. While no copy can be made, nothing is written.
    const std::vector<DeliveredMessage>& messages();
    // Where the last damaged file was kept; empty when none was.
    const QString& setAside() const { return m_setAside; }

    // Each change is written at once; false when the file could not be written (the change
    // still holds for this run, and the next successful write takes it along).
    bool add(const QString& number, const QString& time, const QString& text);
    bool markRead(quint64 id);
    bool remove(const std::vector<quint64>& ids);

private:
    void loadOnce();
    // bytes: the file as read; none when it could not be read.
    void keepDamagedCopy(const std::optional<QByteArray>& bytes, int unreadable);
    bool save() const;

    QString m_path;
    QString m_setAside;
    bool m_loaded = false;
    bool m_blocked = false;  // a damaged file could not be moved: it is never written over
    quint64 m_nextId = 1;
    std::vector<DeliveredMessage> m_messages;
};

// The file of the program's store: $XDG_DATA_HOME/corvane/delivered-sms.json, with
// ~/.local/share for an unset XDG_DATA_HOME.
QString deliveredSmsPath();
// The program's store at deliveredSmsPath(); read afresh after resetDeliveredSms().
DeliveredSmsStore& deliveredSms();
void resetDeliveredSms();

// The dispatcher's hand-over of a captured message: number, time stamp and text as captured.
void keepDeliveredSms(const QString& number, const QString& time, const QString& text);

}  // namespace corvane
