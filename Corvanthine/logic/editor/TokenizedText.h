#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A prompt body as the token text view shows it: every placeholder that findVariableMatches finds is
// one token, every line break one paragraph break, and the rest is text, unit for unit. The view's
// document counts a token and a break as one character each ("document positions"), the body counts
// UTF-16 units ("plain offsets"); this class maps between the two and says which part of a document
// has to change to show another body, so the view never rebuilds what is already right.
class TokenizedText {
public:
    enum class PieceKind { Text, Token, LineBreak };

    struct Piece {
        PieceKind kind = PieceKind::Text;
        qsizetype documentPosition = 0;
        qsizetype plainOffset = 0;
        qsizetype plainLength = 0;
        // A token's placeholder name ("name" for "{{ name }}"); its whole placeholder text, braces and
        // white space included, is the piece's plain text.
        QString name;

        qsizetype documentLength() const { return kind == PieceKind::Text ? plainLength : 1; }
    };

    // Where a document and the one wanted differ: the current document's range [position, position +
    // removedLength) is to be replaced by the wanted document's range [position, position + insertedLength).
    struct Change {
        qsizetype position = 0;
        qsizetype removedLength = 0;
        qsizetype insertedLength = 0;

        bool isEmpty() const { return removedLength == 0 && insertedLength == 0; }
    };

    // The body with its placeholders as tokens. Line breaks are every sequence that a text document
    // turns into a new paragraph ("\r\n", "\r", "\n", U+2029 and the two frame marks U+FDD0, U+FDD1),
    // each kept as written so the body reads back unchanged.
    static TokenizedText fromPlainText(const QString& plain);

    // Building a layout piece by piece, as a document is read back. Text must hold no line break.
    void appendText(QStringView text);
    void appendToken(const QString& name, QStringView placeholderText);
    void appendLineBreak(QStringView separator);

    const QString& plainText() const { return m_plain; }
    const QList<Piece>& pieces() const { return m_pieces; }
    QStringView plainTextOf(const Piece& piece) const;
    qsizetype documentLength() const { return m_document.size(); }
    qsizetype tokenCount() const;

    // The plain offset in front of the character at a document position (clamped to the document).
    qsizetype plainOffset(qsizetype documentPosition) const;
    // The document position of a plain offset; an offset inside a token or inside "\r\n" maps behind it,
    // so a caret never lands in the middle of either.
    qsizetype documentPosition(qsizetype plainOffset) const;

    // The pieces that cover the document range [from, to), text pieces cut to the range.
    QList<Piece> piecesBetween(qsizetype from, qsizetype to) const;

    // The smallest single replacement that turns this document into the wanted one. Tokens compare by
    // their placeholder text and breaks by their separator; surrogate pairs are never split.
    Change changeTo(const TokenizedText& wanted) const;

private:
    static bool isLineBreakStart(QChar c);
    qsizetype pieceAtDocument(qsizetype documentPosition) const;
    qsizetype pieceAtPlain(qsizetype plainOffset) const;
    bool sameCharacter(qsizetype position, const TokenizedText& other, qsizetype otherPosition) const;
    void appendTextWithBreaks(QStringView text);

    QString m_plain;
    // What the document holds: text as is, U+FFFC for a token and U+2029 for a break.
    QString m_document;
    QList<Piece> m_pieces;
};
