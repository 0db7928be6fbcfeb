// ReceiveBuffer.h - the fixed receive buffer of the link and the splitter that cuts the
// handset's byte stream into answer lines. No port in sight: bytes go in with append(),
// lines come out of nextLine().
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace ravhelm {

class ReceiveBuffer {
public:
    static constexpr int kSize = 20480;
    static constexpr int kMaxFill = kSize - 1;  // one byte always stays free
    static constexpr int kMaxRead = 2048;       // bytes asked of one read

    // Lines the splitter drops besides "RING" and "NO CARRIER" (the new-SMS report).
    using LineFilter = std::function<bool(const std::string&)>;

    // Room for the next read: at most kMaxRead and never more than the buffer has left.
    int readRoom() const;
    char* writePosition() { return m_data + m_fill; }
    // Records that count bytes were written at writePosition().
    void commit(int count);
    // Copies bytes in (tests, and callers that read elsewhere); cut to readRoom().
    int append(const char* bytes, int count);

    // The next complete answer line, or none. A CR or LF after at least one other byte ends a
    // line; one LF right after it goes with it; leading CR, LF and blanks are cut off, and a
    // line left empty by that (blanks only) is dropped like an empty one. Bytes already
    // searched for a line end are not searched again, so a long line that arrives in small
    // pieces costs time in proportion to its length.
    // ">", with or without a blank, as the only bytes left is the SMS text prompt "> ". "RING",
    // "NO CARRIER" and lines the filter takes are dropped. An exact "ERROR" or "RING"
    // sets errorSeen. When nothing is complete the unread rest moves to the front, and a full
    // buffer without a line end is emptied so that reading can go on.
    std::optional<std::string> nextLine(const LineFilter& filter = {});

    // The next line is taken as it comes, up to its CR or LF, even when empty and without
    // cutting leading blanks (the body line of a new-SMS report, which may be empty).
    void takeNextLineAsItComes() { m_nextLineAsItComes = true; }

    // True when a complete line (a CR or LF after a non-CR/LF byte) waits unread.
    bool hasCompleteLine() const;
    // True when the received bytes end with "OK" CR LF.
    bool endsWithOk() const;
    // The unread bytes as they came.
    std::string unreadText() const;
    int unreadCount() const { return m_fill - m_read; }
    int fill() const { return m_fill; }

    void reset() {
        m_fill = 0;
        m_read = 0;
        m_scanned = 0;
        m_lfMayFollow = false;
    }

    bool errorSeen() const { return m_errorSeen; }
    void setErrorSeen(bool seen) { m_errorSeen = seen; }

private:
    std::optional<std::string> splitOne();
    std::optional<std::string> splitAsItComes();
    // Index of the first line end at or after from, or m_fill; resumes where the last search
    // of the same unread line stopped.
    int lineEndFrom(int from) const;
    void moveUnreadToFront();

    char m_data[kSize];
    int m_fill = 0;
    int m_read = 0;
    bool m_errorSeen = false;
    bool m_nextLineAsItComes = false;
    bool m_lfMayFollow = false;  // the last line ended with a CR that was the last byte read
    // Bytes before this index (and from the start of the unread line) hold no line end.
    mutable int m_scanned = 0;
};

}  // namespace ravhelm
