/*
 * Round-trip tests for TextBytes: each row's text goes through fromText and back through toText
 * and must come back unchanged. The isUtf8 column says whether the bytes must equal Qt's own UTF-8
 * for that text. Well-formed text, including Hangul and surrogate pairs, must match it exactly.
 * Text with unpaired or swapped surrogates must give a different byte form that still reads back.
 */
#include "TestEnvironment.h"
#include "logic/store/TextBytes.h"

class TextBytesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTextComesBackAsGiven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isUtf8");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ASCII with a null character") << QString("ab") + QChar(0) + "c" << true;
        QTest::newRow("accents, a surrogate pair") << QStringLiteral("Ünïcode 😀 “quoted”") << true;
        // Hangul syllables begin with the same byte as the form of a lone surrogate.
        QTest::newRow("Hangul") << QStringLiteral("한국어 텍스트") << true;
        QTest::newRow("lone high surrogate inside") << QString("x") + QChar(0xD83D) + "y" << false;
        QTest::newRow("lone low surrogate first") << QString(QChar(0xDE00)) + "한" << false;
        QTest::newRow("swapped pair at the end") << QString("é") + QChar(0xDE00) + QChar(0xD83D) << false;
        QTest::newRow("lone surrogate beside a pair")
            << QString(QChar(0xD83D)) + QStringLiteral("😀") + QChar(0xDFFF) << false;
    }
    void everyTextComesBackAsGiven() {
        QFETCH(QString, text);
        QFETCH(bool, isUtf8);
        const QByteArray bytes = TextBytes::fromText(text);
        QCOMPARE(TextBytes::toText(bytes), text);
        // Rows marked true must encode as standard UTF-8; rows marked false must not, yet toText
        // above still restored them.
        QCOMPARE(bytes == text.toUtf8(), isUtf8);
        // The returned array must carry no spare allocation beyond its size.
        QCOMPARE(bytes.capacity(), bytes.size());
    }
};

CORVANTHINE_TEST_MAIN(TextBytesTest)
#include "test_text_bytes.moc"
