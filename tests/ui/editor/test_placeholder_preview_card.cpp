/*
 * Checks how PlaceholderPreviewCard finds placeholders in a body text and lists them. A data table
 * of texts and expected names covers unclosed braces, single and double braces, inner blanks,
 * duplicates, sorting, markup and names with dots and dashes. The helpers read what the card
 * shows, the visible variableName labels and the noVariablesLabel, so each row checks that
 * variables() and the display agree. The later tests follow the list as text changes and drive the
 * collapse button, while collapsed nothing is scanned.
 */
#include "TestEnvironment.h"
#include "ui/editor/PlaceholderPreviewCard.h"
#include "ui/kit/AppearancePalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>

namespace {

QStringList listedNames(const PlaceholderPreviewCard& card) {
    QStringList names;
    // isVisibleTo(&card) counts a label only if it would show whenever the card shows, so labels
    // the card has hidden are left out.
    for (QLabel* label : card.findChildren<QLabel*>(QStringLiteral("variableName"))) {
        if (label->isVisibleTo(&card))
            names.append(label->text());
    }
    return names;
}

// True only when a visible noVariablesLabel holds exactly that sentence; false when no such label
// is visible.
bool showsNoVariables(const PlaceholderPreviewCard& card) {
    for (QLabel* label : card.findChildren<QLabel*>(QStringLiteral("noVariablesLabel"))) {
        if (label->isVisibleTo(&card))
            return label->text() == QStringLiteral("No variables detected yet.");
    }
    return false;
}

} // namespace

class TestPlaceholderPreviewCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installFusionStyle(); }

    void listsThePlaceholdersOfTheBody_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");

        // An open brace that never closes gives no variable.
        QTest::newRow("none") << "Plain text, {not closed" << QStringList{};
        // {{a}} and {a} name the same variable; names come once each and sorted, so a before b.
        QTest::newRow("sorted, once each") << "{b} then {{a}} and {a}" << QStringList{"a", "b"};
        // Blanks inside the braces are dropped, and {"key": 1} gives key, so the sorted list is
        // key, spaced.
        QTest::newRow("blanks inside and a JSON key") << "{{ spaced }} {\"key\": 1}" << QStringList{"key", "spaced"};
        // Markup or an entity inside braces gives no variable at all.
        QTest::newRow("shown as written") << "{{<b>bold</b>}} {{&amp;}}" << QStringList{};
        QTest::newRow("dotted and dashed") << "{user.first-name}" << QStringList{"user.first-name"};
    }

    void listsThePlaceholdersOfTheBody() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        PlaceholderPreviewCard card;
        card.resize(300, 300);
        card.show();
        card.setText(text);
        QCOMPARE(card.variables(), names);
        QCOMPARE(listedNames(card), names);
        // The no-variables line shows exactly when the expected list is empty.
        QCOMPARE(showsNoVariables(card), names.isEmpty());
    }

    void followsTheTyping() {
        PlaceholderPreviewCard card;
        card.show();
        // A half-typed {na is not yet a variable; deleting the placeholder later brings the empty
        // line back.
        card.setText(QStringLiteral("Hello {na"));
        QVERIFY(showsNoVariables(card));
        card.setText(QStringLiteral("Hello {name}"));
        QCOMPARE(listedNames(card), QStringList{"name"});
        card.setText(QStringLiteral("Hello "));
        QVERIFY(showsNoVariables(card));
    }

    void headerButtonCollapsesAndExpands() {
        PlaceholderPreviewCard card;
        card.resize(300, 300);
        card.show();
        card.setText(QStringLiteral("{a}"));
        // The spy is made after setText, so it counts only what the clicks emit.
        QSignalSpy collapsed(&card, &PlaceholderPreviewCard::collapsedChanged);
        auto* button = card.findChild<QAbstractButton*>(QStringLiteral("collapseButton"));
        // The symbol points up while expanded and down while collapsed; the tooltip names the
        // action the next click takes.
        QCOMPARE(button->property("symbolName").toString(), QStringLiteral("chevron.up"));
        QCOMPARE(button->toolTip(), QStringLiteral("Collapse Variables"));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(card.isCollapsed());
        QCOMPARE(collapsed.size(), 1);
        QCOMPARE(collapsed.first().first().toBool(), true);
        QCOMPARE(button->property("symbolName").toString(), QStringLiteral("chevron.down"));
        QCOMPARE(button->toolTip(), QStringLiteral("Expand Variables"));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("variablesBody"))->isVisibleTo(&card));
        QVERIFY(card.variables().isEmpty()); // collapsed, nothing is scanned

        // Text set while collapsed is scanned on expanding, so both a and b appear after the
        // second click.
        card.setText(QStringLiteral("{a} {b}"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!card.isCollapsed());
        QCOMPARE(listedNames(card), (QStringList{"a", "b"}));
        QCOMPARE(button->toolTip(), QStringLiteral("Collapse Variables"));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestPlaceholderPreviewCard)
#include "test_placeholder_preview_card.moc"
