/*
 * Exercises the sheet that fills a prompt's variables, through Qt Test with real key presses and
 * clicks. Each test builds a Fixture, which holds a temporary settings file and a shown opener
 * window, and then a Sheet. The Sheet owns the view, spies on its completed and cancelled signals
 * and finds its parts by object name. Tests open the sheet, act on it and then check the emitted
 * text, the remembered "var_" settings, focus, sizes and colours. Each test declares its Fixture
 * before its Sheet, so the view is gone before the settings and opener it uses.
 */
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/settings/UserDefaults.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/fillin/VariableInputField.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/Card.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/kit/SymbolWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using Values = QHash<QString, QString>;

// How long the sheet waits before giving its first field the keyboard.
constexpr qint64 firstFocusDelayMilliseconds = 100;

// A settings file of its own and an opener window for every test; the sheet opens over the window
// the way both of its openers show it.
struct Fixture {
    // Declared first so the folder exists before the settings file inside it is named, and is
    // removed only after the settings are gone.
    QTemporaryDir folder;
    // A fresh file per test, so every test starts with no remembered values.
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    QWidget opener;

    Fixture() {
        opener.resize(700, 500);
        // Shown and activated so the sheet opens over an active window; the waits for the sheet to
        // become active depend on this.
        opener.show();
        opener.activateWindow();
    }

    // Stores each value under "var_" plus the variable name, the key the tests read back, so a
    // sheet built afterwards starts with these values in its fields.
    void remember(const Values& values) {
        for (auto it = values.begin(); it != values.end(); ++it)
            defaults.setValue(QStringLiteral("var_") + it.key(), it.value());
    }
};

// Owns one view parented to the fixture's opener and records its two outcome signals.
class Sheet {
public:
    // The view member is declared before the spies, so it is built first and the spies connect to
    // a live object.
    Sheet(Fixture& fixture, const QString& title, const QString& body, const QStringList& names)
        : view(new VariableSubstitutionView(title, body, names, fixture.defaults, &fixture.opener))
        , completed(view, &VariableSubstitutionView::completed)
        , cancelled(view, &VariableSubstitutionView::cancelled) {}
    // The QPointer is null once a test has deleted the view itself, and deleting a null pointer
    // does nothing.
    ~Sheet() { delete view.data(); }

    void open() {
        view->open();
        // Waits until the sheet is on screen, so later size and visibility checks see a laid-out
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    // Opened, with the first field holding the focus as it does a moment after the sheet appears.
    void openAndSettle() {
        open();
        QVERIFY(QTest::qWaitForWindowActive(view));
        // Retried, because the first field gets the focus only after a short delay following
        // activation.
        QTRY_VERIFY(view->findChildren<VariableInputField*>().first()->textBox()->hasFocus());
    }

    // Null when the sheet has no field for that name.
    VariableInputField* field(const QString& name) const {
        return view->findChild<VariableInputField*>(QStringLiteral("field_") + name);
    }
    // Dereferences the field, so the name must be one of the sheet's variables.
    QPlainTextEdit* box(const QString& name) const { return field(name)->textBox(); }
    QAbstractButton* button(const char* name) const {
        return view->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    QString label(const char* name) const { return view->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Sends the key presses straight to the text box, whichever widget holds the focus.
    void type(const QString& name, const QString& text) { QTest::keyClicks(box(name), text); }

    // Becomes null when the view is deleted, so tests and the destructor can tell it is gone.
    QPointer<VariableSubstitutionView> view;
    // Each emission's first argument is the filled-in prompt text the tests compare.
    QSignalSpy completed;
    QSignalSpy cancelled;
};

class TestVariableSubstitutionView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests, so every sheet is drawn in the same style and with the same
    // focus handling.
    void initTestCase() {
        installFusionStyle();
        KeyboardFocusInSight::install();
    }

    void texts_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("forLine");
        QTest::addColumn<QString>("countLine");

        // One name gives the singular "variable" in the count line.
        QTest::newRow("one name") << "Greeting" << QStringList{"name"} << "for \"Greeting\""
                                  << "1 variable detected in this prompt";
        QTest::newRow("three names") << "Mail" << QStringList{"a", "b", "c"} << "for \"Mail\""
                                     << "3 variables detected in this prompt";
        // An empty title still shows its quotation marks.
        QTest::newRow("empty title") << "" << QStringList{"x"} << "for \"\""
                                     << "1 variable detected in this prompt";
        // Markup in a title must show as typed, not as bold text.
        QTest::newRow("title with markup") << "<b>Bold</b>" << QStringList{"x"} << "for \"<b>Bold</b>\""
                                           << "1 variable detected in this prompt";
    }

    void texts() {
        QFETCH(QString, title);
        QFETCH(QStringList, names);
        QFETCH(QString, forLine);
        QFETCH(QString, countLine);

        Fixture fixture;
        Sheet sheet(fixture, title, QStringLiteral("body"), names);
        sheet.open();
        QCOMPARE(sheet.label("titleLabel"), QStringLiteral("Fill in Variables"));
        QCOMPARE(sheet.label("promptTitleLabel"), forLine);
        // Plain text format is what keeps the markup row literal.
        QCOMPARE(sheet.view->findChild<QLabel*>(QStringLiteral("promptTitleLabel"))->textFormat(), Qt::PlainText);
        QCOMPARE(sheet.label("countLabel"), countLine);
        // The sheet's width is 600 even though the opener is 700 wide.
        QCOMPARE(sheet.view->width(), 600);

        QStringList fieldOrder;
        // The fields are found in creation order, which must match the order of the names given.
        for (VariableInputField* field : sheet.view->findChildren<VariableInputField*>()) {
            fieldOrder << field->variable();
            QCOMPARE(field->textBox()->placeholderText(), QStringLiteral("Enter value for ") + field->variable());
        }
        QCOMPARE(fieldOrder, names);
        QCOMPARE(sheet.button("cancelButton")->text(), QStringLiteral("Cancel"));
        QCOMPARE(sheet.button("copyButton")->text(), QStringLiteral("Copy"));
        QCOMPARE(sheet.button("clearButton")->toolTip(), QStringLiteral("Clear all fields"));
        QCOMPARE(sheet.button("previewToggle")->text(), QStringLiteral("Show Preview"));
    }

    // Values come from the settings, go through the fill rule, and are remembered untrimmed.
    void copyFillsAndRemembers_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("expected");

        QTest::newRow("both brace forms")
            << "Hello {{name}} and {name}" << QStringList{"name"} << Values{{"name", "Ann"}} << "Hello Ann and Ann";
        // The inner "{{name}}" is replaced and the outer pair of braces is left, so "{{{name}}}"
        // becomes "{x}".
        QTest::newRow("triple braces") << "{{{name}}}" << QStringList{"name"} << Values{{"name", "x"}} << "{x}";
        // Blanks inside the braces make it no placeholder, so nothing is replaced.
        QTest::newRow("blanks inside braces stay")
            << "{{ name }}" << QStringList{"name"} << Values{{"name", "x"}} << "{{ name }}";
        // A quoted key in JSON is not a placeholder, because the quotes sit between the brace and
        // the name.
        QTest::newRow("JSON key stays") << "{\"name\": 1}" << QStringList{"name"} << Values{{"name", "x"}}
                                        << "{\"name\": 1}";
        QTest::newRow("case-sensitive names") << "{Name}/{name}" << QStringList{"Name", "name"}
                                              << Values{{"Name", "Upper"}, {"name", "lower"}} << "Upper/lower";
        // Names are filled in list order: "a" turns "{a} {b}" into "{b} {b}", then "b" turns that
        // into "Y Y".
        QTest::newRow("later names see earlier values")
            << "{a} {b}" << QStringList{"a", "b"} << Values{{"a", "{b}"}, {"b", "Y"}} << "Y Y";
        // Blanks and line breaks at either end of a value survive both the fill and the
        // remembering.
        QTest::newRow("blanks and line breaks kept")
            << "[{v}]" << QStringList{"v"} << Values{{"v", " x \nnext "}} << "[ x \nnext ]";
    }

    void copyFillsAndRemembers() {
        QFETCH(QString, body);
        QFETCH(QStringList, names);
        QFETCH(Values, values);
        QFETCH(QString, expected);

        Fixture fixture;
        // Preloads the values, so copying needs no typing at all.
        fixture.remember(values);
        // A marker on the clipboard shows later that the sheet did not write to it.
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
        Sheet sheet(fixture, QStringLiteral("T"), body, names);
        sheet.open();
        // Every field must start with its remembered value.
        for (const QString& name : names)
            QCOMPARE(sheet.field(name)->textBox()->toPlainText(), values.value(name));

        // Enabled because every preloaded value here has non-blank text.
        QVERIFY(sheet.button("copyButton")->isEnabled());
        QTest::mouseClick(sheet.button("copyButton"), Qt::LeftButton);
        QCOMPARE(sheet.completed.count(), 1);
        QCOMPARE(sheet.completed.first().first().toString(), expected);
        // The opener puts it on the clipboard and closes the sheet, not the sheet itself.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("left alone"));
        QVERIFY(sheet.view->isVisible());

        // Writes the settings to disk, so a second reader of the same file can confirm the values
        // were stored there.
        QVERIFY(fixture.defaults.sync());
        UserDefaults reread(fixture.defaults.filePath());
        for (const QString& name : names)
            QCOMPARE(reread.stringValue(QStringLiteral("var_") + name), values.value(name));
    }

    void typedValuesAreRememberedForTheNextSheet() {
        Fixture fixture;
        fixture.remember({{"name", "old"}});
        {
            // The braces close this sheet before the next one is built from the same settings.
            Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("Hi {name}, {place}!"), {"name", "place"});
            sheet.openAndSettle();
            // Selecting all first makes the typing replace "old" rather than add to it.
            sheet.box("name")->selectAll();
            // Blanks around the value must be kept, not trimmed.
            sheet.type("name", QStringLiteral(" Bo "));
            // A line break inside a value, and a no-break space that must not turn into a plain one.
            sheet.type("place", QStringLiteral("a"));
            // Shift+Return puts a line break into the value instead of moving to the next field.
            QTest::keyClick(sheet.box("place"), Qt::Key_Return, Qt::ShiftModifier);
            sheet.type("place", QStringLiteral("b\u00A0c"));
            QTest::mouseClick(sheet.button("copyButton"), Qt::LeftButton);
            QCOMPARE(sheet.completed.count(), 1);
            // The double space comes from the body's own space followed by the value's leading
            // blank.
            QCOMPARE(sheet.completed.first().first().toString(), QStringLiteral("Hi  Bo , a\nb\u00A0c!"));
        }
        // Never opened: the remembered value is already in the field once the sheet is built.
        Sheet next(fixture, QStringLiteral("Other prompt"), QStringLiteral("{name}"), {"name"});
        QCOMPARE(next.box("name")->toPlainText(), QStringLiteral(" Bo "));
        QCOMPARE(fixture.defaults.stringValue(QStringLiteral("var_place")), QStringLiteral("a\nb\u00A0c"));
    }

    // Each row names a button to click, except "escape", which presses Escape in the text box.
    void cancelRemembersNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel button") << "cancelButton";
        QTest::newRow("close button") << "closeButton";
        QTest::newRow("Escape in a text box") << "escape";
    }

    void cancelRemembersNothing() {
        QFETCH(QString, how);

        Fixture fixture;
        fixture.remember({{"name", "old"}});
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{name}"), {"name"});
        sheet.openAndSettle();
        // Changes the field, so any save on cancel would show up as a write.
        sheet.type("name", QStringLiteral(" new"));
        // Created after the typing, so it counts only the writes caused by cancelling.
        QSignalSpy writes(&fixture.defaults, &UserDefaults::valueChanged);

        if (how == QLatin1String("escape"))
            QTest::keyClick(sheet.box("name"), Qt::Key_Escape);
        else
            QTest::mouseClick(sheet.button(how.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(sheet.cancelled.count(), 1);
        QCOMPARE(sheet.completed.count(), 0);
        QCOMPARE(writes.count(), 0);
        QCOMPARE(fixture.defaults.stringValue(QStringLiteral("var_name")), QStringLiteral("old"));
        // Cancelling only signals; the sheet stays open until its opener closes it.
        QVERIFY(sheet.view->isVisible());

        // The opener closes it; that is no second cancel.
        sheet.view->close();
        QVERIFY(!sheet.view->isVisible());
        QCOMPARE(sheet.cancelled.count(), 1);
    }

    // The window manager's close: a cancel at once while the values are as they came, asked first after
    // a change, and a cancel only once "Discard" is pressed.
    void windowManagerCloseAsksOnlyAfterAValueChanged() {
        Fixture fixture;
        fixture.remember({{"name", "old"}});
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{name}"), {"name"});
        sheet.openAndSettle();
        // With the value as it came, one close counts as a cancel straight away and shows no
        // question.
        QVERIFY(!WidgetProbe::closeAsWindowManager(sheet.view));
        QCOMPARE(sheet.cancelled.count(), 1);
        QVERIFY(!sheet.view->findChild<ConfirmationAlert*>());

        sheet.type("name", QStringLiteral(" new"));
        const QString typed = sheet.box("name")->toPlainText();
        // After a change the same close shows a question and counts no cancel yet.
        QVERIFY(!WidgetProbe::closeAsWindowManager(sheet.view));
        QPointer<ConfirmationAlert> question = sheet.view->findChild<ConfirmationAlert*>();
        QVERIFY(question);
        // Return in the question does not discard: no second cancel follows and the typed text
        // stays.
        QVERIFY(WidgetProbe::answerAlert(question, Qt::Key_Return));
        // Retried until the question has been destroyed.
        QTRY_VERIFY(!question);
        QCOMPARE(sheet.cancelled.count(), 1);
        QCOMPARE(sheet.box("name")->toPlainText(), typed);

        QVERIFY(!WidgetProbe::closeAsWindowManager(sheet.view));
        question = sheet.view->findChild<ConfirmationAlert*>();
        QVERIFY(question);
        // The question's action button is "Discard", which completes the cancel.
        question->actionButton()->click();
        QTRY_COMPARE(sheet.cancelled.count(), 2);
        QCOMPARE(sheet.completed.count(), 0);
        // Discarding saves nothing, so the stored value is still the old one.
        QCOMPARE(fixture.defaults.stringValue(QStringLiteral("var_name")), QStringLiteral("old"));
    }

    void blankValuesKeepCopyDisabled() {
        Fixture fixture;
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a} {b}"), {"a", "b"});
        sheet.openAndSettle();
        // Clear is disabled while every field is empty.
        QVERIFY(!sheet.button("clearButton")->isEnabled());
        QVERIFY(!sheet.field("a")->isCheckMarkShown());

        // Blanks alone count as content for the check mark and for Clear, but not for Copy.
        sheet.type("a", QStringLiteral("   "));
        QVERIFY(sheet.field("a")->isCheckMarkShown());
        QVERIFY(sheet.button("clearButton")->isEnabled());
        QVERIFY(!sheet.button("copyButton")->isEnabled());

        sheet.type("b", QStringLiteral("x"));
        // One value still blank keeps Copy disabled even though the other field has text.
        QVERIFY(!sheet.button("copyButton")->isEnabled());
        // Return in the last field with a blank value, and Return outside the text boxes, do nothing.
        QTest::keyClick(sheet.box("b"), Qt::Key_Return);
        QTest::keyClick(sheet.view, Qt::Key_Return);
        QCOMPARE(sheet.completed.count(), 0);
        // No key at all means nothing was written to the settings.
        QCOMPARE(fixture.defaults.allKeys(), QStringList());

        sheet.box("a")->selectAll();
        sheet.type("a", QStringLiteral(" y "));
        // A value with text between blanks is enough to enable Copy.
        QVERIFY(sheet.button("copyButton")->isEnabled());
    }

    void returnWalksTheFieldsThenCopies() {
        Fixture fixture;
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}{b}{c}"), {"a", "b", "c"});
        sheet.openAndSettle();
        for (const char* name : {"a", "b", "c"})
            sheet.type(QString::fromLatin1(name), QString::fromLatin1(name).toUpper());

        // Return in any field but the last moves on to the next field.
        QTest::keyClick(sheet.box("a"), Qt::Key_Return);
        QVERIFY(sheet.box("b")->hasFocus());
        // The field's own focused state follows its text box.
        QVERIFY(sheet.field("b")->isFocused());
        QVERIFY(!sheet.field("a")->isFocused());
        QCOMPARE(sheet.box("a")->toPlainText(), QStringLiteral("A")); // no line break typed
        // Enter on the keypad acts the same as Return.
        QTest::keyClick(sheet.box("b"), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(sheet.box("c")->hasFocus());
        QCOMPARE(sheet.completed.count(), 0);
        // Return in the last field copies once every value has text.
        QTest::keyClick(sheet.box("c"), Qt::Key_Return);
        QCOMPARE(sheet.completed.count(), 1);
        QCOMPARE(sheet.completed.first().first().toString(), QStringLiteral("ABC"));
    }

    void returnOutsideTheBoxesCopies() {
        Fixture fixture;
        // A remembered value makes Copy available, so Return has something to do.
        fixture.remember({{"a", "1"}});
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}"), {"a"});
        sheet.openAndSettle();
        // Even with the focus on Cancel, Return is Copy, the default action.
        sheet.button("cancelButton")->setFocus();
        QTest::keyClick(sheet.button("cancelButton"), Qt::Key_Return);
        QCOMPARE(sheet.completed.count(), 1);
        QCOMPARE(sheet.cancelled.count(), 0);
        // Escape from anywhere cancels.
        QTest::keyClick(sheet.button("cancelButton"), Qt::Key_Escape);
        QCOMPARE(sheet.cancelled.count(), 1);
    }

    void tabAndClicksMoveTheFocusedField() {
        Fixture fixture;
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}{b}"), {"a", "b"});
        sheet.openAndSettle();
        // Tab moves on; a tab is never typed into a value.
        QTest::keyClick(sheet.box("a"), Qt::Key_Tab);
        QVERIFY(sheet.box("b")->hasFocus());
        QVERIFY(sheet.field("b")->isFocused());
        QVERIFY(!sheet.field("a")->isFocused());
        // The Tab key moved the focus and left the value empty.
        QCOMPARE(sheet.box("a")->toPlainText(), QString());

        // Clicks go to the viewport, which is the part of a plain text box that takes the mouse.
        QTest::mouseClick(sheet.box("a")->viewport(), Qt::LeftButton);
        QVERIFY(sheet.box("a")->hasFocus());
        QVERIFY(sheet.field("a")->isFocused());
        QVERIFY(!sheet.field("b")->isFocused());
    }

    // Tab runs through the fields before any button: from the last field it goes to the footer, and the
    // header's Clear and close buttons come last. The sheet is attached to its window.
    void fieldsComeBeforeTheButtons() {
        Fixture fixture;
        // A value in "a" enables Clear, so it takes its place in the focus chain.
        fixture.remember({{"a", "x"}});
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}{b}"), {"a", "b"});
        sheet.openAndSettle();
        QVERIFY(WidgetProbe::isAttachedSheet(sheet.view));
        // The chain of focus stops in Tab order, starting at the first field.
        const QList<QWidget*> chain = WidgetProbe::focusChain(sheet.box("a"));
        QCOMPARE(chain.at(1), sheet.box("b"));
        QVERIFY(WidgetProbe::fieldsBeforeButtons(chain));
        // Clear comes after Cancel, so the header's buttons follow the footer's.
        QVERIFY(chain.indexOf(sheet.button("clearButton")) > chain.indexOf(sheet.button("cancelButton")));
        QTest::mouseClick(sheet.box("b")->viewport(), Qt::LeftButton);
        QVERIFY(sheet.box("b")->hasFocus());
        QTest::keyClick(sheet.box("b"), Qt::Key_Tab);
        // From the last field, Tab lands first on the preview toggle in the footer.
        QCOMPARE(QApplication::focusWidget(), sheet.button("previewToggle"));
    }

    // Tab goes round the sheet where the eye goes (the header's Clear and close, the fields, the preview
    // toggle, Cancel), and Shift+Tab back; each field shows whole as the keyboard lands on it, also among
    // more than the sheet shows at once.
    void tabFollowsTheScreen_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("two variables") << 2;
        QTest::newRow("many variables") << 30;
    }

    void tabFollowsTheScreen() {
        QFETCH(int, count);
        Fixture fixture;
        // A remembered value enables Clear, so it is visible and is one of the Tab stops checked.
        fixture.remember({{"a", "x"}});
        QStringList names{QStringLiteral("a"), QStringLiteral("b")};
        // The extra names run "v2" up to one less than the count.
        for (int i = 2; i < count; ++i)
            names.append(QStringLiteral("v%1").arg(i));
        QString body;
        // For two names the body is "{a}{b}"; every name gets its own placeholder.
        for (const QString& name : std::as_const(names))
            body += QLatin1Char('{') + name + QLatin1Char('}');
        Sheet sheet(fixture, QStringLiteral("T"), body, names);
        sheet.openAndSettle();
        QVERIFY(sheet.button("clearButton")->isVisible());
        const QStringList slips = WidgetProbe::tabStepsAgainstReading();
        // Any Tab steps that go against the reading order are listed in the failure message.
        QVERIFY2(slips.isEmpty(), qPrintable(slips.join(QStringLiteral("; "))));
        const QStringList unseen = WidgetProbe::tabStopsUnseenOrUnnamed();
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QStringLiteral("; "))));
    }

    void firstFieldTakesTheFocusAMomentAfterAppearing() {
        Fixture fixture;
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}{b}"), {"a", "b"});
        // Started before opening, so the elapsed time covers the whole wait for activation.
        QElapsedTimer sinceOpened;
        sinceOpened.start();
        sheet.open();
        QVERIFY(QTest::qWaitForWindowActive(sheet.view));
        // On a loaded machine the window may take longer than the delay to become active.
        if (sinceOpened.elapsed() < firstFocusDelayMilliseconds - 10)
            QVERIFY(!sheet.field("a")->isFocused());
        QTRY_VERIFY_WITH_TIMEOUT(sheet.field("a")->isFocused(), 1000);
        QVERIFY(sheet.box("a")->hasFocus());

        // A sheet closed and gone within the delay is never reached by it.
        Sheet closedAtOnce(fixture, QStringLiteral("T"), QStringLiteral("{a}"), {"a"});
        closedAtOnce.open();
        delete closedAtOnce.view.data();
        // Waits past the delay, so any focus step still pending for the deleted sheet would run
        // here; no check follows, so the test fails only if that step misbehaves.
        QTest::qWait(200);
    }

    void clearEmptiesEveryValueAndFocusesTheFirst() {
        Fixture fixture;
        fixture.remember({{"a", "1"}, {"b", "2"}});
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}{b}"), {"a", "b"});
        sheet.openAndSettle();
        // Moves the focus to "b", so the check below shows that Clear puts it back on "a".
        QTest::keyClick(sheet.box("a"), Qt::Key_Return);
        QVERIFY(sheet.box("b")->hasFocus());

        QTest::mouseClick(sheet.button("clearButton"), Qt::LeftButton);
        QCOMPARE(sheet.box("a")->toPlainText(), QString());
        QCOMPARE(sheet.box("b")->toPlainText(), QString());
        // With every value empty, both Copy and Clear turn disabled.
        QVERIFY(!sheet.button("copyButton")->isEnabled());
        QVERIFY(!sheet.button("clearButton")->isEnabled());
        QVERIFY(sheet.box("a")->hasFocus());
        QVERIFY(sheet.field("a")->isFocused());
        // Clearing is no cancel and no copy: the remembered values stay.
        QCOMPARE(fixture.defaults.stringValue(QStringLiteral("var_a")), QStringLiteral("1"));
    }

    void previewFollowsTheValues() {
        Fixture fixture;
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("Dear {name},"), {"name"});
        sheet.openAndSettle();
        auto* section = sheet.view->findChild<QWidget*>(QStringLiteral("previewSection"));
        auto* text = sheet.view->findChild<QLabel*>(QStringLiteral("previewText"));
        QVERIFY(!section->isVisible());
        // The height with the preview hidden, for the growth check below.
        const int closedHeight = sheet.view->height();

        QTest::mouseClick(sheet.button("previewToggle"), Qt::LeftButton);
        QVERIFY(section->isVisible());
        QCOMPARE(sheet.button("previewToggle")->text(), QStringLiteral("Hide Preview"));
        // An empty value fills in as nothing, leaving "Dear ,".
        QCOMPARE(text->text(), QStringLiteral("Dear ,"));
        sheet.type("name", QStringLiteral("Kim"));
        QCOMPARE(text->text(), QStringLiteral("Dear Kim,"));
        // Retried, because the sheet grows only once its layout has updated.
        QTRY_VERIFY(sheet.view->height() > closedHeight);

        QTest::mouseClick(sheet.button("previewToggle"), Qt::LeftButton);
        QVERIFY(!section->isVisible());
        QCOMPARE(sheet.button("previewToggle")->text(), QStringLiteral("Show Preview"));
    }

    void textBoxGrowsToFiveLines() {
        Fixture fixture;
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}"), {"a"});
        sheet.openAndSettle();
        QPlainTextEdit* box = sheet.box("a");
        // The height of the box while it holds one line.
        const int oneLine = box->height();
        const int lineHeight = box->fontMetrics().lineSpacing();
        for (int line = 2; line <= 7; ++line) {
            QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
            sheet.type("a", QString::number(line));
            QCOMPARE(box->height(), oneLine + (std::min(line, 5) - 1) * lineHeight);
        }
        // The list grows with it, up to its limit.
        QTRY_COMPARE(sheet.view->findChild<QWidget*>(QStringLiteral("fieldList"))->height(),
                     sheet.view->findChild<QWidget*>(QStringLiteral("field_a"))->height() + 40);
    }

    void longListScrollsWithinItsLimit() {
        Fixture fixture;
        QStringList names;
        // Twelve names, "name00" to "name11", padded to two digits.
        for (int index = 0; index < 12; ++index)
            names << QStringLiteral("name%1").arg(index, 2, 10, QLatin1Char('0'));
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("body"), names);
        sheet.open();
        // The list stops at 400 tall and scrolls for the rest.
        QCOMPARE(sheet.view->findChild<QWidget*>(QStringLiteral("fieldList"))->height(), 400);
    }

    // In either appearance the count line and "Show Preview" read at 4.5:1 on the sheet's bars, and the
    // symbols and the text boxes' edges are seen at 3:1; what the sheet draws in colour is the application's
    // accent.
    void readableAndInTheAccent_data() { WidgetProbe::addAppearanceRows(); }

    void readableAndInTheAccent() {
        QFETCH(AppearanceMode, mode);
        Fixture fixture;
        // Applied to the opener before the sheet exists, so the sheet starts with that appearance.
        applyAppearance(&fixture.opener, mode);
        Sheet sheet(fixture, QStringLiteral("Greeting"), QStringLiteral("{a} {b}"), {"a", "b"});
        sheet.open();
        const QColor accent = sheet.view->palette().color(QPalette::Highlight);
        const auto barColour = [&](const char* name) {
            const auto* bar = sheet.view->findChild<Card*>(QString::fromLatin1(name));
            // A bar's fill may be see-through, so it is laid over the sheet's window colour to get
            // what is shown.
            return composited(bar->look().fill(bar->palette()), sheet.view->palette().color(QPalette::Window));
        };
        const QColor header = barColour("header");
        const QColor footer = barColour("footer");

        const auto* count = sheet.view->findChild<QLabel*>(QStringLiteral("countLabel"));
        // The count label's text colour is laid over the header colour before the ratio is taken.
        const QColor countColour = composited(count->palette().color(QPalette::WindowText), header);
        QVERIFY2(contrastRatio(countColour, header) >= 4.5, qPrintable(countColour.name()));

        // The preview toggle must be a symbol button for its tone to be read.
        auto* toggle = static_cast<SymbolButton*>(sheet.button("previewToggle"));
        const QColor toggleColour = composited(toneColor(toggle->palette(), toggle->content().tone), footer);
        QVERIFY2(contrastRatio(toggleColour, footer) >= 4.5, qPrintable(toggleColour.name()));
        QVERIFY(WidgetProbe::sameHue(toggleColour, accent));

        // A box the focus is not in is edged at 3:1 from the sheet around it and from its own fill.
        QWidget* frame = sheet.box("b")->parentWidget();
        const QImage image = frame->grab().toImage();
        // The leftmost pixel of the middle row is taken as the edge, and the pixel four to the
        // right as the fill.
        const QColor edge = image.pixelColor(0, image.height() / 2);
        const QColor around = sheet.view->palette().color(QPalette::Window);
        const QColor fill = image.pixelColor(4, image.height() / 2);
        QVERIFY2(contrastRatio(edge, around) >= 3 && contrastRatio(edge, fill) >= 3,
                 qPrintable(QStringLiteral("%1 between %2 and %3").arg(edge.name(), around.name(), fill.name())));

        for (QWidget* widget : sheet.view->findChildren<QWidget*>()) {
            // Symbol labels have no meta-object of their own to find them by.
            auto* symbol = dynamic_cast<SymbolLabel*>(widget);
            if (!symbol || !symbol->isVisibleTo(sheet.view))
                continue;
            // Symbols in the header sit on its bar; all others sit on the window colour.
            const QColor background = symbol->parentWidget()->objectName() == QLatin1String("header")
                                          ? header
                                          : sheet.view->palette().color(QPalette::Window);
            // The probe gives the symbol's colour that contrasts most with its background, with
            // that ratio.
            const auto [colour, ratio] = WidgetProbe::strongestColour(symbol, background);
            QVERIFY2(ratio >= 3, qPrintable(symbol->content().symbol + QLatin1Char(' ') + colour.name()));
            QVERIFY2(WidgetProbe::sameHue(colour, accent), qPrintable(symbol->content().symbol));
        }
    }

    void takesTheAppearanceOfItsWindow() {
        Fixture fixture;
        // Dark is set before the sheet is built, to check the sheet's starting palette.
        applyAppearance(&fixture.opener, AppearanceMode::Dark);
        Sheet sheet(fixture, QStringLiteral("T"), QStringLiteral("{a}"), {"a"});
        sheet.open();
        auto windowColor = [&] { return sheet.view->palette().color(QPalette::Window); };
        QCOMPARE(windowColor(), paletteFor(AppearanceMode::Dark).color(QPalette::Window));
        QCOMPARE(sheet.box("a")->palette().color(QPalette::Text),
                 paletteFor(AppearanceMode::Dark).color(QPalette::Text));

        // Switched after the sheet is shown, so the sheet must follow its window's change while
        // open.
        applyAppearance(&fixture.opener, AppearanceMode::Light);
        QCOMPARE(windowColor(), paletteFor(AppearanceMode::Light).color(QPalette::Window));
        QCOMPARE(sheet.box("a")->palette().color(QPalette::Text),
                 paletteFor(AppearanceMode::Light).color(QPalette::Text));
    }
};

// Provides the test program's entry point with a QApplication, which the widget tests need.
CORVANTHINE_TEST_MAIN_WITH(QApplication, TestVariableSubstitutionView)
#include "test_variable_substitution_view.moc"
