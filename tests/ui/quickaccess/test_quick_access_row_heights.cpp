#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/store/PackedText.h"
#include "ui/quickaccess/QuickAccessBodyLines.h"
#include "ui/quickaccess/QuickAccessRowHeights.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <vector>

namespace {

// What a row shows of a body: none for an empty one, two lines for a long one or one with a line
// break (beyond four lines of average characters, nothing is measured), else one when the text laid
// out fits the width and two when it does not.
int laidOutLines(const QString& body, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    if (body.isEmpty())
        return 0;
    if (body.size() > 4 * width / qMax(1, metrics.averageCharWidth()) || body.contains(QLatin1Char('\n')))
        return 2;
    return metrics.horizontalAdvance(body) > width ? 2 : 1;
}

} // namespace

class TestQuickAccessRowHeights : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Most bodies are measured by adding up their characters' advances; the count must be the one
    // that laying the whole text out gives, also for a text within a pixel of the width.
    void bodyLinesAreThoseOfTheTextLaidOut() {
        const QStringList words = {
            QStringLiteral("translate"), QStringLiteral("the"),       QStringLiteral("AVAVAV"),
            QStringLiteral("To"),        QStringLiteral("Ty.Yo,"),    QStringLiteral("office"),
            QStringLiteral("affluent"),  QStringLiteral("ffi"),       QStringLiteral("WAVE"),
            QStringLiteral("1,234.56"),  QStringLiteral("{{field}}"), QStringLiteral("naïve"),
            QStringLiteral("Ça"),        QStringLiteral("ÅØÆß"),      QStringLiteral("co\u00ADop"),
            QStringLiteral("a\tb"),      QStringLiteral("\u00A0"),    QStringLiteral("e\u0301"),
            QStringLiteral("Привет"),    QStringLiteral("日本語"),    QStringLiteral("שלום"),
            QStringLiteral("😀"),         QString(QChar(0xD800)),      QStringLiteral("iiii"),
            QStringLiteral("llll"),      QStringLiteral("\n")};
        QFont plain = QApplication::font();
        QFont large = plain;
        large.setPointSizeF(15);
        QFont bold = plain;
        bold.setWeight(QFont::Bold);
        QFont italic = plain;
        italic.setItalic(true);
        QFont spaced = plain;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        const QList<QFont> fonts = {plain, large, bold, italic, spaced};
        std::vector<QuickAccessBodyLines> counters;
        for (const QFont& font : fonts)
            counters.emplace_back(font);

        QRandomGenerator random(25);
        for (int round = 0; round < 3000; ++round) {
            QString body;
            const int wordCount = random.bounded(0, 40);
            for (int i = 0; i < wordCount; ++i) {
                // Mostly plain words, so most texts take the quick way.
                body += words.at(random.bounded(random.bounded(4) ? 14 : words.size()));
                if (random.bounded(4) != 0)
                    body += QLatin1Char(' ');
            }
            const qsizetype font = random.bounded(fonts.size());
            const int laidOut = QFontMetrics(fonts.at(font)).horizontalAdvance(body);
            // Widths close to the text's own, where a sum that is off shows.
            const int width = random.bounded(3) ? laidOut + random.bounded(-3, 4) : random.bounded(1, 900);
            const int expected = laidOutLines(body, fonts.at(font), width);
            const QuickAccessBodyLines& counter = counters.at(size_t(font));
            QCOMPARE(counter.count(body, width), expected);
            QCOMPARE(counter.count(PackedText(body), width), expected);
        }
    }

    // A kept height is that of the prompt as measured now: for the width asked about, in the font
    // set last, of the library's generation given last.
    void keptHeightsFollowTheWidthTheFontAndTheLibrary() {
        // The rows' sizes are steps of the type scale, which follows the application's font.
        const QFont desktop = QApplication::font();
        QFont font = desktop;
        font.setPointSizeF(10);
        QApplication::setFont(font);
        QuickAccessRowHeights heights;
        heights.setFont(font);
        const QFontMetrics body(heights.metrics().body);
        const QString text = QStringLiteral("A body that fills its row to the last pixel");
        const int width = body.horizontalAdvance(text);
        Prompt prompt(QStringLiteral("Title"), text,
                      {std::make_shared<Tag>(QStringLiteral("t"), QStringLiteral("000000"))});
        const auto height = [&](int lines) { return heights.metrics().promptRowHeight(lines, true); };
        quint64 generation = 1;
        const auto measured = [&](int textWidth) {
            heights.beginPass(generation, 3, textWidth);
            return heights.promptRowHeight(prompt, 2);
        };
        QCOMPARE(measured(width), height(1));
        QCOMPARE(measured(width - 1), height(2));
        QCOMPARE(measured(width), height(1));
        QCOMPARE(measured(width + 40), height(1));
        QCOMPARE(measured(width - 1), height(2));
        QCOMPARE(measured(width), height(1));

        // A larger font makes the same text wider at the same width.
        font.setPointSizeF(12);
        QApplication::setFont(font);
        heights.setFont(font);
        QCOMPARE(measured(width), height(2));

        // Measured once for the library's generation; a new generation measures again.
        prompt.update(prompt.title(), QString());
        QCOMPARE(measured(width), height(2));
        generation = 2;
        QCOMPARE(measured(width), height(0));
        QApplication::setFont(desktop);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestQuickAccessRowHeights)
#include "test_quick_access_row_heights.moc"
