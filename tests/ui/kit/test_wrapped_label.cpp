/*
 * Checks that WrappedLabel answers each width with the same height as a plain word-wrapped QLabel
 * holding the same text and font, including after its text or font changes. plainHeight builds a
 * fresh QLabel on every call, so nothing is remembered between answers and it serves as the
 * reference.
 */
#include "TestEnvironment.h"
#include "ui/kit/WrappedLabel.h"

#include <QApplication>
#include <QLabel>

namespace {

// What a plain word-wrapped label with the same text and font gives.
int plainHeight(const QString& text, const QFont& font, int width) {
    QLabel label(text);
    label.setWordWrap(true);
    label.setFont(font);
    return label.heightForWidth(width);
}

} // namespace

class TestWrappedLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The heights it remembers follow its text and font, at every width asked in any order.
    void heightsFollowTextAndFont() {
        const QString longText = QStringLiteral("Create your first prompt to start building your library. You can "
                                                "add tags and versions anytime.");
        WrappedLabel label(longText);
        QFont font = label.font();
        // Widths repeat (360 three times, 120 and 80 twice) and move both up and down, so a height
        // kept for the wrong width shows up as a mismatch.
        const QList<int> widths{360, 120, 360, 80, 240, 120, 500, 80, 360};
        for (int width : widths)
            QCOMPARE(label.heightForWidth(width), plainHeight(longText, font, width));

        label.setText(QStringLiteral("Short"));
        for (int width : widths)
            QCOMPARE(label.heightForWidth(width), plainHeight(QStringLiteral("Short"), font, width));

        label.setText(longText);
        // The text is set back to the long one first, so these checks see only the font change.
        font.setPointSizeF(font.pointSizeF() * 2);
        label.setFont(font);
        for (int width : widths)
            QCOMPARE(label.heightForWidth(width), plainHeight(longText, font, width));
        QVERIFY(label.heightForWidth(120) > plainHeight(QStringLiteral("Short"), font, 120));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestWrappedLabel)
#include "test_wrapped_label.moc"
