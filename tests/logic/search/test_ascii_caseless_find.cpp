#include "TestEnvironment.h"
#include "logic/search/AsciiCaselessFind.h"

#include <QRandomGenerator>

namespace {

// The rule the finder must equal: the text with its ASCII capitals lowered, searched plainly.
int expectedPlace(const QByteArray& text, const QByteArray& needle) {
    QByteArray lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c | 0x20);
    }
    return int(lowered.indexOf(needle));
}

} // namespace

class AsciiCaselessFindTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsWhatTheLoweredTextHolds_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("needle");
        QTest::newRow("capitals in the text") << QByteArray("Write A SUMMARY") << QByteArray("a summary");
        QTest::newRow("not beside bit 5's other bytes") << QByteArray("@[`{ a") << QByteArray("`{");
        QTest::newRow("accents are compared as they are") << QByteArray("CAFÉ café") << QByteArray("café");
        QTest::newRow("no letters") << QByteArray("x {{Field}} {{") << QByteArray("}} {{");
        QTest::newRow("needle longer than text") << QByteArray("ab") << QByteArray("abc");
        QTest::newRow("empty needle") << QByteArray("ab") << QByteArray();
        QTest::newRow("at the very end, past a block")
            << QByteArray(70, 'x') + QByteArray("Needle") << QByteArray("needle");
    }
    void findsWhatTheLoweredTextHolds() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, needle);
        QCOMPARE(findIgnoringAsciiCase(text.constData(), int(text.size()), needle.constData(), int(needle.size())),
                 expectedPlace(text, needle));
    }

    // Texts of every length around the blocks searched at once, from a small alphabet so that
    // first and last bytes often fit without the whole needle fitting.
    void randomTextsAgreeWithTheRule() {
        QRandomGenerator random(11);
        const QByteArray alphabet("aAbB{ é");
        const auto randomBytes = [&](int length) {
            QByteArray bytes;
            for (int i = 0; i < length; ++i)
                bytes.append(alphabet.at(random.bounded(int(alphabet.size()))));
            return bytes;
        };
        for (int round = 0; round < 4000; ++round) {
            const QByteArray text = randomBytes(random.bounded(100));
            QByteArray needle = randomBytes(1 + random.bounded(5)).toLower();
            // Half of the needles taken from the text itself, so they are found.
            if (random.bounded(2) == 0 && text.size() > 4) {
                const int from = random.bounded(int(text.size()) - 4);
                needle = text.mid(from, 1 + random.bounded(4)).toLower();
            }
            QCOMPARE(findIgnoringAsciiCase(text.constData(), int(text.size()), needle.constData(), int(needle.size())),
                     expectedPlace(text, needle));
        }
    }
};

CORVANTHINE_TEST_MAIN(AsciiCaselessFindTest)
#include "test_ascii_caseless_find.moc"
