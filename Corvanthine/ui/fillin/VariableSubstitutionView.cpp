/*
 * Implements the sheet that fills a prompt's placeholders. The constructor loads each distinct
 * name's remembered value from the user defaults and keeps a copy as the starting values, then
 * builds the header, the field list, a hidden preview and the footer. Field edits come back
 * through setValue into m_values, and each change runs refresh, which enables the buttons and
 * rewrites the preview while it is shown. Copy succeeds only when every value is non-blank: the
 * values are then stored back to the defaults and completed carries the filled text. Close,
 * Escape, Cancel and the window's close button all become the cancelled signal, leaving the opener
 * to hide the sheet.
 */
#include "ui/fillin/VariableSubstitutionView.h"

#include "logic/prompts/Placeholders.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/fillin/VariableInputField.h"
#include "ui/kit/Card.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TypeAheadToField.h"
#include "ui/kit/UnsavedChangesGuard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int sheetWidth = 600;
constexpr int fieldListMaximumHeight = 400;
constexpr int previewMaximumHeight = 150;
constexpr int firstFocusDelayMilliseconds = 100;

// A scroll area as tall as what it holds, up to a limit; past the limit its content scrolls.
class FittingScrollArea : public ScrollArea {
public:
    // Used for the field list and the preview so each grows with its content until its limit and
    // then scrolls, within a sheet whose layout has a fixed size constraint.
    FittingScrollArea(QWidget* content, int maximumHeight, QWidget* parent)
        : ScrollArea(parent)
        , m_maximumHeight(maximumHeight) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(true);
        // The fields take the focus; the list itself is no stop of Tab (it scrolls to the focused field).
        setFocusPolicy(Qt::NoFocus);
        setWidget(content);
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        content->installEventFilter(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    bool hasHeightForWidth() const override { return true; }

    // The content's height at this width, capped. For example, content needing 520 pixels in a
    // 400-pixel area gives 400, and the vertical scroll bar appears.
    int heightForWidth(int width) const override {
        const QWidget* content = widget();
        const int contentHeight =
            content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return std::min(contentHeight, m_maximumHeight);
    }

    QSize sizeHint() const override {
        // Before the area has been laid out its width is 0, so the sheet's width stands in for the
        // height calculation.
        const int width = this->width() > 0 ? this->width() : sheetWidth;
        return {0, heightForWidth(width)};
    }

    // Equal to the size hint, so the enclosing layout cannot squeeze the area below what its
    // content needs up to the limit.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The content's new size (a field grown by a line, a longer preview) changes the height
        // this area asks for.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return ScrollArea::eventFilter(watched, event);
    }

private:
    int m_maximumHeight;
};

} // namespace

VariableSubstitutionView::VariableSubstitutionView(const QString& promptTitle, const QString& promptBody,
                                                   const QStringList& variables, UserDefaults& defaults,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_promptBody(promptBody)
    , m_variables(variables)
    , m_defaults(defaults) {
    // Removing duplicates gives one field per name, so focusName marks exactly one field and the
    // count label counts distinct names.
    m_variables.removeDuplicates();
    for (const QString& name : std::as_const(m_variables))
        m_values.insert(name, m_defaults.stringValue(SettingsKeys::variableValuePrefix + name, QString()));
    // The snapshot that hasEditedValues compares against, so typing a value and erasing it again
    // counts as no edit.
    m_startValues = m_values;

    setWindowTitle(tr("Fill in Variables"));
    makeSheetWindow(this);

    auto* sheet = new QWidget(this);
    sheet->setFixedWidth(sheetWidth);
    auto* parts = new QVBoxLayout(sheet);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    // The builders run before refresh because they create the buttons, the preview label and the
    // toggle that refresh touches.
    parts->addWidget(buildHeader(promptTitle));
    parts->addWidget(makeDivider(Qt::Horizontal, sheet));
    parts->addWidget(buildFieldList());
    parts->addWidget(buildPreview());
    parts->addWidget(makeDivider(Qt::Horizontal, sheet));
    parts->addWidget(buildFooter());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(sheet);

    // Tab runs through the fields first; the header's buttons come after the footer's.
    setFocusOrder({m_copyButton, m_clearButton, m_closeButton});
    // The guard's check is a callback, so it reads m_values at the moment it runs rather than at
    // construction.
    new UnsavedChangesGuard(
        this, [this] { return hasEditedValues(); }, tr("The values you typed are neither copied nor remembered."));
    // What is typed in the moment before the first field takes the keyboard goes there too.
    if (!m_fields.isEmpty())
        new TypeAheadToField(this, m_fields.first()->textBox());

    // Tones are applied once here and again on every palette change, because the labels' colours
    // are copied from the sheet's palette.
    applyTones();
    refresh();
}

QWidget* VariableSubstitutionView::buildHeader(const QString& promptTitle) {
    auto* header = new Card(Card::filled(thinMaterialColor, 0));
    header->setObjectName(QStringLiteral("header"));

    auto* symbol = new SymbolLabel(
        {QStringLiteral("curlybraces"), {}, TextStyle::Title, QFont::Normal, Tone::AccentForeground}, header);

    auto* title = new QLabel(tr("Fill in Variables"), header);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));

    auto* subtitle = new QLabel(header);
    subtitle->setObjectName(QStringLiteral("promptTitleLabel"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setWordWrap(true);
    subtitle->setText(tr("for ") + QLatin1Char('"') + promptTitle + QLatin1Char('"'));
    subtitle->setFont(textStyleFont(font(), TextStyle::Caption));
    // Only recorded here; applyTones gives the label its colour later.
    m_tonedLabels.append({subtitle, Tone::Secondary});

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title);
    titles->addWidget(subtitle);

    m_clearButton = new SymbolButton(
        {QStringLiteral("xmark.circle"), tr("Clear"), TextStyle::Caption, QFont::Normal, Tone::Secondary, 4}, header);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setCapsule({Tone::Secondary, 0.1, 6, QMargins(8, 4, 8, 4)});
    m_clearButton->setToolTip(tr("Clear all fields"));
    connect(m_clearButton, &QAbstractButton::clicked, this, &VariableSubstitutionView::clearAllFields);

    m_closeButton = new SymbolButton(
        {QStringLiteral("xmark.circle.fill"), {}, TextStyle::Title, QFont::Normal, Tone::Secondary}, header);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAccessibleName(tr("Close"));
    connect(m_closeButton, &QAbstractButton::clicked, this, &VariableSubstitutionView::cancelled);

    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(symbol, 0, Qt::AlignVCenter);
    firstRow->addLayout(titles, 1);
    firstRow->addWidget(m_clearButton, 0, Qt::AlignVCenter);
    firstRow->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    // Counted after duplicates are removed: a body with a, a and b reads "2 variables".
    const qsizetype count = m_variables.size();
    auto* countLabel = new QLabel(header);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    countLabel->setText(QString::number(count) + (count == 1 ? tr(" variable") : tr(" variables")) +
                        tr(" detected in this prompt"));
    countLabel->setFont(textStyleFont(font(), TextStyle::Caption));
    m_tonedLabels.append({countLabel, Tone::Tertiary});

    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addLayout(firstRow);
    layout->addWidget(countLabel);
    return header;
}

QWidget* VariableSubstitutionView::buildFieldList() {
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    for (const QString& name : std::as_const(m_variables)) {
        auto* field = new VariableInputField(name, m_values.value(name), list);
        field->setObjectName(QStringLiteral("field_") + name);
        // Each lambda captures the field's name by value, so edits, focus and submits are routed
        // by name rather than by position.
        connect(field, &VariableInputField::valueEdited, this,
                [this, name](const QString& value) { setValue(name, value); });
        connect(field, &VariableInputField::focusRequested, this, [this, name] { focusName(name); });
        connect(field, &VariableInputField::submitted, this, [this, name] { focusNextField(name); });
        layout->addWidget(field);
        m_fields.append(field);
    }
    // The stretch keeps fields packed at the top when the list area is taller than its fields.
    layout->addStretch();

    auto* area = new FittingScrollArea(list, fieldListMaximumHeight, this);
    area->setObjectName(QStringLiteral("fieldList"));
    return area;
}

QWidget* VariableSubstitutionView::buildPreview() {
    m_previewSection = new QWidget;
    m_previewSection->setObjectName(QStringLiteral("previewSection"));

    auto* panel = new Card(
        Card::filled([](const QPalette& palette) { return withOpacity(toneColor(palette, Tone::Secondary), 0.05); }, 0),
        m_previewSection);
    auto* heading = new SymbolLabel(
        {QStringLiteral("eye"), tr("Preview"), TextStyle::Caption, QFont::Medium, Tone::Secondary, 4}, panel);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(heading);
    headingRow->addStretch();

    auto* textBox = new Card(Card::filled([](const QPalette& palette) { return palette.color(QPalette::Base); }, 8));
    m_previewText = new QLabel(textBox);
    m_previewText->setObjectName(QStringLiteral("previewText"));
    m_previewText->setTextFormat(Qt::PlainText);
    m_previewText->setWordWrap(true);
    m_previewText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_previewText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_previewText->setFont(textStyleFont(font(), TextStyle::Body));
    auto* textLayout = new QVBoxLayout(textBox);
    textLayout->setContentsMargins(12, 12, 12, 12);
    textLayout->addWidget(m_previewText);

    auto* area = new FittingScrollArea(textBox, previewMaximumHeight, panel);
    area->setObjectName(QStringLiteral("previewArea"));

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(20, 12, 20, 12);
    panelLayout->setSpacing(8);
    panelLayout->addLayout(headingRow);
    panelLayout->addWidget(area);

    auto* layout = new QVBoxLayout(m_previewSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeDivider(Qt::Horizontal, m_previewSection));
    layout->addWidget(panel);
    // Hidden at the start; togglePreview shows it and refresh fills its text only while it is
    // visible.
    m_previewSection->setVisible(false);
    return m_previewSection;
}

QWidget* VariableSubstitutionView::buildFooter() {
    auto* footer = new Card(Card::filled(thinMaterialColor, 0));
    footer->setObjectName(QStringLiteral("footer"));

    m_previewToggle = new SymbolButton({}, footer);
    m_previewToggle->setObjectName(QStringLiteral("previewToggle"));
    connect(m_previewToggle, &QAbstractButton::clicked, this, &VariableSubstitutionView::togglePreview);

    auto* cancelButton = new QPushButton(tr("Cancel"), footer);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Without auto-default, a focused Cancel button does not take Return away from Copy.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &VariableSubstitutionView::cancelled);

    m_copyButton = new ProminentButton(tr("Copy"), footer);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    // Return copies from anywhere but a text box, whichever button has the focus.
    m_copyButton->setDefault(true);
    connect(m_copyButton, &QPushButton::clicked, this, &VariableSubstitutionView::completeSubstitution);

    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(m_previewToggle);
    layout->addStretch();
    layout->addWidget(cancelButton);
    layout->addWidget(m_copyButton);
    return footer;
}

// fillPlaceholders is given the de-duplicated names and the current values.
QString VariableSubstitutionView::filledText() const {
    return fillPlaceholders(m_promptBody, m_variables, m_values);
}

bool VariableSubstitutionView::allVariablesFilled() const {
    for (const QString& name : m_variables) {
        // QString::trimmed() takes the Unicode white space and line breaks from both ends.
        if (m_values.value(name).trimmed().isEmpty())
            return false;
    }
    return true;
}

bool VariableSubstitutionView::hasEditedValues() const {
    return m_values != m_startValues;
}

void VariableSubstitutionView::setValue(const QString& name, const QString& value) {
    m_values.insert(name, value);
    refresh();
}

void VariableSubstitutionView::focusName(const QString& name) {
    // Every field is set, so the previously focused one loses its ring while the named one gains
    // it.
    for (VariableInputField* field : std::as_const(m_fields))
        field->setFocused(field->variable() == name);
}

void VariableSubstitutionView::focusNextField(const QString& name) {
    const qsizetype index = m_variables.indexOf(name);
    // Moves to the next name in list order. Return in the last field, or a name that is not found,
    // goes to completeSubstitution, which does nothing until every value is filled.
    if (index >= 0 && index + 1 < m_variables.size()) {
        focusName(m_variables.at(index + 1));
        return;
    }
    completeSubstitution();
}

void VariableSubstitutionView::completeSubstitution() {
    if (!allVariablesFilled())
        return;
    // Values are remembered before completed is emitted, so the next sheet for the same names
    // starts with them.
    for (const QString& name : std::as_const(m_variables))
        m_defaults.setValue(SettingsKeys::variableValuePrefix + name, m_values.value(name));
    Q_EMIT completed(filledText());
}

void VariableSubstitutionView::clearAllFields() {
    for (VariableInputField* field : std::as_const(m_fields)) {
        m_values.insert(field->variable(), QString());
        // setValue on a field emits no valueEdited, so m_values is cleared directly above and
        // refresh runs once after the loop.
        field->setValue(QString());
    }
    refresh();
    if (!m_variables.isEmpty())
        focusName(m_variables.first());
}

void VariableSubstitutionView::togglePreview() {
    m_showPreview = !m_showPreview;
    // Shown before refresh, which only rewrites the preview text while m_showPreview is set; the
    // text is therefore current when it appears.
    m_previewSection->setVisible(m_showPreview);
    refresh();
}

void VariableSubstitutionView::refresh() {
    bool anyValue = false;
    for (const QString& name : std::as_const(m_variables))
        anyValue = anyValue || !m_values.value(name).isEmpty();
    m_clearButton->setEnabled(anyValue);
    m_copyButton->setEnabled(allVariablesFilled());

    // The toggle's symbol and label are rebuilt each time to match whether the preview is shown.
    m_previewToggle->setContent({m_showPreview ? QStringLiteral("eye.slash") : QStringLiteral("eye"),
                                 m_showPreview ? tr("Hide Preview") : tr("Show Preview"), TextStyle::Body,
                                 QFont::Normal, Tone::AccentForeground, 4});
    if (m_showPreview)
        m_previewText->setText(filledText());
}

void VariableSubstitutionView::applyTones() {
    // Labels draw in their palette's text colour, which is set to the tone of the sheet's own.
    for (const auto& [label, tone] : std::as_const(m_tonedLabels)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, toneColor(this->palette(), tone));
        label->setPalette(palette);
    }
}

void VariableSubstitutionView::reject() {
    // Escape reaches reject; emitting cancelled without calling QDialog::reject leaves the sheet
    // open until the opener acts.
    Q_EMIT cancelled();
}

void VariableSubstitutionView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show from the window system, such as restoring a minimized window, does not
    // refocus the first field.
    if (event->spontaneous() || m_variables.isEmpty())
        return;
    // Tied to the sheet, so a sheet closed within the delay is never touched.
    QTimer::singleShot(firstFocusDelayMilliseconds, this, [this] {
        // The timer fires after the delay even if the sheet was hidden in the meantime, so
        // visibility is checked before taking the focus.
        if (isVisible())
            focusName(m_variables.first());
    });
}

void VariableSubstitutionView::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        // The window's own close button, with no value changed (the guard asks otherwise): the user
        // gives up, and the opener decides.
        event->ignore();
        Q_EMIT cancelled();
        return;
    }
    // The opener's close(): QDialog would turn it into reject(), which no longer hides the sheet.
    QWidget::closeEvent(event);
}

void VariableSubstitutionView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Palette changes recolour the toned labels, which would otherwise keep colours taken from the
    // old palette.
    if (event->type() == QEvent::PaletteChange)
        applyTones();
}
