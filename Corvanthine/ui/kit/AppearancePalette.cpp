/*
 * Builds and applies the application's palettes: a fixed light and a fixed dark palette from one
 * colour table, plus the desktop palette captured by installFusionStyle, all with the purple
 * accent as Highlight. paletteFor picks one per AppearanceMode. applyApplicationAppearance sets it
 * on the whole application and tooltips, and applyAppearance on one window. ApplicationAppearance
 * and AppearanceBinder read the appearanceMode setting from UserDefaults and re-apply it whenever
 * it changes. installFusionStyle must run first, or System falls back to whatever palette the
 * application has at the time.
 */
#include "ui/kit/AppearancePalette.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/kit/ApplicationStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>
#include <optional>

namespace {

// Empty until installFusionStyle stores the desktop palette.
std::optional<QPalette>& rememberedSystemPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

// The colours that differ between the light and dark palettes; buildPalette spreads them over
// every role and colour group.
struct PaletteColors {
    QColor window;
    QColor windowText;
    QColor base;
    QColor alternateBase;
    QColor text;
    QColor button;
    QColor placeholder;
    QColor disabledText;
    QColor link;
    QColor linkVisited;
    QColor light;
    QColor mid;
    QColor dark;
    QColor shadow;
};

// The accent is the purple of a new tag's default colour, a shade deeper so white text on it reads well.
// Every appearance uses it, the desktop's palette too, so selections and main actions look the same in all.
const QColor accent(0x78, 0x58, 0xF8);

void setAccent(QPalette& palette) {
    // The Disabled group is left as it was, so a disabled selection keeps the palette's own
    // colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, accent);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
}

QPalette buildPalette(const PaletteColors& colors) {
    QPalette palette;
    // Every group gets the same colours except the text roles, which use disabledText in the
    // Disabled group.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor& text = disabled ? colors.disabledText : colors.text;
        palette.setColor(group, QPalette::Window, colors.window);
        palette.setColor(group, QPalette::WindowText, disabled ? colors.disabledText : colors.windowText);
        palette.setColor(group, QPalette::Base, colors.base);
        palette.setColor(group, QPalette::AlternateBase, colors.alternateBase);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, colors.button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, colors.placeholder);
        palette.setColor(group, QPalette::ToolTipBase, colors.alternateBase);
        palette.setColor(group, QPalette::ToolTipText, colors.text);
        // Highlight starts as mid, but setAccent then overwrites it in Active and Inactive, so mid
        // remains only in Disabled.
        palette.setColor(group, QPalette::Highlight, colors.mid);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Link, colors.link);
        palette.setColor(group, QPalette::LinkVisited, colors.linkVisited);
        palette.setColor(group, QPalette::Light, colors.light);
        // Derived as light divided by 1.1 in value, so the light palette's white FF becomes about
        // E8.
        palette.setColor(group, QPalette::Midlight, colors.light.darker(110));
        palette.setColor(group, QPalette::Mid, colors.mid);
        palette.setColor(group, QPalette::Dark, colors.dark);
        palette.setColor(group, QPalette::Shadow, colors.shadow);
    }
    setAccent(palette);
    return palette;
}

const QPalette& lightPalette() {
    // Built on first call and kept for the program's life; paletteFor returns a copy.
    static const QPalette palette = buildPalette({
        .window = QColor(0xF4, 0xF4, 0xF6),
        .windowText = QColor(0x1D, 0x1D, 0x1F),
        .base = QColor(0xFF, 0xFF, 0xFF),
        .alternateBase = QColor(0xEE, 0xEE, 0xF2),
        .text = QColor(0x1D, 0x1D, 0x1F),
        .button = QColor(0xFB, 0xFB, 0xFC),
        .placeholder = QColor(0x8E, 0x8E, 0x93),
        .disabledText = QColor(0xA8, 0xA8, 0xAE),
        .link = QColor(0x5B, 0x3D, 0xE0),
        .linkVisited = QColor(0x7A, 0x4F, 0xB8),
        .light = QColor(0xFF, 0xFF, 0xFF),
        .mid = QColor(0xC6, 0xC6, 0xCC),
        .dark = QColor(0xA0, 0xA0, 0xA8),
        .shadow = QColor(0x6E, 0x6E, 0x76),
    });
    return palette;
}

const QPalette& darkPalette() {
    static const QPalette palette = buildPalette({
        .window = QColor(0x1A, 0x1A, 0x1D),
        .windowText = QColor(0xEC, 0xEC, 0xEF),
        .base = QColor(0x26, 0x26, 0x2A),
        .alternateBase = QColor(0x2E, 0x2E, 0x33),
        .text = QColor(0xEC, 0xEC, 0xEF),
        .button = QColor(0x2F, 0x2F, 0x34),
        .placeholder = QColor(0x85, 0x85, 0x8C),
        .disabledText = QColor(0x62, 0x62, 0x69),
        .link = QColor(0xA5, 0x91, 0xFF),
        .linkVisited = QColor(0xC3, 0x9B, 0xF0),
        .light = QColor(0x45, 0x45, 0x4B),
        .mid = QColor(0x3A, 0x3A, 0x40),
        .dark = QColor(0x12, 0x12, 0x14),
        .shadow = QColor(0x00, 0x00, 0x00),
    });
    return palette;
}

} // namespace

void installFusionStyle() {
    // QApplication takes the ApplicationStyle, which in turn takes the Fusion style as its base.
    QApplication::setStyle(new ApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // Read after the style is set: where the desktop offers no palette, Qt falls back to the
    // style's own, and Fusion's is the one that suits it.
    QPalette system = QApplication::palette();
    // The desktop palette gets the same accent, so System selections match Light and Dark.
    setAccent(system);
    // Kept apart because applyApplicationAppearance later replaces the application palette, and
    // this copy is what lets System return to the desktop's colours.
    rememberedSystemPalette() = system;
}

QPalette paletteFor(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::System:
        // Without a remembered palette it uses the application's current one.
        return rememberedSystemPalette().value_or(QApplication::palette());
    case AppearanceMode::Light:
        return lightPalette();
    case AppearanceMode::Dark:
        // Dark breaks out so that any value outside the enum also ends with the dark palette.
        break;
    }
    return darkPalette();
}

void applyAppearance(QWidget* window, AppearanceMode mode) {
    // A null window is ignored.
    if (window)
        window->setPalette(paletteFor(mode));
}

void applyApplicationAppearance(AppearanceMode mode) {
    const QPalette palette = paletteFor(mode);
    QApplication::setPalette(palette);
    // Tooltips keep a palette of their own, which a desktop theme may have set.
    QToolTip::setPalette(palette);
}

ApplicationAppearance::ApplicationAppearance(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults) {
    // Only the appearanceMode key triggers a change; other settings are ignored.
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::appearanceMode)
            applyApplicationAppearance(appearanceMode(m_defaults));
    });
    // Applied at once, so the palette is right before any change arrives.
    applyApplicationAppearance(appearanceMode(defaults));
}

AppearanceBinder::AppearanceBinder(UserDefaults& defaults, QWidget* window)
    : QObject(window)
    , m_defaults(defaults)
    , m_window(window) {
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::appearanceMode)
            apply();
    });
    apply();
}

void AppearanceBinder::apply() {
    // Reads the setting afresh on each call rather than keeping the mode.
    applyAppearance(m_window, appearanceMode(m_defaults));
}
