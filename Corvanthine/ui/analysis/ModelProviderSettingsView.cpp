#include "ui/analysis/ModelProviderSettingsView.h"

#include "logic/analysis/AnalysisPrivacy.h"
#include "logic/analysis/ModelProviderType.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/TonedWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QColor groupFill(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), isDarkPalette(palette) ? 0.06 : 0.035);
}

PaletteLabel* footerLabel(const QString& text, TextStyle style, QWidget* parent) {
    auto* label = new PaletteLabel(text, style, QFont::Normal, paletteTone(Tone::Secondary), parent);
    label->setWordWrap(true);
    return label;
}

// A form section: its header, a rounded group holding `content`, and the footer below.
QWidget* formSection(const QString& header, QWidget* content, QLayout* footer, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* title = new TonedLabel(header, TextStyle::Title, QFont::DemiBold, Tone::Primary, section);
    title->setObjectName(QStringLiteral("sectionHeader"));
    auto* group = new Card(Card::filled(groupFill, 8), section);
    content->setParent(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(12, 10, 12, 10);
    groupLayout->addWidget(content);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addWidget(group);
    layout->addLayout(footer);
    return section;
}

// A caption over its text field, which screen readers name by the caption's words.
QWidget* fieldGroup(const QString& caption, QLineEdit* field, QWidget* parent) {
    auto* group = new QWidget(parent);
    field->setParent(group);
    field->setAccessibleName(caption);
    // As tall as the application's other text boxes, with room around the words.
    field->setTextMargins(6, 4, 6, 4);
    auto* label = new TonedLabel(caption, TextStyle::Caption, QFont::Normal, Tone::Secondary, group);
    label->setBuddy(field);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label);
    layout->addWidget(field);
    return group;
}

} // namespace

ModelProviderSettingsView::ModelProviderSettingsView(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults) {
    setObjectName(QStringLiteral("modelProviderSettings"));

    auto* providerRow = new QWidget;
    auto* providerLabel =
        new TonedLabel(QStringLiteral("AI Provider"), TextStyle::Body, QFont::Normal, Tone::Primary, providerRow);
    m_picker = new SegmentedPicker(providerRow);
    m_picker->setObjectName(QStringLiteral("providerPicker"));
    for (ModelProviderType type : allModelProviderTypes)
        m_picker->addSegment(QString(), modelProviderTypeRawValue(type));
    m_picker->setMinimumWidth(240);
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this, [this](int index) {
        m_defaults.setValue(SettingsKeys::selectedModelProvider,
                            modelProviderTypeRawValue(allModelProviderTypes.at(std::size_t(index))));
    });
    auto* providerLayout = new QHBoxLayout(providerRow);
    providerLayout->setContentsMargins(0, 0, 0, 0);
    providerLayout->addWidget(providerLabel);
    providerLayout->addStretch();
    providerLayout->addWidget(m_picker);

    m_footer = footerLabel({}, TextStyle::Caption, this);
    m_footer->setObjectName(QStringLiteral("providerFooter"));
    m_footer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* providerFooter = new QVBoxLayout;
    providerFooter->addWidget(m_footer);
    // Each section is put in the window before the next is made: a widget joins the end of its window's Tab
    // order as it comes into it, so the provider is reached before the Ollama fields below it.
    QWidget* providerSection = formSection(QStringLiteral("Model Provider"), providerRow, providerFooter, this);

    m_serverURL = new QLineEdit;
    m_serverURL->setObjectName(QStringLiteral("serverURLField"));
    m_serverURL->setPlaceholderText(QStringLiteral("e.g., ") + SettingsDefaults::ollamaBaseURL);
    connect(m_serverURL, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_defaults.setValue(SettingsKeys::ollamaBaseURL, text); });
    m_model = new QLineEdit;
    m_model->setObjectName(QStringLiteral("modelField"));
    m_model->setPlaceholderText(QStringLiteral("e.g., llama3.2"));
    connect(m_model, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_defaults.setValue(SettingsKeys::ollamaModel, text); });
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->setSpacing(12);
    fieldsLayout->addWidget(fieldGroup(QStringLiteral("Server URL"), m_serverURL, fields));
    fieldsLayout->addWidget(fieldGroup(QStringLiteral("Model Name"), m_model, fields));

    auto* ollamaFooter = new QVBoxLayout;
    ollamaFooter->setSpacing(8);
    ollamaFooter->addWidget(
        footerLabel(QStringLiteral("Enter the Ollama server URL and model name."), TextStyle::Caption, this));
    ollamaFooter->addWidget(footerLabel(
        QStringLiteral("Common models: llama3.2, llama3.1, mistral, mixtral, codellama"), TextStyle::Caption, this));
    ollamaFooter->addWidget(footerLabel(QStringLiteral("Make sure Ollama is running and the model is downloaded."),
                                        TextStyle::Caption, this));

    m_ollamaSection = formSection(QStringLiteral("Ollama Configuration"), fields, ollamaFooter, this);
    m_ollamaSection->setObjectName(QStringLiteral("ollamaSection"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(providerSection);
    layout->addWidget(m_ollamaSection);

    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::selectedModelProvider || key == SettingsKeys::ollamaBaseURL ||
            key == SettingsKeys::ollamaModel)
            refresh();
    });
    refresh();
}

void ModelProviderSettingsView::keepFooterRoom(bool ollama) {
    // The note above the Ollama fields names the address typed in them and changes with every keystroke:
    // it keeps the room of two lines, which it takes for every usual address, so its text growing or
    // shrinking by a line does not move the field under the user's hands.
    const QFontMetrics metrics(m_footer->font());
    m_footer->setMinimumHeight(ollama ? metrics.lineSpacing() + metrics.height() : 0);
}

QString ModelProviderSettingsView::footerText() const {
    return m_footer->text();
}

void ModelProviderSettingsView::refresh() {
    const ModelProviderType provider = selectedModelProvider(m_defaults);
    const QString baseURL = m_defaults.stringValue(SettingsKeys::ollamaBaseURL, SettingsDefaults::ollamaBaseURL);
    const QString model = m_defaults.stringValue(SettingsKeys::ollamaModel, SettingsDefaults::ollamaModel);
    const auto index =
        std::find(allModelProviderTypes.begin(), allModelProviderTypes.end(), provider) - allModelProviderTypes.begin();
    m_picker->setCurrentIndex(int(index));
    m_footer->setText(modelProviderFooterText(provider, baseURL));
    m_ollamaSection->setVisible(provider == ModelProviderType::Ollama);
    keepFooterRoom(provider == ModelProviderType::Ollama);
    // Only a change made elsewhere rewrites a field: the one being typed in already shows it.
    if (m_serverURL->text() != baseURL)
        m_serverURL->setText(baseURL);
    if (m_model->text() != model)
        m_model->setText(model);
}
