/*
 * Drives the two analysis settings views through real widgets and checks that each input is
 * written to a UserDefaults store kept in a temporary ini file. It also checks that the views
 * follow values written to that store by other code. The Section fixture builds one view over
 * fresh defaults and shows it. Tests that need a starting value write it to section.defaults
 * before open(), and tests of outside changes write after it. Accessibility names, footer and
 * privacy wording, layout stability and the accent colour of a symbol are checked too.
 */
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/analysis/ModelProviderSettingsView.h"
#include "ui/analysis/VodezoZaruzoSettingsView.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/kit/TonedWidgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace {

// Members are built in declaration order, so the temporary folder exists before the defaults file
// inside it is named, and the view, declared last, is destroyed before the defaults it was given.
template <typename View> struct Section {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    std::unique_ptr<View> view;

    void open() {
        view = std::make_unique<View>(defaults);
        view->resize(600, 500);
        view->show();
        // A failing QVERIFY returns from the function it sits in; wrapping it in a lambda keeps
        // that return inside the lambda while the failure is still recorded.
        [this] { QVERIFY(QTest::qWaitForWindowExposed(view.get())); }();
    }
};

void click(QWidget* target) {
    // Presses at the widget's own centre with no modifier keys.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

} // namespace

class TestAnalysisSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With nothing stored, the first of the two segments is selected and the section for the other
    // provider stays hidden.
    void startsOnTheOnDeviceProvider() {
        Section<ModelProviderSettingsView> section;
        section.open();
        SegmentedPicker* picker = section.view->providerPicker();
        QCOMPARE(picker->count(), 2);
        QCOMPARE(picker->segment(0)->text(), QStringLiteral("On-Device"));
        QCOMPARE(picker->segment(1)->text(), QStringLiteral("Ollama"));
        QCOMPARE(picker->currentIndex(), 0);
        QVERIFY(!section.view->ollamaSection()->isVisible());
        QVERIFY(section.view->footerText().contains(QStringLiteral("None is available on Linux")));
    }

    void ollamaSectionComesAndGoesKeepingTheValues() {
        Section<ModelProviderSettingsView> section;
        section.open();
        // Clicking the second segment writes the provider's name to the defaults at once, with no
        // separate save step.
        click(section.view->providerPicker()->segment(1));
        QCOMPARE(section.defaults.stringValue(SettingsKeys::selectedModelProvider), QStringLiteral("Ollama"));
        QVERIFY(section.view->ollamaSection()->isVisible());
        QVERIFY(section.view->footerText().contains(QStringLiteral("http://localhost:11434, a loopback address")));
        QCOMPARE(section.view->serverURLField()->text(), QStringLiteral("http://localhost:11434"));
        QCOMPARE(section.view->serverURLField()->placeholderText(), QStringLiteral("e.g., http://localhost:11434"));
        QCOMPARE(section.view->modelField()->placeholderText(), QStringLiteral("e.g., llama3.2"));

        QLineEdit* model = section.view->modelField();
        model->setFocus();
        // Selecting all first makes the typed text replace whatever the field started with.
        model->selectAll();
        QTest::keyClicks(model, QStringLiteral("mis"));
        QCOMPARE(section.defaults.stringValue(SettingsKeys::ollamaModel), QStringLiteral("mis")); // every keystroke
        QTest::keyClicks(model, QStringLiteral("tral"));
        QCOMPARE(section.defaults.stringValue(SettingsKeys::ollamaModel), QStringLiteral("mistral"));

        // Going back to the first provider only hides the section: the stored model name is kept,
        // and it is back in the field when the second segment is chosen again.
        click(section.view->providerPicker()->segment(0));
        QVERIFY(!section.view->ollamaSection()->isVisible());
        QCOMPARE(section.defaults.stringValue(SettingsKeys::selectedModelProvider), QStringLiteral("On-Device"));
        QCOMPARE(section.defaults.stringValue(SettingsKeys::ollamaModel), QStringLiteral("mistral"));
        click(section.view->providerPicker()->segment(1));
        QCOMPARE(section.view->modelField()->text(), QStringLiteral("mistral"));
    }

    void addressIsStoredAsTypedAndTheFooterTellsWhereItGoes() {
        Section<ModelProviderSettingsView> section;
        // Stored before open(), so the view is built already on the second provider with its
        // fields shown.
        section.defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        section.open();
        QLineEdit* address = section.view->serverURLField();
        address->setFocus();
        address->selectAll();
        QTest::keyClick(address, Qt::Key_Backspace);
        // Clearing the field stores an empty string rather than removing the key, which contains()
        // tells apart from a value never set.
        QVERIFY(section.defaults.contains(SettingsKeys::ollamaBaseURL));
        QCOMPARE(section.defaults.stringValue(SettingsKeys::ollamaBaseURL), QString());
        QVERIFY(section.view->footerText().contains(QStringLiteral("once the Server URL below")));
        QTest::keyClicks(address, QStringLiteral("http://10.1.2.3:11434"));
        QCOMPARE(section.defaults.stringValue(SettingsKeys::ollamaBaseURL), QStringLiteral("http://10.1.2.3:11434"));
        QVERIFY(section.view->footerText().contains(QStringLiteral("http://10.1.2.3:11434, which is not a loopback")));
        QCOMPARE(address->text(), QStringLiteral("http://10.1.2.3:11434"));
    }

    // Screen readers name the two fields by their captions' words.
    void ollamaFieldsAreNamedByTheirCaptions() {
        Section<ModelProviderSettingsView> section;
        section.defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        section.open();
        const auto name = [](QWidget* field) {
            return QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
        };
        QCOMPARE(name(section.view->serverURLField()), QStringLiteral("Server URL"));
        QCOMPARE(name(section.view->modelField()), QStringLiteral("Model Name"));
    }

    // The footer above the fields names the address being typed, and its length changes with it: the
    // fields stay where they are.
    void fieldsStayPutWhileTheAddressIsTyped() {
        Section<ModelProviderSettingsView> section;
        section.defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        section.open();
        QLineEdit* address = section.view->serverURLField();
        // Flushes posted layout requests so the field's position reflects the footer's latest text
        // before it is read.
        const auto top = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return address->mapTo(section.view.get(), QPoint()).y();
        };
        const int start = top();
        address->setFocus();
        // Alternates short and long, non-loopback and loopback addresses, so the footer's length
        // changes both ways between checks.
        for (const char* typed : {"h", "http://10.1.2.3:11434", "x", "http://localhost:11434"}) {
            address->selectAll();
            QTest::keyClicks(address, QString::fromLatin1(typed));
            QCOMPARE(top(), start);
        }
    }

    void followsChangesMadeElsewhere() {
        Section<ModelProviderSettingsView> section;
        section.open();
        // Written after the view is shown: the view must pick up changes to the store itself,
        // without any click.
        section.defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        section.defaults.setValue(SettingsKeys::ollamaModel, QStringLiteral("phi3"));
        QCOMPARE(section.view->providerPicker()->currentIndex(), 1);
        QVERIFY(section.view->ollamaSection()->isVisible());
        QCOMPARE(section.view->modelField()->text(), QStringLiteral("phi3"));
    }

    void switchStartsOnAndIsStored() {
        Section<VodezoZaruzoSettingsView> section;
        section.open();
        QAbstractButton* toggle = section.view->enableSwitch();
        // With no stored value the switch starts on.
        QVERIFY(toggle->isChecked());
        click(toggle);
        QVERIFY(!toggle->isChecked());
        QCOMPARE(section.defaults.value(SettingsKeys::analysisEnabled).toBool(), false);
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Space);
        // Asking with a fallback of false and getting true shows that the value was written, not
        // defaulted.
        QCOMPARE(section.defaults.boolValue(SettingsKeys::analysisEnabled, false), true);
    }

    // The section's symbol is the application's accent, seen at 3:1 on its settings card in either appearance.
    void symbolIsInTheAccent_data() { WidgetProbe::addAppearanceRows(); }

    void symbolIsInTheAccent() {
        QFETCH(AppearanceMode, mode);
        Section<VodezoZaruzoSettingsView> section;
        section.open();
        applyAppearance(section.view.get(), mode);
        const QPalette& palette = section.view->palette();
        SymbolIcon* symbol = nullptr;
        for (QWidget* widget : section.view->findChildren<QWidget*>()) {
            // Symbols have no meta-object of their own to find them by.
            auto* icon = dynamic_cast<SymbolIcon*>(widget);
            // Keeps the last icon whose symbol matches; any other widget leaves the earlier choice
            // in place.
            symbol = icon && icon->symbol() == QLatin1String("stethoscope") ? icon : symbol;
        }
        QVERIFY(symbol);
        // Measures the icon's most contrasting colour against the Base colour of the view's
        // palette, after the appearance has been applied.
        const auto [colour, ratio] = WidgetProbe::strongestColour(symbol, palette.color(QPalette::Base));
        QVERIFY2(ratio >= 3, qPrintable(colour.name()));
        QVERIFY(WidgetProbe::sameHue(colour, palette.color(QPalette::Highlight)));
    }

    void noteTellsWhereThePromptsGo() {
        Section<VodezoZaruzoSettingsView> section;
        section.open();
        // The note is read again after each write to the defaults, so its wording must follow the
        // chosen provider and then the stored server address.
        QVERIFY(section.view->privacyNote().contains(QStringLiteral("No on-device model")));
        section.defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        QVERIFY(section.view->privacyNote().contains(QStringLiteral("stay on this computer")));
        section.defaults.setValue(SettingsKeys::ollamaBaseURL, QStringLiteral("https://gpu.example.org"));
        QVERIFY(
            section.view->privacyNote().contains(QStringLiteral("https://gpu.example.org, which is not a loopback")));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAnalysisSettings)
#include "test_analysis_settings.moc"
