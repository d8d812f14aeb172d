/*
 * Table test for colorFromHex. Each row pairs input text with the expected colour. Six or three
 * hex digits are accepted, with #, blanks, punctuation or symbols at the ends removed. Other forms
 * give black: a wrong digit count, 0x, a sign, an inner blank, a letter or mark at an end, or
 * full-width digits. Every result is checked as an RGB colour with full alpha.
 */
#include "TestEnvironment.h"
#include "logic/prompts/HexColor.h"

class TestHexColor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");

        const QColor purple(124, 92, 252);
        const QColor black(0, 0, 0);
        QTest::newRow("six digits") << "7C5CFC" << purple;
        QTest::newRow("lower case with #") << "#7c5cfc" << purple;
        QTest::newRow("blanks, # and ; at the ends") << "  #7C5CFC; " << purple;
        QTest::newRow("Unicode punctuation at the ends") << QString::fromUtf8("«7C5CFC»") << purple;
        QTest::newRow("symbol beyond the BMP at the start") << QString::fromUtf8("🎨7C5CFC") << purple;
        QTest::newRow("three digits, white") << "#FFF" << QColor(255, 255, 255);
        // Each digit d becomes d×17: F→255, 0→0, A→170.
        QTest::newRow("three digits scale by 15") << "F0A" << QColor(255, 0, 170);

        // Every row from here on falls back to black.
        QTest::newRow("empty") << "" << black;
        QTest::newRow("lone #") << "#" << black;
        QTest::newRow("five digits") << "7C5CF" << black;
        QTest::newRow("eight digits with alpha") << "7C5CFC80" << black;
        QTest::newRow("not hexadecimal") << "7C5CFG" << black;
        QTest::newRow("0x prefix, six digits") << "0x7C5CFC" << black;
        QTest::newRow("0x prefix, three characters") << "0xF" << black;
        QTest::newRow("blank inside") << "7C 5CFC" << black;
        // 17 digits exceed 64 bits.
        QTest::newRow("more than 64 bits") << "7C5CFC7C5CFC7C5CF" << black;
        QTest::newRow("sign") << "-7C5CF" << black;
        // Letters are not removed from the ends, so the text is not pure hex and gives black.
        QTest::newRow("letter with accent stays") << QString::fromUtf8("é7C5CF") << black;
        QTest::newRow("combining mark stays") << QString::fromUtf8("7C5CFC\u0301") << black;
        QTest::newRow("letter beyond the BMP stays") << QString::fromUtf8("𝐀7C5CF") << black;
        QTest::newRow("full-width digits") << QString::fromUtf8("７C5CFC") << black;
    }

    void colors() {
        QFETCH(QString, text);
        QFETCH(QColor, expected);

        const QColor color = colorFromHex(text);
        // The fallback is also an opaque RGB colour, not an invalid QColor.
        QCOMPARE(color.spec(), QColor::Rgb);
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(color.alphaF(), 1.0f);
    }
};

CORVANTHINE_TEST_MAIN(TestHexColor)
#include "test_hex_color.moc"
