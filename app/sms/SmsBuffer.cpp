#include "sms/SmsBuffer.h"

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
    if (index >= 1 && index <= static_cast<int>(m_rows.size())) m_rows.erase(m_rows.begin() + (index - 1));
}

std::vector<OutboxRow> SmsBuffer::CopySmsBufferToOutbox() const {
    std::vector<OutboxRow> rows;
    for (const BufferRow& b : m_rows) rows.push_back(OutboxRow{b.recipient, b.text, b.status, b.storage, QString(), 0, b.number});
    return rows;
}

}  // namespace corvane
