#include "TestEnvironment.h"
#include "ui/library/PromptRowTextLine.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

// A card's lines are drawn from layouts kept with the card once it is drawn again: they must show
// exactly what drawing the text into its box shows, in every font size and box height the cards use, on plain and sharp
// screens.
class TestPromptRowTextLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawsWhatDrawTextDraws_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << QStringLiteral("Prompt 4321 — summarise the text");
        QTest::newRow("descenders") << QStringLiteral("gypq_ jQ|");
        QTest::newRow("placeholders") << QStringLiteral("{{field3}} and {name} & &&");
        QTest::newRow("accents") << QStringLiteral("naïve Ünïcödé ß");
        QTest::newRow("right to left") << QStringLiteral("bidi עברית text");
        QTest::newRow("wide") << QStringLiteral("日本語の文 😀");
        QTest::newRow("elided") << QStringLiteral("W") + QChar(0x2026);
        // Texts drawText breaks or spaces in its own way.
        QTest::newRow("tab") << QStringLiteral("tab\there");
        QTest::newRow("line break") << QStringLiteral("two\nlines");
        QTest::newRow("line separator") << QStringLiteral("two") + QChar(QChar::LineSeparator) +
                                               QStringLiteral("lines");
        QTest::newRow("empty") << QString();
    }

    void drawsWhatDrawTextDraws() {
        QFETCH(QString, text);
        for (const qreal pointSize : {9.0, 11.5, 13.0, 15.5}) {
            for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold}) {
                QFont font = QApplication::font();
                font.setPointSizeF(pointSize);
                font.setWeight(weight);
                const PromptRowTextLine line(text, font);
                QCOMPARE(line.text(), text);
                for (const qreal ratio : {1.0, 2.0}) {
                    // Boxes as tall as the font's line, and taller by an even or odd amount.
                    for (const int extra : {0, 1, 4}) {
                        const QRect box(5, 7, 260, QFontMetrics(font).height() + extra);
                        const auto drawn = [&](const auto& draw) {
                            QImage image(280, 64, QImage::Format_ARGB32_Premultiplied);
                            image.setDevicePixelRatio(ratio);
                            image.fill(Qt::transparent);
                            QPainter painter(&image);
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.setFont(font);
                            painter.setPen(Qt::black);
                            draw(painter);
                            return image;
                        };
                        const QImage expected = drawn([&](QPainter& painter) {
                            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
                        });
                        // The first draw, and the later ones from the kept layout.
                        const QImage first = drawn([&](QPainter& painter) { line.draw(painter, box); });
                        const QImage later = drawn([&](QPainter& painter) { line.draw(painter, box); });
                        if (first != expected || later != expected)
                            QFAIL(qPrintable(QStringLiteral("differs at %1 pt, weight %2, ratio %3, box height %4")
                                                 .arg(pointSize)
                                                 .arg(int(weight))
                                                 .arg(ratio)
                                                 .arg(box.height())));
                    }
                }
            }
        }
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPromptRowTextLine)
#include "test_prompt_row_text_line.moc"
