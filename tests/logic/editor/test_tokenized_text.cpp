/*
 * Tests TokenizedText, which splits a plain-text body into text, token and line-break pieces and
 * maps plain-text offsets to document positions and back. In a document each token and each line
 * break fills one position, whatever its length in plain text. The helpers rebuild a layout piece
 * by piece, as a view reads it back, or hold a whole body as one text piece, as after a keystroke.
 * The tests check which brace forms become tokens and that the body survives a round trip. They
 * also check how offsets map both ways, and that changeTo reports a document range whose
 * replacement by the target's pieces gives the wanted body.
 */
#include "TestEnvironment.h"
#include "logic/editor/TokenizedText.h"

// Registered so a whole layout can sit in a data row of changeTo_data and come back through
// QFETCH.
Q_DECLARE_METATYPE(TokenizedText)

using Kind = TokenizedText::PieceKind;

namespace {

// Collects, in order, the plain text each token piece covers, braces and blanks included, so rows
// can compare with strings such as "{{ name }}".
QStringList tokenTexts(const TokenizedText& layout) {
    QStringList texts;
    for (const TokenizedText::Piece& piece : layout.pieces()) {
        if (piece.kind == Kind::Token)
            texts.append(layout.plainTextOf(piece).toString());
    }
    return texts;
}

// The layout as the view reads it back from its document, piece by piece.
TokenizedText rebuilt(const TokenizedText& layout) {
    TokenizedText copy;
    for (const TokenizedText::Piece& piece : layout.pieces()) {
        const QStringView text = layout.plainTextOf(piece);
        // Each piece is appended again with its own kind, name and plain text, so the copy should
        // match the original piece for piece.
        switch (piece.kind) {
        case Kind::Text:
            copy.appendText(text);
            break;
        case Kind::Token:
            copy.appendToken(piece.name, text);
            break;
        case Kind::LineBreak:
            copy.appendLineBreak(text);
            break;
        }
    }
    return copy;
}

// A document that shows the whole body as text, as it stands right after a keystroke.
TokenizedText typed(const QString& text) {
    // Even a body full of braces stays a single text piece here, so changeTo has to work out where
    // tokens belong.
    TokenizedText layout;
    layout.appendText(text);
    return layout;
}

} // namespace

class TestTokenizedText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("double and single")
            << "Hello {{name}} and {name}" << QStringList{"{{name}}", "{name}"} << QStringList{"name", "name"};
        QTest::newRow("blanks inside") << "{{ name }}" << QStringList{"{{ name }}"} << QStringList{"name"};
        QTest::newRow("single with blanks") << "{ a }" << QStringList{"{ a }"} << QStringList{"a"};
        // A token needs matching braces: two with two or one with one; mixed counts make none.
        QTest::newRow("two open, one close") << "{{name}" << QStringList{} << QStringList{};
        QTest::newRow("one open, two close") << "{name}}" << QStringList{} << QStringList{};
        // With surplus braces the innermost matching pair becomes the token and the outer braces
        // stay text.
        QTest::newRow("triple braces") << "{{{name}}}" << QStringList{"{{name}}"} << QStringList{"name"};
        QTest::newRow("extra closing brace") << "{{x}}}" << QStringList{"{{x}}"} << QStringList{"x"};
        QTest::newRow("nested singles") << "{{a}{b}}" << QStringList{} << QStringList{};
        QTest::newRow("double then single") << "{{a}}{b}" << QStringList{"{{a}}", "{b}"} << QStringList{"a", "b"};
        QTest::newRow("two singles") << "{a}{b}" << QStringList{"{a}", "{b}"} << QStringList{"a", "b"};
        // The following rows admit ASCII letters and digits as a name and reject an empty name, an
        // inner blank and é.
        QTest::newRow("empty braces") << "{}" << QStringList{} << QStringList{};
        QTest::newRow("empty double braces") << "{{}}" << QStringList{} << QStringList{};
        QTest::newRow("blank in name") << "{{first name}}" << QStringList{} << QStringList{};
        QTest::newRow("letter outside ASCII") << QString::fromUtf8("{é}") << QStringList{} << QStringList{};
        QTest::newRow("digit") << "{0}" << QStringList{"{0}"} << QStringList{"0"};
        // The dollar sign stays text in front of an ordinary single-brace token.
        QTest::newRow("dollar sign") << "${var}" << QStringList{"{var}"} << QStringList{"var"};
        QTest::newRow("JSON keys") << "{\"key\": 1, \"other\" :2}" << QStringList{} << QStringList{};
        // Each repeat makes its own token, and names keep their case.
        QTest::newRow("repeats and case")
            << "{{a}} {{a}} {b} {B}" << QStringList{"{{a}}", "{{a}}", "{b}", "{B}"} << QStringList{"a", "a", "b", "B"};
        // Blanks around a name may include line breaks, and the token's text keeps them.
        QTest::newRow("spread over lines") << "{\nx\n}" << QStringList{"{\nx\n}"} << QStringList{"x"};
        QTest::newRow("empty") << "" << QStringList{} << QStringList{};
        QTest::newRow("surrogate pair first") << QString::fromUtf8("😀{a}") << QStringList{"{a}"} << QStringList{"a"};
        // CRLF, CR, U+2029 and LF must all come back unchanged through the round trip and the
        // rebuilt copy.
        QTest::newRow("every kind of line break")
            << QString::fromUtf8("a\r\nb\rc\u2029d\ne\r\n\r\n") << QStringList{} << QStringList{};
        QTest::newRow("placeholder over CRLF") << "x{\r\ny\r\n}z" << QStringList{"{\r\ny\r\n}"} << QStringList{"y"};
        // These characters must pass through as plain text and never produce a token.
        QTest::newRow("frame marks and object character")
            << QString::fromUtf8("a\uFDD0b\uFDD1c\uFFFCd") << QStringList{} << QStringList{};
        QTest::newRow("no-break space and line separator")
            << QString::fromUtf8("a\u00A0{b}\u2028c") << QStringList{"{b}"} << QStringList{"b"};
    }

    void roundTrip() {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QFETCH(QStringList, names);

        const TokenizedText layout = TokenizedText::fromPlainText(text);
        QCOMPARE(layout.plainText(), text);
        QCOMPARE(tokenTexts(layout), tokens);
        QStringList tokenNames;
        for (const TokenizedText::Piece& piece : layout.pieces()) {
            if (piece.kind == Kind::Token)
                tokenNames.append(piece.name);
        }
        QCOMPARE(tokenNames, names);
        // tokenCount must agree with the number of Token pieces found above.
        QCOMPARE(layout.tokenCount(), tokens.size());

        // What the view reads back from its document is the same body, and needs no change.
        const TokenizedText readBack = rebuilt(layout);
        QCOMPARE(readBack.plainText(), text);
        QVERIFY(readBack.changeTo(layout).isEmpty());

        // Every piece starts at the same place counted either way.
        for (const TokenizedText::Piece& piece : layout.pieces()) {
            QCOMPARE(layout.plainOffset(piece.documentPosition), piece.plainOffset);
            QCOMPARE(layout.documentPosition(piece.plainOffset), piece.documentPosition);
        }
        // Both ends map onto each other; for "ab{{x}}cd" that is 9 plain units and 5 positions.
        QCOMPARE(layout.documentPosition(text.size()), layout.documentLength());
        QCOMPARE(layout.plainOffset(layout.documentLength()), text.size());
    }

    // A surrogate pair counts as two units in both counts: the token starts at 2 either way, and
    // the length is 2 + 1 for the token + 2 for " x" = 5.
    void surrogatePairCountsTwoUnits() {
        const TokenizedText layout = TokenizedText::fromPlainText(QString::fromUtf8("😀{a} x"));
        QCOMPARE(layout.pieces().size(), 3);
        const TokenizedText::Piece token = layout.pieces().at(1);
        QCOMPARE(token.kind, Kind::Token);
        QCOMPARE(token.documentPosition, 2);
        QCOMPARE(token.plainOffset, 2);
        QCOMPARE(layout.documentLength(), 5);
    }

    void mapping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("plainOffset");
        QTest::addColumn<qsizetype>("documentPosition");
        QTest::addColumn<qsizetype>("plainOffsetBack");

        // "ab" + token + "cd": the token is document position 2, plain offsets 2 to 7.
        QTest::newRow("before the token") << "ab{{x}}cd" << qsizetype(2) << qsizetype(2) << qsizetype(2);
        // An offset inside a token maps to the position after it, so 4 becomes 3, which maps back
        // to 7, the token's end.
        QTest::newRow("inside the token goes behind it") << "ab{{x}}cd" << qsizetype(4) << qsizetype(3) << qsizetype(7);
        QTest::newRow("behind the token") << "ab{{x}}cd" << qsizetype(7) << qsizetype(3) << qsizetype(7);
        QTest::newRow("text after the token") << "ab{{x}}cd" << qsizetype(8) << qsizetype(4) << qsizetype(8);
        QTest::newRow("end") << "ab{{x}}cd" << qsizetype(9) << qsizetype(5) << qsizetype(9);
        // Offsets past the end clamp to the last position, 5, which maps back to 9.
        QTest::newRow("past the end") << "ab{{x}}cd" << qsizetype(40) << qsizetype(5) << qsizetype(9);
        // CRLF fills one position, so the offset between CR and LF goes to 2, after the break,
        // which is plain offset 3.
        QTest::newRow("between CR and LF goes behind") << "a\r\nb" << qsizetype(2) << qsizetype(2) << qsizetype(3);
        QTest::newRow("after CRLF") << "a\r\nb" << qsizetype(3) << qsizetype(2) << qsizetype(3);
        // Each token is one position: plain 6 follows {a}{b} (3 + 3) and is document position 2.
        QTest::newRow("two tokens") << "{a}{b}c" << qsizetype(6) << qsizetype(2) << qsizetype(6);
    }

    void mapping() {
        QFETCH(QString, text);
        QFETCH(qsizetype, plainOffset);
        QFETCH(qsizetype, documentPosition);
        QFETCH(qsizetype, plainOffsetBack);

        const TokenizedText layout = TokenizedText::fromPlainText(text);
        QCOMPARE(layout.documentPosition(plainOffset), documentPosition);
        QCOMPARE(layout.plainOffset(documentPosition), plainOffsetBack);
    }

    void changeTo_data() {
        QTest::addColumn<TokenizedText>("current");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<qsizetype>("removed");
        QTest::addColumn<qsizetype>("inserted");

        // With no change, the position is the document length: a, blank, token, blank, c gives 5,
        // and both lengths are 0.
        QTest::newRow("nothing to do") << TokenizedText::fromPlainText("a {b} c") << "a {b} c" << qsizetype(5)
                                       << qsizetype(0) << qsizetype(0);
        // "ab" and "cd" are kept, and the five text units of {{x}} are replaced by one token
        // position.
        QTest::newRow("closing brace makes a token")
            << typed("ab{{x}}cd") << "ab{{x}}cd" << qsizetype(2) << qsizetype(5) << qsizetype(1);
        // A text brace followed by the token {a} makes two positions; "{{a}" holds no token, so
        // the token at position 1 gives way to three text units.
        TokenizedText braceBeforeToken;
        braceBeforeToken.appendText(u"{");
        braceBeforeToken.appendToken("a", u"{a}");
        QTest::newRow("brace in front dissolves a token")
            << braceBeforeToken << "{{a}" << qsizetype(1) << qsizetype(1) << qsizetype(3);
        // Tokens with other names differ even though each fills one position.
        QTest::newRow("another token in the same place")
            << TokenizedText::fromPlainText("x{a}y") << "x{b}y" << qsizetype(1) << qsizetype(1) << qsizetype(1);
        // The same name in other braces is still a different token, so a token's text counts, not
        // only its name.
        QTest::newRow("same name, other braces")
            << TokenizedText::fromPlainText("{a}") << "{{a}}" << qsizetype(0) << qsizetype(1) << qsizetype(1);
        // A text U+FFFC and a token each fill one position but are not equal.
        QTest::newRow("object character is not a token") << TokenizedText::fromPlainText(QString::fromUtf8("\uFFFC"))
                                                         << "{a}" << qsizetype(0) << qsizetype(1) << qsizetype(1);
        // Line breaks compare by their characters: LF and CRLF are each one position, and one
        // replaces the other.
        QTest::newRow("other line break")
            << TokenizedText::fromPlainText("a\nb") << "a\r\nb" << qsizetype(1) << qsizetype(1) << qsizetype(1);
        // Both emoji share their leading surrogate, yet the change starts at 1 and spans both
        // units, so no pair is split.
        QTest::newRow("surrogate pair stays whole")
            << TokenizedText::fromPlainText(QString::fromUtf8("x😀y")) << QString::fromUtf8("x😁y") << qsizetype(1)
            << qsizetype(2) << qsizetype(2);
        // The long tail matches from the end and is kept; only the three units of {a} become one
        // token.
        QTest::newRow("text behind a new token stays")
            << typed("{a} and a long tail") << "{a} and a long tail" << qsizetype(0) << qsizetype(3) << qsizetype(1);
    }

    void changeTo() {
        QFETCH(TokenizedText, current);
        QFETCH(QString, wanted);
        QFETCH(qsizetype, position);
        QFETCH(qsizetype, removed);
        QFETCH(qsizetype, inserted);

        const TokenizedText target = TokenizedText::fromPlainText(wanted);
        const TokenizedText::Change change = current.changeTo(target);
        QCOMPARE(change.position, position);
        QCOMPARE(change.removedLength, removed);
        QCOMPARE(change.insertedLength, inserted);

        // Replacing that range with the wanted pieces gives the wanted body.
        TokenizedText result;
        // Each piece's text is read through the layout it came from, since its offsets refer to
        // that layout's body.
        const auto copy = [&result](const TokenizedText& from, const QList<TokenizedText::Piece>& pieces) {
            for (const TokenizedText::Piece& piece : pieces) {
                const QStringView text = from.plainTextOf(piece);
                if (piece.kind == Kind::Token)
                    result.appendToken(piece.name, text);
                else if (piece.kind == Kind::LineBreak)
                    result.appendLineBreak(text);
                else
                    result.appendText(text);
            }
        };
        // Splice the prefix of current, the inserted range of target, then current after the
        // removed range; all bounds are document positions.
        copy(current, current.piecesBetween(0, change.position));
        copy(target, target.piecesBetween(change.position, change.position + change.insertedLength));
        copy(current, current.piecesBetween(change.position + change.removedLength, current.documentLength()));
        QCOMPARE(result.plainText(), wanted);
        // The splice must also match the target piece by piece, not only in plain text.
        QVERIFY(result.changeTo(target).isEmpty());
    }
};

CORVANTHINE_TEST_MAIN(TestTokenizedText)
#include "test_tokenized_text.moc"
