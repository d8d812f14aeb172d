/*
 * Fuzzes the two preview-line functions against each other. Four hundred random bodies are built
 * from a fixed word list that mixes spaces, newlines, wide and accented text, a placeholder and an
 * overlong run. Each is laid out at a random width in a 9 or 15 point font, and previewLines must
 * return exactly the lines that previewLinesOfStart gives for the same body, font, width and line
 * count.
 */
#include "TestEnvironment.h"
#include "ui/library/PreviewLines.h"

#include <QApplication>
#include <QRandomGenerator>

// A card lays out only as much of a body as its lines can hold; what it shows must be what laying
// out the whole start of the body shows.
class TestPreviewLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameAsTheWholeStart() {
        const QStringList words = {QStringLiteral("a"),           QStringLiteral("summarise"),
                                   QStringLiteral("the"),         QStringLiteral("{{field}}"),
                                   QStringLiteral("WWWWWWWW"),    QStringLiteral("iiiiiiii"),
                                   QStringLiteral("\n"),          QStringLiteral("\n\n"),
                                   QStringLiteral("—"),           QStringLiteral("naïve"),
                                   QStringLiteral("日本語の文"),  QStringLiteral("1,234.56"),
                                   QStringLiteral("(quoted)"),    QStringLiteral("https://example.org/a/long/path"),
                                   QString(120, QLatin1Char('x'))};
        // A fixed seed makes every run draw the same bodies, so a failing round can be replayed as
        // it was.
        QRandomGenerator random(7);
        QFont small = QApplication::font();
        small.setPointSizeF(9);
        QFont large = QApplication::font();
        large.setPointSizeF(15);
        for (int round = 0; round < 400; ++round) {
            QString body;
            // bounded(1, 160) yields 1 to 159 words. About one word in four gets no following
            // space, which glues neighbours into longer unbroken runs.
            const int wordCount = random.bounded(1, 160);
            for (int i = 0; i < wordCount; ++i) {
                body += words.at(random.bounded(words.size()));
                if (random.bounded(4) != 0)
                    body += QLatin1Char(' ');
            }
            // Odd rounds use the 9 point font and even rounds the 15 point one.
            const QFont& font = round % 2 ? small : large;
            const int width = random.bounded(20, 900);
            // Both calls ask for 2 lines. Only the reference call is also handed 600.
            const QStringList expected = previewLinesOfStart(body, font, width, 2, 600);
            QCOMPARE(previewLines(body, font, width, 2), expected);
        }
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPreviewLines)
#include "test_preview_lines.moc"
