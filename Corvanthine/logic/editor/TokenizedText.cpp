/*
 * Splits plain text into pieces (runs of text, placeholders and line breaks) and keeps it twice:
 * m_plain as given, and m_document, where each placeholder is one U+FFFC and each line break one
 * U+2029. Each piece records its start in both texts and its plain length. Pieces are appended in
 * text order, so both starts rise through m_pieces and binary searches can map positions either
 * way. changeTo compares two such documents character by character and returns the smallest range
 * to replace.
 */
#include "logic/editor/TokenizedText.h"

#include "logic/prompts/Placeholders.h"

#include <algorithm>

namespace {

constexpr QChar tokenCharacter = QChar::ObjectReplacementCharacter;
constexpr QChar breakCharacter = QChar::ParagraphSeparator;

} // namespace

bool TokenizedText::isLineBreakStart(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

TokenizedText TokenizedText::fromPlainText(const QString& plain) {
    TokenizedText layout;
    layout.m_plain.reserve(plain.size());
    layout.m_document.reserve(plain.size());
    const QStringView text(plain);
    qsizetype position = 0;
    for (const PlaceholderMatch& match : findVariableMatches(plain)) {
        // A match that starts inside text already taken is skipped, so overlapping matches never
        // take the same characters twice.
        if (match.location < position)
            continue;
        layout.appendTextWithBreaks(text.mid(position, match.location - position));
        layout.appendToken(match.name(plain), text.mid(match.location, match.length));
        position = match.location + match.length;
    }
    layout.appendTextWithBreaks(text.mid(position));
    return layout;
}

void TokenizedText::appendTextWithBreaks(QStringView text) {
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreakStart(text[i]))
            continue;
        appendText(text.mid(runStart, i - runStart));
        // CR followed by LF is one break: "a\r\nb" gives text "a", a break of plain length 2 and
        // text "b", so the document is 3 characters long against 4 in plain.
        const qsizetype length = (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        appendLineBreak(text.mid(i, length));
        i += length - 1;
        runStart = i + 1;
    }
    appendText(text.mid(runStart));
}

void TokenizedText::appendText(QStringView text) {
    if (text.isEmpty())
        return;
    // Text joins a preceding text piece, so two text pieces never stand side by side, and a text
    // piece has the same length in both texts.
    if (!m_pieces.isEmpty() && m_pieces.last().kind == PieceKind::Text) {
        m_pieces.last().plainLength += text.size();
    } else {
        m_pieces.append({PieceKind::Text, m_document.size(), m_plain.size(), text.size(), {}});
    }
    m_plain.append(text);
    m_document.append(text);
}

void TokenizedText::appendToken(const QString& name, QStringView placeholderText) {
    // A token keeps the whole placeholder in plain text but only one character in the document.
    m_pieces.append({PieceKind::Token, m_document.size(), m_plain.size(), placeholderText.size(), name});
    m_plain.append(placeholderText);
    m_document.append(tokenCharacter);
}

void TokenizedText::appendLineBreak(QStringView separator) {
    m_pieces.append({PieceKind::LineBreak, m_document.size(), m_plain.size(), separator.size(), {}});
    m_plain.append(separator);
    m_document.append(breakCharacter);
}

QStringView TokenizedText::plainTextOf(const Piece& piece) const {
    return QStringView(m_plain).mid(piece.plainOffset, piece.plainLength);
}

qsizetype TokenizedText::tokenCount() const {
    return std::count_if(m_pieces.begin(), m_pieces.end(),
                         [](const Piece& piece) { return piece.kind == PieceKind::Token; });
}

qsizetype TokenizedText::pieceAtDocument(qsizetype documentPosition) const {
    // The last piece starting at or before the position, or -1 when none does, as with no pieces
    // at all.
    const auto after =
        std::upper_bound(m_pieces.begin(), m_pieces.end(), documentPosition,
                         [](qsizetype position, const Piece& piece) { return position < piece.documentPosition; });
    return (after - m_pieces.begin()) - 1;
}

qsizetype TokenizedText::pieceAtPlain(qsizetype plainOffset) const {
    const auto after =
        std::upper_bound(m_pieces.begin(), m_pieces.end(), plainOffset,
                         [](qsizetype offset, const Piece& piece) { return offset < piece.plainOffset; });
    return (after - m_pieces.begin()) - 1;
}

qsizetype TokenizedText::plainOffset(qsizetype documentPosition) const {
    if (documentPosition <= 0)
        return 0;
    if (documentPosition >= documentLength())
        return m_plain.size();
    // In the "a\r\nb" example, document position 2 falls in the "b" piece, which starts at
    // document 2 and plain 3, so the result is 3.
    const Piece& piece = m_pieces.at(pieceAtDocument(documentPosition));
    // Inside a text piece the two count alike; any other piece starts exactly at the position.
    return piece.plainOffset + (documentPosition - piece.documentPosition);
}

qsizetype TokenizedText::documentPosition(qsizetype plainOffset) const {
    if (plainOffset <= 0)
        return 0;
    if (plainOffset >= m_plain.size())
        return documentLength();
    const Piece& piece = m_pieces.at(pieceAtPlain(plainOffset));
    if (piece.kind == PieceKind::Text)
        return piece.documentPosition + (plainOffset - piece.plainOffset);
    // An offset inside a token or a two-character break moves past it: plain 2, between CR and LF,
    // gives document 2.
    return plainOffset == piece.plainOffset ? piece.documentPosition : piece.documentPosition + 1;
}

QList<TokenizedText::Piece> TokenizedText::piecesBetween(qsizetype from, qsizetype to) const {
    QList<Piece> result;
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, documentLength());
    if (from >= to)
        return result;
    for (qsizetype index = pieceAtDocument(from); index < m_pieces.size(); ++index) {
        // Text pieces are cut to the range, using plainLength as their document length; tokens and
        // breaks are kept whole.
        Piece piece = m_pieces.at(index);
        if (piece.documentPosition >= to)
            break;
        if (piece.kind == PieceKind::Text) {
            const qsizetype start = std::max(from, piece.documentPosition);
            const qsizetype end = std::min(to, piece.documentPosition + piece.plainLength);
            piece.plainOffset += start - piece.documentPosition;
            piece.plainLength = end - start;
            piece.documentPosition = start;
        }
        result.append(piece);
    }
    return result;
}

bool TokenizedText::sameCharacter(qsizetype position, const TokenizedText& other, qsizetype otherPosition) const {
    const QChar c = m_document.at(position);
    if (c != other.m_document.at(otherPosition))
        return false;
    if (c != tokenCharacter && c != breakCharacter)
        return true;
    // The same character may stand for different tokens or breaks, or for a plain U+FFFC in the text.
    const Piece& mine = m_pieces.at(pieceAtDocument(position));
    const Piece& theirs = other.m_pieces.at(other.pieceAtDocument(otherPosition));
    // Tokens or breaks match only when their plain texts do; a literal U+FFFC in the plain text
    // belongs to a text piece, so it never matches a token.
    return mine.kind == theirs.kind && plainTextOf(mine) == other.plainTextOf(theirs);
}

TokenizedText::Change TokenizedText::changeTo(const TokenizedText& wanted) const {
    const qsizetype currentLength = documentLength();
    const qsizetype wantedLength = wanted.documentLength();
    const qsizetype shorter = std::min(currentLength, wantedLength);

    qsizetype prefix = 0;
    while (prefix < shorter && sameCharacter(prefix, wanted, prefix))
        ++prefix;
    qsizetype suffix = 0;
    // Bounded by shorter - prefix so that the suffix never overlaps the prefix.
    while (suffix < shorter - prefix && sameCharacter(currentLength - 1 - suffix, wanted, wantedLength - 1 - suffix))
        ++suffix;

    // A replacement that starts or ends between the halves of a surrogate pair would leave a lone half
    // in the document for a moment; widen it to the whole pair.
    if (prefix > 0 && m_document.at(prefix - 1).isHighSurrogate())
        --prefix;
    // The character at currentLength - suffix is the first one of the suffix; a low surrogate
    // there means its high half lies inside the changed range.
    if (suffix > 0 && m_document.at(currentLength - suffix).isLowSurrogate())
        --suffix;

    // For example, "abc" to "axc" gives prefix 1 and suffix 1: start at 1, replacing one character
    // with one.
    return {prefix, currentLength - prefix - suffix, wantedLength - prefix - suffix};
}
