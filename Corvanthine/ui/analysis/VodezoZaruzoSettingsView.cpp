/*
 * Builds the analysis section of the settings: a title row with a symbol, a wrapped description, a
 * row that pairs two labels with a toggle switch, and a tinted card that holds the privacy note.
 * Data runs both ways through the defaults. A flip of the switch by the user writes the enabled
 * key at once, and refresh() reads the enabled flag, the provider and the Ollama address back into
 * the switch and the note. refresh() runs once at the end of the constructor and again whenever
 * one of those three keys changes, so the view also follows changes made elsewhere.
 */
#include "ui/analysis/VodezoZaruzoSettingsView.h"

#include "logic/analysis/AnalysisPrivacy.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/kit/Card.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

VodezoZaruzoSettingsView::VodezoZaruzoSettingsView(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults) {
    setObjectName(QStringLiteral("analysisSettings"));

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    // The symbol is as tall as one line of the demi-bold title font, so it lines up with the title
    // beside it.
    const int symbolSide = QFontMetrics(textStyleFont(font(), TextStyle::Title, QFont::DemiBold)).height();
    titleRow->addWidget(
        new SymbolIcon(QStringLiteral("stethoscope"), symbolSide, paletteTone(Tone::AccentForeground), this), 0,
        Qt::AlignVCenter);
    titleRow->addWidget(
        new TonedLabel(QStringLiteral("VodezoZaruzo"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this));
    titleRow->addStretch();

    auto* description = new TonedLabel(QStringLiteral("Analyze prompt quality using a language model. Provides "
                                                      "suggestions to improve your prompts."),
                                       TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    description->setWordWrap(true);

    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName(QStringLiteral("enableAnalysisSwitch"));
    m_switch->setAccessibleName(QStringLiteral("Enable VodezoZaruzo"));
    // Only switchedByUser writes the setting; refresh() sets the switch through setCheckedQuietly
    // instead.
    connect(m_switch, &ToggleSwitch::switchedByUser, this,
            [this](bool checked) { m_defaults.setValue(SettingsKeys::analysisEnabled, checked); });
    auto* switchTexts = new QVBoxLayout;
    switchTexts->setSpacing(4);
    switchTexts->addWidget(
        new TonedLabel(QStringLiteral("Enable VodezoZaruzo"), TextStyle::Body, QFont::Normal, Tone::Primary, this));
    switchTexts->addWidget(new TonedLabel(QStringLiteral("Shows analysis panel in the prompt editor"),
                                          TextStyle::Caption, QFont::Normal, Tone::Secondary, this));
    auto* switchRow = new QHBoxLayout;
    switchRow->addLayout(switchTexts, 1);
    switchRow->addWidget(m_switch, 0, Qt::AlignVCenter);

    auto* note = new Card(Card::tinted(paletteTone(Tone::Accent)), this);
    note->setObjectName(QStringLiteral("privacyNoteBox"));
    // Sized to one line of the caption font, so the info symbol matches the note's text the way
    // the title symbol matches the title.
    const int noteSymbolSide = QFontMetrics(textStyleFont(font(), TextStyle::Caption)).height();
    // Starts empty; the refresh() at the end of the constructor gives it its text.
    m_note = new PaletteLabel({}, TextStyle::Caption, QFont::Normal, paletteTone(Tone::Secondary), note);
    m_note->setObjectName(QStringLiteral("privacyNote"));
    m_note->setWordWrap(true);
    auto* noteLayout = new QHBoxLayout(note);
    noteLayout->setContentsMargins(10, 10, 10, 10);
    noteLayout->setSpacing(8);
    noteLayout->addWidget(
        new SymbolIcon(QStringLiteral("info.circle"), noteSymbolSide, paletteTone(Tone::Secondary), note), 0,
        Qt::AlignVCenter);
    noteLayout->addWidget(m_note, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    layout->addWidget(description);
    layout->addLayout(switchRow);
    layout->addWidget(note);

    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The switch and the note read only these three keys, so a change to any other key leaves
        // the view as it is.
        if (key == SettingsKeys::analysisEnabled || key == SettingsKeys::selectedModelProvider ||
            key == SettingsKeys::ollamaBaseURL)
            refresh();
    });
    // Shows the stored values before any change arrives; without it the switch and the note would
    // stay at their initial state until one of the three keys changed.
    refresh();
}

QString VodezoZaruzoSettingsView::privacyNote() const {
    // The note as it was last set by refresh(), for whoever needs the text shown.
    return m_note->text();
}

void VodezoZaruzoSettingsView::refresh() {
    // A key that was never stored falls back to its SettingsDefaults value, here and for the
    // address below.
    m_switch->setCheckedQuietly(m_defaults.boolValue(SettingsKeys::analysisEnabled, SettingsDefaults::analysisEnabled));
    m_note->setText(
        analysisPrivacyText(selectedModelProvider(m_defaults),
                            m_defaults.stringValue(SettingsKeys::ollamaBaseURL, SettingsDefaults::ollamaBaseURL)));
}
