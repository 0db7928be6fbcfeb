/*
 * Keeps two separate lists: draft rows, found by comparing four columns and then addressed by a
 * 1-based position, and send outcomes, found by storage, number and text. A draft has to be looked
 * up with its old columns before an edit changes them, because the match is exact. Positions
 * outside the list are ignored, so the 0 of a failed lookup can be passed on.
 */
#include "sms/SmsBuffer.h"

#include <algorithm>

namespace corvane {

int SmsBuffer::GetItemIndexInSMSBuffer(const OutboxRow& row) const {
    const BufferRow wanted = rowOf(row);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].sameColumns(wanted)) return static_cast<int>(i) + 1;
    return 0;
}

void SmsBuffer::CopyRowToSmsBuffer(int index, const OutboxRow& row) {
    if (index >= 1 && index <= static_cast<int>(m_rows.size())) m_rows[static_cast<size_t>(index - 1)] = rowOf(row);
}

void SmsBuffer::removeAt(int index) {
    // Later rows move up one place, so positions found before a removal no longer hold for them.
    if (index >= 1 && index <= static_cast<int>(m_rows.size())) m_rows.erase(m_rows.begin() + (index - 1));
}

std::vector<OutboxRow> SmsBuffer::CopySmsBufferToOutbox() const {
    std::vector<OutboxRow> rows;
    for (const BufferRow& b : m_rows) rows.push_back(OutboxRow{b.recipient, b.text, b.status, b.storage, QString(), 0, b.number});
    return rows;
}

bool isHandsetStoredRow(const OutboxRow& row, const QString& pcWord) {
    return !row.storage.isEmpty() && row.storage != pcWord;
}

namespace {
// The status takes no part, as it is the value being recorded; nor does the recipient, so another
// contact name for the same number still matches.
bool sameStoredMessage(const StoredSendRecord& record, const OutboxRow& row) {
    return record.storage == row.storage && record.number == row.number && record.text == row.text;
}
}  // namespace

void SmsBuffer::recordStoredSend(const OutboxRow& storedRow) {
    const auto it = std::find_if(m_storedSends.begin(), m_storedSends.end(),
                                 [&](const StoredSendRecord& r) { return sameStoredMessage(r, storedRow); });
    if (it != m_storedSends.end()) it->status = storedRow.status;
    else m_storedSends.push_back({storedRow.storage, storedRow.number, storedRow.text, storedRow.status});
}

void SmsBuffer::forgetStoredSend(const OutboxRow& storedRow) {
    std::erase_if(m_storedSends, [&](const StoredSendRecord& r) { return sameStoredMessage(r, storedRow); });
}

OutboxRow SmsBuffer::withStoredSend(OutboxRow fileRow, const QString& unsentWord) const {
    if (fileRow.status != unsentWord) return fileRow;
    const auto it = std::find_if(m_storedSends.begin(), m_storedSends.end(),
                                 [&](const StoredSendRecord& r) { return sameStoredMessage(r, fileRow); });
    if (it != m_storedSends.end()) fileRow.status = it->status;
    return fileRow;
}

}  // namespace corvane
