// SmsBuffer.h - the hidden message buffer: the drafts saved in this run, with their later edits
// and sent state, so that the outbox view shows them again after it has been rebuilt from the
// handset's files. Lives only while the program runs.
//
// Beside the drafts it keeps the outcome of this run's sends of messages the handset stores (in
// its memory or on the SIM card). The program sends a stored draft's text afresh; the handset
// leaves its stored copy as it was, still marked unsent, and keeps no other mark the program
// could read. So a rebuilt outbox shows such a copy with the outcome the program saw: a message
// sent from the outbox never reads Unsent again.
#pragma once

#include "sms/SmsRows.h"

#include <vector>

namespace corvane {

struct BufferRow {
    QString recipient, text, status, storage;
    QString number;  // the recipient's number, kept beside the four columns (no part of a twin)
    bool operator==(const BufferRow&) const = default;
    bool sameColumns(const BufferRow& o) const {
        return recipient == o.recipient && text == o.text && status == o.status && storage == o.storage;
    }
};

// A message the handset stores, by the place and the content it has there, and the outcome of
// the last send of it in this run (CapSent, CapUnsent or the unknown-outcome word).
struct StoredSendRecord {
    QString storage, number, text;
    QString status;
};

// A row read from the handset's files (storage word "," index), not a draft kept on the PC
// (CapPC) nor an imported row (no storage).
bool isHandsetStoredRow(const OutboxRow& row, const QString& pcWord);

class SmsBuffer {
public:
    void clear() {
        m_rows.clear();
        m_storedSends.clear();
    }
    void append(const OutboxRow& row) { m_rows.push_back(rowOf(row)); }
    // The first buffer row whose four columns equal the outbox row's (1-based), 0 for none.
    int GetItemIndexInSMSBuffer(const OutboxRow& row) const;
    // Copies the outbox row's four columns into buffer row index (1-based; 0 does nothing).
    void CopyRowToSmsBuffer(int index, const OutboxRow& row);
    void removeAt(int index);
    // The buffer's rows as outbox rows (no "Index" column), in order.
    std::vector<OutboxRow> CopySmsBufferToOutbox() const;
    const std::vector<BufferRow>& rows() const { return m_rows; }

    // The outcome of a send of a stored row, as the row now shows it.
    void recordStoredSend(const OutboxRow& storedRow);
    // The stored row is gone from the handset (deleted there).
    void forgetStoredSend(const OutboxRow& storedRow);
    // A row as the handset's files give it, with the outcome of this run's send of it: only a
    // copy the handset marks unsent (unsentWord) takes the recorded outcome; a copy it marks
    // sent stays Sent.
    OutboxRow withStoredSend(OutboxRow fileRow, const QString& unsentWord) const;

private:
    static BufferRow rowOf(const OutboxRow& row) { return {row.recipient, row.text, row.status, row.storage, row.number}; }
    std::vector<BufferRow> m_rows;
    std::vector<StoredSendRecord> m_storedSends;
};

}  // namespace corvane
