// ReceiveBuffer.cpp - the line splitter.
#include "ReceiveBuffer.h"

#include <algorithm>
#include <cstring>

namespace ravhelm {
namespace {

// Cuts the handset's bytes into lines inside one flat array, where m_read and m_fill bound the
// unread part. Bytes go in through append(), or at writePosition() followed by commit();
// nextLine() is then called until it answers none. It loops over splitOne(), which hands over to
// splitAsItComes() while that mode is set. Taking a line frees no space: that happens when a call
// finds none, so lines must be drained before the room runs out.
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

int ReceiveBuffer::readRoom() const {
    int room = kMaxFill - m_fill;
    return std::max(0, std::min(kMaxRead, room));
}

void ReceiveBuffer::commit(int count) {
    m_fill = std::min(kMaxFill, m_fill + std::max(0, count));
}

int ReceiveBuffer::append(const char* bytes, int count) {
    int take = std::min(count, readRoom());
    if (take <= 0) return 0;
    std::memcpy(m_data + m_fill, bytes, static_cast<size_t>(take));
    m_fill += take;
    return take;
}

bool ReceiveBuffer::hasCompleteLine() const {
    int start = m_read;
    while (start < m_fill && isLineEnd(m_data[start])) ++start;
    return start < m_fill && lineEndFrom(start) < m_fill;
}

int ReceiveBuffer::lineEndFrom(int from) const {
    int end = std::max(from, m_scanned);
    while (end < m_fill && !isLineEnd(m_data[end])) ++end;
    m_scanned = end;
    return end;
}

void ReceiveBuffer::moveUnreadToFront() {
    std::memmove(m_data, m_data + m_read, static_cast<size_t>(m_fill - m_read));
    m_fill -= m_read;
    // A search that stopped at 130 with m_read at 100 resumes at 30; the clamp covers a line taken
    // as it comes, which can put m_read past the searched part.
    m_scanned = std::max(0, m_scanned - m_read);
    m_read = 0;
}

bool ReceiveBuffer::endsWithOk() const {
    // Consumed bytes count too, so this stays true after nextLine() has taken the "OK", until more
    // bytes come or the buffer is emptied.
    return m_fill >= 4 && std::memcmp(m_data + m_fill - 4, "OK\r\n", 4) == 0;
}

std::string ReceiveBuffer::unreadText() const {
    return std::string(m_data + m_read, static_cast<size_t>(m_fill - m_read));
}

std::optional<std::string> ReceiveBuffer::splitAsItComes() {
    if (m_lfMayFollow && m_read < m_fill && m_data[m_read] == '\n') ++m_read;  // the CR's own LF
    m_lfMayFollow = false;
    // Starts at m_read, not at m_scanned: hasCompleteLine() may have searched past a leading CR or
    // LF, which here ends an empty line.
    int end = m_read;
    while (end < m_fill && !isLineEnd(m_data[end])) ++end;
    if (end == m_fill) return std::nullopt;  // not complete yet; the unread bytes stay
    std::string line(m_data + m_read, static_cast<size_t>(end - m_read));
    m_read = end + 1;
    // Only a CR takes an LF along: in "\n\n" the second LF is a line end of its own.
    if (m_read < m_fill && m_data[m_read] == '\n' && m_data[end] == '\r') ++m_read;
    m_lfMayFollow = m_read == m_fill && m_data[end] == '\r';
    m_nextLineAsItComes = false;
    return line;
}

std::optional<std::string> ReceiveBuffer::splitOne() {
    if (m_nextLineAsItComes) {
        if (auto line = splitAsItComes()) return line;
        if (m_read != 0) {
            moveUnreadToFront();
        } else if (m_fill >= kMaxFill) {
            reset();
            // reset() leaves the mode alone; still set, it would apply to whatever follows the
            // discarded bytes.
            m_nextLineAsItComes = false;
        }
        return std::nullopt;
    }
    for (;;) {
        int start = m_read;
        while (start < m_fill && isLineEnd(m_data[start])) ++start;
        const int end = lineEndFrom(start);
        if (end == m_fill) {
            // Steps over leading CR and LF, so that "\r\n> " leaves just 2 bytes for the prompt
            // test below.
            m_read = start;
            break;
        }
        // Complete line [start, end); the terminator and one LF after it go with it.
        m_read = end + 1;
        if (m_read < m_fill && m_data[m_read] == '\n') ++m_read;
        m_lfMayFollow = m_read == m_fill && m_data[end] == '\r';
        int first = start;
        while (first < end && m_data[first] == ' ') ++first;
        // A line of blanks only is no answer line, just as an empty one is not.
        if (first < end) return std::string(m_data + first, static_cast<size_t>(end - first));
    }
    // No complete line.
    const int left = m_fill - m_read;
    if ((left == 1 && m_data[m_read] == '>') ||
        (left == 2 && m_data[m_read] == '>' && m_data[m_read + 1] == ' ')) {
        m_read = m_fill;  // the SMS text prompt comes without a line end
        return std::string("> ");
    }
    if (m_read >= m_fill || m_fill >= kMaxFill) {
        reset();
    } else if (m_read != 0) {
        moveUnreadToFront();
    }
    return std::nullopt;
}

std::optional<std::string> ReceiveBuffer::nextLine(const LineFilter& filter) {
    for (;;) {
        std::optional<std::string> line = splitOne();
        if (!line) return std::nullopt;
        // Stays set until setErrorSeen(false); reset() does not clear it.
        if (*line == "ERROR" || *line == "RING") m_errorSeen = true;
        if (*line == "RING" || *line == "NO CARRIER") continue;
        if (filter && filter(*line)) continue;
        return line;
    }
}

}  // namespace ravhelm
