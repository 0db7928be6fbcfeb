// SmsBuffer.h - the hidden message buffer: the drafts saved in this run, with their later edits
// and sent state, so that the outbox view shows them again after it has been rebuilt from the
// handset's files. Lives only while the program runs.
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

class SmsBuffer {
public:
    void clear() { m_rows.clear(); }
    void append(const OutboxRow& row) { m_rows.push_back(rowOf(row)); }
    // The first buffer row whose four columns equal the outbox row's (1-based), 0 for none.
    int GetItemIndexInSMSBuffer(const OutboxRow& row) const;
    // Copies the outbox row's four columns into buffer row index (1-based; 0 does nothing).
    void CopyRowToSmsBuffer(int index, const OutboxRow& row);
    void removeAt(int index);
    // The buffer's rows as outbox rows (no "Index" column), in order.
    std::vector<OutboxRow> CopySmsBufferToOutbox() const;
    const std::vector<BufferRow>& rows() const { return m_rows; }

private:
    static BufferRow rowOf(const OutboxRow& row) { return {row.recipient, row.text, row.status, row.storage, row.number}; }
    std::vector<BufferRow> m_rows;
};

}  // namespace corvane
