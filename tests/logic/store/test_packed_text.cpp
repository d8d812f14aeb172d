/*
 * Checks that a PackedText read back gives the text it was made from, whether it came from a
 * shared PackedTextWriter or was built alone from a QString. It also checks that it gives the same
 * bytes as TextBytes::fromText and stays readable after its writer is destroyed. Equality compares
 * content, while isSameAs tells whether two values are the same packed copy.
 */
#include "TestEnvironment.h"
#include "logic/store/PackedText.h"
#include "logic/store/TextBytes.h"

#include <memory>

class PackedTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Texts packed side by side, or each on its own, come back as given and outlive their writer.
    void textsComeBackAsGiven() {
        // One text of each kind, including an empty one, a broken surrogate and two long ones.
        // Each is added forty times, so most of them end up sharing a writer.
        const QStringList texts = {
            QString(),
            QStringLiteral("plain ASCII"),
            QStringLiteral("Ünïcode 😀 “quoted” 한국어"),
            QString("broken ") + QChar(0xD83D) + " pair",
            QString(400000, QLatin1Char('x')), // longer than is packed with others
            QString(300000, QChar(0x00E9)),
        };
        QList<PackedText> packed;
        {
            auto writer = std::make_unique<PackedTextWriter>();
            for (int round = 0; round < 40; ++round) {
                for (const QString& text : texts)
                    packed.append(writer->add(text));
            }
        }
        // Index i maps back to its source text by i % 6, the order in which the rounds added them.
        for (qsizetype i = 0; i < packed.size(); ++i) {
            const QString& text = texts.at(i % texts.size());
            QCOMPARE(packed.at(i).toText(), text);
            QCOMPARE(packed.at(i).bytes(), QByteArrayView(TextBytes::fromText(text)));
            QCOMPARE(PackedText(text).toText(), text);
        }
    }

    void equalityIsByContent() {
        PackedTextWriter writer;
        const PackedText first = writer.add(u"same");
        const PackedText copy = first;
        const PackedText elsewhere = writer.add(u"same");
        QVERIFY(copy.isSameAs(first));
        QVERIFY(!elsewhere.isSameAs(first));
        QVERIFY(elsewhere == first);
        QVERIFY(PackedText(u"other") != first);
        // A default PackedText counts as the empty text, and its data still ends in a zero byte.
        QVERIFY(PackedText() == PackedText(u""));
        QCOMPARE(PackedText().data()[0], '\0');
    }
};

CORVANTHINE_TEST_MAIN(PackedTextTest)
#include "test_packed_text.moc"
