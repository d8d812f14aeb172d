/*
 * Checks the application's own light and dark palettes, the "System" palette and the Fusion-based
 * style against contrast floors, then checks that appearances reach widgets and popups. Palettes
 * come from paletteFor and tones from toneColor. Translucent colours are laid over each background
 * with composited before measuring, because contrast() reads no alpha. Several tests build a real
 * window with applyAppearance and read pixels from window.grab(), so they rely on the Fusion base
 * that initTestCase confirms. The binder and ApplicationAppearance tests change the appearance
 * only through UserDefaults::setValue and watch the palettes follow.
 */
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/ApplicationStyle.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/quickaccess/QuickAccessStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace {

// The contrast ratio of two colours as the web's accessibility guidelines define it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel, in 0..1, is made linear (a straight division at or below
    // 0.03928, a 2.4 power curve above it) and weighted by how bright the eye finds it, green most
    // and blue least.
    auto luminance = [](const QColor& color) {
        auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    };
    // The 0.05 added to both keeps the ratio finite for black: white against black gives (1 +
    // 0.05) / (0 + 0.05) = 21, and equal colours give 1. Dividing the larger by the smaller makes
    // the order of the arguments irrelevant.
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

} // namespace

class TestAppearancePalette : public QObject {
    Q_OBJECT

    QPalette m_desktopPalette;

private Q_SLOTS:
    void initTestCase() {
        // m_desktopPalette is taken once here, before any test applies an appearance, and later
        // tests treat it as the desktop's palette at start.
        installFusionStyle();
        m_desktopPalette = QApplication::palette();
        // The pixel checks below depend on Fusion's drawing, so the application style must be a
        // proxy whose base is Fusion.
        auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
    }

    // Reused by several later _data functions: one row per own mode, with whether that mode's
    // window should be dark.
    void ownPalettesAreReadable_data() {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << AppearanceMode::Light << false;
        QTest::newRow("dark") << AppearanceMode::Dark << true;
    }

    void ownPalettesAreReadable() {
        QFETCH(AppearanceMode, mode);
        QFETCH(bool, dark);

        const QPalette palette = paletteFor(mode);
        // A lightness below 128 of 255 marks a dark window, so the dark mode's window must fall
        // below it and the light mode's must not.
        QCOMPARE(palette.color(QPalette::Window).lightness() < 128, dark);
        // Active and Inactive are held to the same floors: 7:1 for body text on its background,
        // 4.5:1 for selected text and 3:1 for placeholders. The Disabled group is checked
        // separately below with a lower floor.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QVERIFY(contrast(palette.color(group, QPalette::WindowText), palette.color(group, QPalette::Window)) >= 7);
            QVERIFY(contrast(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)) >= 7);
            QVERIFY(contrast(palette.color(group, QPalette::ButtonText), palette.color(group, QPalette::Button)) >= 7);
            QVERIFY(contrast(palette.color(group, QPalette::HighlightedText),
                             palette.color(group, QPalette::Highlight)) >= 4.5);
            QVERIFY(contrast(palette.color(group, QPalette::PlaceholderText), palette.color(group, QPalette::Base)) >=
                    3);
        }
        // Disabled text is told apart from enabled text, and still seen.
        const QColor disabled = palette.color(QPalette::Disabled, QPalette::Text);
        QVERIFY(disabled != palette.color(QPalette::Active, QPalette::Text));
        // Disabled text only has to differ from active text and reach 1.8:1 against the disabled
        // text box.
        QVERIFY(contrast(disabled, palette.color(QPalette::Disabled, QPalette::Base)) >= 1.8);
    }

    // Secondary text (captions, previews, the quick-access panel's section titles) keeps a contrast of
    // 4.5:1 on every background it is drawn on: the window, text boxes, the material bars, a selected
    // card and a selected panel row.
    void secondaryTextIsReadable_data() { ownPalettesAreReadable_data(); }

    void secondaryTextIsReadable() {
        QFETCH(AppearanceMode, mode);
        const QPalette palette = paletteFor(mode);
        const QColor window = palette.color(QPalette::Window);
        const QColor text = palette.color(QPalette::WindowText);
        // Six backgrounds; a selected card and a selected row are modelled as the text colour at
        // 8% or the accent at 15% opacity laid over the window.
        const QList<QColor> backgrounds{window,
                                        palette.color(QPalette::Base),
                                        thinMaterialColor(palette),
                                        QuickAccessStyle::ultraThinMaterial(palette),
                                        composited(withOpacity(text, 0.08), window),
                                        composited(withOpacity(palette.color(QPalette::Highlight), 0.15), window)};
        // Both the kit's secondary tone and the quick-access panel's secondary colour must pass on
        // every background.
        for (const QColor& secondary : {toneColor(palette, Tone::Secondary), QuickAccessStyle::secondary(palette)}) {
            QVERIFY(secondary != text); // still told apart from primary text
            for (const QColor& background : backgrounds) {
                // The secondary colour may be translucent, so it is laid over the background
                // before measuring; the failure message names both colours and the ratio.
                const double ratio = contrast(composited(secondary, background), background);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                      .arg(composited(secondary, background).name(), background.name())
                                                      .arg(ratio)));
            }
        }
    }

    // Every tone keeps its contrast on every background it is drawn on: text 4.5:1, symbols and control edges
    // 3:1; the accent's texts and symbols are of the accent's own hue, whatever shade the contrast asks for.
    void tonesAreReadable_data() {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<Tone>("tone");
        QTest::addColumn<double>("minimum");
        // Each row pairs a tone with its floor. The loop below crosses them with both modes,
        // giving ten rows named like "dark, tertiary text".
        const QList<std::tuple<const char*, Tone, double>> tones{
            {"secondary text", Tone::Secondary, 4.5},
            {"tertiary text", Tone::Tertiary, 4.5},
            {"green text and symbols", Tone::Green, 4.5},
            {"accent text and symbols", Tone::AccentForeground, 4.5},
            {"faint symbols, text field edges", Tone::Quaternary, 3.0},
        };
        for (const auto& [mode, modeName] :
             {std::pair{AppearanceMode::Light, "light"}, {AppearanceMode::Dark, "dark"}}) {
            for (const auto& [name, tone, minimum] : tones)
                QTest::addRow("%s, %s", modeName, name) << mode << tone << minimum;
        }
    }

    void tonesAreReadable() {
        QFETCH(AppearanceMode, mode);
        QFETCH(Tone, tone);
        QFETCH(double, minimum);
        const QPalette palette = paletteFor(mode);
        const QColor window = palette.color(QPalette::Window);
        const QColor base = palette.color(QPalette::Base);
        const QColor text = palette.color(QPalette::WindowText);
        const QColor accent = palette.color(QPalette::Highlight);
        // Nine backgrounds. Compared with the secondary-text test, these add form rows and accent
        // notes, both on the window and on a settings card.
        const QList<std::pair<const char*, QColor>> backgrounds{
            {"window", window},
            {"text box, settings card", base},
            {"sheet header and footer", thinMaterialColor(palette)},
            {"quick-access bars", QuickAccessStyle::ultraThinMaterial(palette)},
            {"selected card", composited(withOpacity(text, 0.08), window)},
            {"form rows on a settings card", composited(withOpacity(text, 0.08), base)},
            {"selected panel row", composited(withOpacity(accent, 0.15), window)},
            {"accent note", composited(withOpacity(accent, 0.1), window)},
            {"accent note on a settings card", composited(withOpacity(accent, 0.1), base)},
        };
        const QColor colour = toneColor(palette, tone);
        for (const auto& [where, background] : backgrounds) {
            // Like above, the tone is laid over the background first, since it may be translucent.
            const double ratio = contrast(composited(colour, background), background);
            QVERIFY2(ratio >= minimum,
                     qPrintable(QStringLiteral("%1 on %2 (%3): %4")
                                    .arg(composited(colour, background).name(), background.name(), QLatin1String(where))
                                    .arg(ratio)));
        }
        // Hue is on Qt's 0..1 scale, so 0.02 is about 7 degrees; the accent foreground may change
        // lightness and saturation freely to meet the contrast, but not its hue.
        if (tone == Tone::AccentForeground)
            QVERIFY2(std::abs(colour.hslHueF() - accent.hslHueF()) < 0.02, qPrintable(colour.name()));
    }

    // A text field's edge, as the style draws it, stands out at 3:1 from the window around it and from its
    // own box, and so does the accent's ring around it while it has the keyboard focus.
    void textFieldEdgesAreSeen_data() { ownPalettesAreReadable_data(); }

    void textFieldEdgesAreSeen() {
        QFETCH(AppearanceMode, mode);
        QWidget window;
        applyAppearance(&window, mode);
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("First"), &window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(field);
        // The window must be shown and active before focus can move and a focus ring be drawn.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus goes to the button first, so the field is measured in its unfocused state.
        button->setFocus();
        const QPalette& palette = window.palette();

        QImage image = window.grab().toImage();
        // The field's left edge at half its height, in window coordinates.
        const QPoint middleLeft = field->geometry().topLeft() + QPoint(0, field->height() / 2);
        const QColor edge = image.pixelColor(middleLeft);
        // Three pixels to either side fall on the window and on the field's own box; the exact
        // matches confirm the sample points sit where expected before the edge itself is judged.
        const QColor outside = image.pixelColor(middleLeft - QPoint(3, 0));
        const QColor inside = image.pixelColor(middleLeft + QPoint(3, 0));
        QCOMPARE(outside, palette.color(QPalette::Window));
        QCOMPARE(inside, palette.color(QPalette::Base));
        QVERIFY2(contrast(edge, outside) >= 3 && contrast(edge, inside) >= 3,
                 qPrintable(QStringLiteral("%1 between %2 and %3").arg(edge.name(), outside.name(), inside.name())));

        field->setFocus();
        // Focus arrives through events, so the test waits for it before grabbing again.
        QTRY_VERIFY(field->hasFocus());
        image = window.grab().toImage();
        // One pixel inside the edge is read as the ring; it must carry the accent's hue and meet
        // 3:1 against the same outside and inside colours sampled before focus.
        const QColor ring = image.pixelColor(middleLeft + QPoint(1, 0));
        QVERIFY(std::abs(ring.hslHueF() - palette.color(QPalette::Highlight).hslHueF()) < 0.02);
        QVERIFY2(contrast(ring, outside) >= 3 && contrast(ring, inside) >= 3, qPrintable(ring.name()));
    }

    void scrollBarsAreThinWithAVisibleHandle_data() { ownPalettesAreReadable_data(); }

    void scrollBarsAreThinWithAVisibleHandle() {
        QFETCH(AppearanceMode, mode);
        QWidget window;
        applyAppearance(&window, mode);
        auto* bar = new QScrollBar(Qt::Vertical, &window);
        bar->setRange(0, 100);
        bar->setPageStep(25);
        // The bar keeps the width it asks for, and the window is sized to just hold it, so the
        // grab shows nothing else.
        bar->setGeometry(0, 0, bar->sizeHint().width(), 300);
        window.resize(bar->width(), 300);
        // The bar's width must not exceed the style's extent.
        QVERIFY(bar->width() <= ApplicationStyle::extent);

        // No arrow buttons: the handle runs the whole length.
        QStyleOptionSlider option;
        // The option mirrors the bar, but with the slider moved to the maximum, so the handle is
        // placed at the far end.
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        option.sliderPosition = bar->maximum();
        QStyle* style = bar->style();
        QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
        QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar).isEmpty());
        // With the handle at the maximum, its bottom reaching the bar's bottom shows no room is
        // kept for an arrow button.
        QCOMPARE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).bottom(),
                 bar->rect().bottom());

        // The handle stands out from what lies around it.
        const QImage image = window.grab().toImage();
        // The bar's own value stays 0, so the handle sits at the top. With a page step of 25 over
        // a range of 100, y = 30 falls on the handle and y = 250 on the empty groove below it. The
        // two must differ by at least 2:1.
        const QColor handle = image.pixelColor(bar->width() / 2, 30);
        const QColor around = image.pixelColor(bar->width() / 2, 250);
        QVERIFY2(contrast(handle, around) >= 2.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(handle.name(), around.name())));
    }

    // Three steps of type, sized from the desktop's font alone: a caption stays readable (about 11 pixels
    // at the usual 12), and a step is the same size whatever font the widget it is made for has.
    void typeScaleFollowsTheDesktopFont_data() {
        QTest::addColumn<qreal>("desktopPoints");
        QTest::newRow("usual") << 9.0;
        QTest::newRow("large") << 12.0;
    }

    void typeScaleFollowsTheDesktopFont() {
        QFETCH(qreal, desktopPoints);
        const QFont saved = QApplication::font();
        QFont desktop = saved;
        desktop.setPointSizeF(desktopPoints);
        // The fonts are made while the application font has the tested size; it is restored before
        // the first check, so a failing check cannot leave it changed for later tests.
        QApplication::setFont(desktop);
        QFont large = desktop;
        large.setPointSizeF(desktopPoints * 2);

        const QFont caption = textStyleFont(desktop, TextStyle::Caption);
        // body is made from a font twice the desktop size, yet it must come out at the desktop
        // size, so the font passed in does not set the step.
        const QFont body = textStyleFont(large, TextStyle::Body);
        const QFont title = textStyleFont(desktop, TextStyle::Title, QFont::DemiBold);
        QApplication::setFont(saved);
        QCOMPARE(body.pointSizeF(), desktopPoints);
        QVERIFY(caption.pointSizeF() < body.pointSizeF() && body.pointSizeF() < title.pointSizeF());
        QCOMPARE(title.weight(), QFont::DemiBold);
        // Pixels per point of the desktop font. The caption must reach 10.5 px per 9 desktop
        // points: 10.5 px at 9 pt, 14 px at 12 pt.
        const qreal pixelsPerPoint = QFontInfo(desktop).pixelSize() / desktopPoints;
        QVERIFY2(caption.pointSizeF() * pixelsPerPoint >= 10.5 * desktopPoints / 9.0,
                 qPrintable(QString::number(caption.pointSizeF() * pixelsPerPoint)));
    }

    // Push buttons have room around their words (about 12 pixels across and 6 down at the usual font),
    // one height with or without a symbol, and the cards' rounded corners.
    void pushButtonsHaveRoomAndOneHeight() {
        QWidget window;
        applyAppearance(&window, AppearanceMode::Light);
        auto* plain = new QPushButton(QStringLiteral("Export"), &window);
        QPixmap symbol(14, 14);
        symbol.fill(Qt::black);
        auto* withSymbol = new QPushButton(QIcon(symbol), QStringLiteral("Check for Updates Now"), &window);
        withSymbol->setIconSize(symbol.size());
        const QFontMetrics metrics(plain->font());
        const QMargins padding = ApplicationStyle::buttonPadding(metrics);
        // Horizontal padding is six sevenths of the line height, rounded: a 14 px line gives 12.
        // The top padding is half of that, 6.
        QCOMPARE(padding.left(), qRound(metrics.height() * 6 / 7.0));
        QCOMPARE(padding.top() * 2, padding.left());
        // The 14 × 14 symbol must not make the button taller than a text-only one.
        QCOMPARE(plain->sizeHint().height(), withSymbol->sizeHint().height());
        QVERIFY(plain->sizeHint().height() >= metrics.height() + padding.top() + padding.bottom());
        QVERIFY(plain->sizeHint().width() >= metrics.horizontalAdvance(plain->text()) + padding.left() * 2);

        plain->resize(plain->sizeHint());
        const QImage image = plain->grab().toImage();
        const QColor window_ = window.palette().color(QPalette::Window);
        const QColor button = window.palette().color(QPalette::Button);
        // The corner is rounded away; a little further in, the button's own colour is drawn.
        const int in = int(cardCornerRadius);
        QCOMPARE(image.pixelColor(0, 0), window_);
        QCOMPARE(image.pixelColor(in, image.height() / 2), button);
    }

    // "System" is the desktop's palette as it was at start, with the accent every mode shares.
    void systemIsTheDesktopPaletteWithTheAccent() {
        const QPalette system = paletteFor(AppearanceMode::System);
        QPalette expected = m_desktopPalette;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            // The accent is read from Dark for each colour group, and Light and System must hold
            // the same one.
            const QColor accent = paletteFor(AppearanceMode::Dark).color(group, QPalette::Highlight);
            QCOMPARE(paletteFor(AppearanceMode::Light).color(group, QPalette::Highlight), accent);
            QCOMPARE(system.color(group, QPalette::Highlight), accent);
            QVERIFY(contrast(system.color(group, QPalette::HighlightedText), accent) >= 4.5);
            expected.setColor(group, QPalette::Highlight, accent);
            // Only Highlight and HighlightedText are overwritten in the copy. The whole-palette
            // comparison therefore shows that every other colour, the Disabled group included, is
            // the desktop's own.
            expected.setColor(group, QPalette::HighlightedText, system.color(group, QPalette::HighlightedText));
        }
        QCOMPARE(system, expected);
    }

    void windowAndItsWidgetsTakeThePalette() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        // The appearance is applied after the field exists, and the field must still take the dark
        // palette from its window.
        applyAppearance(&window, AppearanceMode::Dark);
        QCOMPARE(window.palette().color(QPalette::Window), paletteFor(AppearanceMode::Dark).color(QPalette::Window));
        QCOMPARE(field->palette().color(QPalette::Base), paletteFor(AppearanceMode::Dark).color(QPalette::Base));

        applyAppearance(&window, AppearanceMode::Light);
        QCOMPARE(field->palette().color(QPalette::Base), paletteFor(AppearanceMode::Light).color(QPalette::Base));
        // System gives the desktop's text colour back, so no colour from the earlier modes is left
        // on the field.
        applyAppearance(&window, AppearanceMode::System);
        QCOMPARE(field->palette().color(QPalette::Text), m_desktopPalette.color(QPalette::Text));
        // Another window keeps its own.
        QWidget other;
        // A window never given an appearance keeps the application palette, so applyAppearance
        // changes only the window it is given.
        QCOMPARE(other.palette(), QApplication::palette());
    }

    void binderFollowsTheSetting() {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("settings.ini"));
        // The window lives on the heap so it can be deleted below, and the binder made for it goes
        // with it.
        auto* window = new QWidget;
        new AppearanceBinder(defaults, window);
        auto windowColor = [&] { return window->palette().color(QPalette::Window); };
        // With no value stored yet, the binder applies dark at once.
        QCOMPARE(windowColor(), paletteFor(AppearanceMode::Dark).color(QPalette::Window));

        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("light"));
        QCOMPARE(windowColor(), paletteFor(AppearanceMode::Light).color(QPalette::Window));
        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("system"));
        QCOMPARE(windowColor(), m_desktopPalette.color(QPalette::Window));
        // Raw values are matched exactly: "Light" is not recognised, and the window falls back to
        // dark.
        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("Light"));
        QCOMPARE(windowColor(), paletteFor(AppearanceMode::Dark).color(QPalette::Window));

        // The binder goes with its window; later changes reach nothing.
        delete window;
        // This change comes after the window is gone; the test passes if the call completes.
        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("light"));
    }

    // Menus, message boxes and tooltips are windows of their own that no window palette reaches:
    // they follow the application's appearance, also while they are open.
    void wholeApplicationFollowsTheSetting() {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("settings.ini"));
        // Light is stored before ApplicationAppearance is made, so the application starts from
        // light.
        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("light"));
        ApplicationAppearance appearance(defaults);

        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu menu(&window);
        menu.addAction(QStringLiteral("Edit"));
        menu.popup(window.mapToGlobal(QPoint(10, 10)));
        // The box has no parent, so it is a window of its own that no window palette reaches.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Delete Prompt?"), QStringLiteral("Delete Prompt?"));
        box.show();
        QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("Copy to clipboard"), &window);
        QTRY_VERIFY(QToolTip::isVisible());
        // Tooltips are shown by a private Qt class named QTipLabel, found here as a visible
        // top-level widget.
        auto tooltip = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->inherits("QTipLabel") && widget->isVisible())
                    return widget;
            }
            return static_cast<QWidget*>(nullptr);
        };
        QVERIFY(tooltip());

        // Light, dark and light again, so changes in both directions are checked while the menu,
        // box and tooltip stay open.
        for (AppearanceMode mode : {AppearanceMode::Light, AppearanceMode::Dark, AppearanceMode::Light}) {
            defaults.setValue(SettingsKeys::appearanceMode, appearanceModeRawValue(mode));
            const QPalette expected = paletteFor(mode);
            const QColor window_ = expected.color(QPalette::Window);
            // Window, menu and box palettes are waited for with QTRY. QToolTip's own palette is
            // compared at once, right after the setting changes.
            QTRY_COMPARE(window.palette().color(QPalette::Window), window_);
            QTRY_COMPARE(menu.palette().color(QPalette::Window), window_);
            QTRY_COMPARE(menu.palette().color(QPalette::WindowText), expected.color(QPalette::WindowText));
            QTRY_COMPARE(box.palette().color(QPalette::Window), window_);
            QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), expected.color(QPalette::ToolTipBase));
            // The tooltip is shown again with each mode's name, a new text each turn, and the
            // visible tip must carry the new tooltip text colour.
            QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), appearanceModeRawValue(mode), &window);
            QTRY_VERIFY(tooltip());
            QTRY_COMPARE(tooltip()->palette().color(QPalette::ToolTipText), expected.color(QPalette::ToolTipText));
        }
        QToolTip::hideText();
        menu.hide();
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestAppearancePalette)
#include "test_appearance_palette.moc"
