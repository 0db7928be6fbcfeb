// CardMoves.h - the folder's log of cards moved out of (or deleted from) files holding several
// cards, kept until those files have dropped them, and the check that cutting a card out of
// such a file leaves every other card and piece of text of it reading as before.
//
// A card leaves a multi-card file (an address-book export) in two writes: its own file, then
// the multi-card file rewritten without it. A program killed between the two would leave the
// card in both files: two contacts for one card, the older one still in the export. So each
// move is noted in the log before the card's own file is written; a read of the folder hides a
// card of a multi-card file that a note names (by the digest of its bytes) once the note's own
// file holds the card's UID, and the next rewrite of that file drops the card and its note.
//
// A card stays in its file, hidden by a note marked as kept, when cutting it out would change
// how a neighbour reads: a malformed card without END, closed by the card's BEGIN, would run on
// into the text after the card.
#pragma once

#include "outlook/VCard.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace corvane {

struct CardMove {
    QString file;       // the multi-card file's name in the folder
    QByteArray digest;  // cardDigest() of the card's bytes there
    QString movedTo;    // the name of the card's own file; empty for a deleted card
    QString uid;        // the UID that file holds
    bool kept = false;  // the card stays in its file on purpose (hidden), not a move cut short
};

// The log is a file of the folder that no address book reads (its name does not end in .vcf).
class CardMoveLog {
public:
    explicit CardMoveLog(const QString& folder);
    // The notes; a line that cannot be read is passed over.
    std::vector<CardMove> read() const;
    // Adds one note, written out before it returns. Throws ContactStoreError when it cannot.
    void append(const CardMove& move) const;
    // Replaces the notes (atomically); with none left the log is removed. Throws on failure.
    void write(const std::vector<CardMove>& moves) const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The digest by which a note names a card: SHA-1 (hex) of its bytes, blank lines around them
// left out.
QByteArray cardDigest(QByteArrayView card);

// The spans (cards scanFile() found in bytes) that can be cut out of bytes without changing how
// any other card or text of it reads; the others have to stay.
std::vector<VCard::CardSpan> spansSafeToCut(const QByteArray& bytes, std::vector<VCard::CardSpan> spans);

}  // namespace corvane
