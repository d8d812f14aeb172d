/*
 * A dialog sheet that creates a tag or edits one, with a name field beside a colour dot, a colour
 * grid and Cancel and Create-or-Save buttons. Each user edit goes first into m_model, and
 * refresh() then copies the model's colour, button title and save state back onto the widgets. The
 * model is loaded on the first non-spontaneous show rather than in the constructor, and the field
 * takes its name then. A save that fails shows a toast and leaves the sheet open; one that
 * succeeds accepts the dialog.
 */
#include "ui/library/TagEditorView.h"

#include "logic/prompts/HexColor.h"
#include "logic/prompts/TagColorPalette.h"
#include "logic/toasts/ToastManager.h"
#include "ui/kit/Card.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/TypeAheadToField.h"
#include "ui/kit/UnsavedChangesGuard.h"
#include "ui/library/FlexibleColorGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>

namespace {

constexpr int sheetMinimumWidth = 360;
constexpr int sheetSpacing = 16;
constexpr int nameDotDiameter = 20;

// The ultra-thin material: the window seen through a faint veil of its text colour.
QColor ultraThinMaterialColor(const QPalette& palette) {
    // The veil is 6% opaque on a dark palette and 4% on a light one.
    return withOpacity(palette.color(QPalette::WindowText), isDarkPalette(palette) ? 0.06 : 0.04);
}

// The chosen colour as a circle, read again at each paint.
class ColorDot : public QWidget {
public:
    // Taking a function rather than a colour lets refresh() just call update(): each paint reads
    // the model's current colour.
    ColorDot(std::function<QString()> colorHex, QWidget* parent)
        : QWidget(parent)
        , m_colorHex(std::move(colorHex)) {
        setFixedSize(nameDotDiameter, nameDotDiameter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintColorDot(painter, QRectF(rect()), colorFromHex(m_colorHex()));
    }

private:
    std::function<QString()> m_colorHex;
};

} // namespace

TagEditorView::TagEditorView(ModelContext& context, ToastManager& toasts, const TagPtr& initialTag, OnSave onSave,
                             QWidget* parent)
    : QDialog(parent)
    , m_model(context, initialTag, std::move(onSave))
    , m_toasts(toasts) {
    setObjectName(QStringLiteral("tagEditor"));
    // What the window is called where it is listed, and by a screen reader as it opens.
    setWindowTitle(initialTag ? tr("Edit Tag") : tr("New Tag"));
    makeSheetWindow(this);
    setMinimumWidth(sheetMinimumWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sheetSpacing, sheetSpacing, sheetSpacing, sheetSpacing);
    layout->setSpacing(sheetSpacing);
    layout->addWidget(buildNameRow());
    layout->addWidget(buildColorSection());
    layout->addWidget(buildButtonRow());
    // The guard judges unsaved changes by asking the model, so it reflects the field and grid only
    // through it.
    new UnsavedChangesGuard(
        this, [this] { return m_model.hasUnsavedChanges(); }, tr("Your changes to this tag are not saved."));

    // Both calls touch widgets the build* calls create (caption, field, grid, dot, button), so
    // they must come after those calls.
    applyTones();
    refresh();
    // Made last, once m_nameField exists to receive the typing.
    new TypeAheadToField(this, m_nameField);
}

QWidget* TagEditorView::buildNameRow() {
    auto* row = new Card(Card::filled(ultraThinMaterialColor, cardCornerRadius), this);
    row->setObjectName(QStringLiteral("nameRow"));

    m_colorDot = new ColorDot([this] { return m_model.colorHex(); }, row);
    m_colorDot->setObjectName(QStringLiteral("colorDot"));

    m_nameField = new QLineEdit(row);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setPlaceholderText(tr("Tag name"));
    m_nameField->setAccessibleName(m_nameField->placeholderText());
    m_nameField->setFrame(false);
    m_nameField->setFont(textStyleFont(font(), TextStyle::Title));
    m_nameField->setTextMargins(0, 6, 0, 6);
    // Return is the sheet's: it presses Create / Save (while enabled) through the default button.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.setName(text);
        refresh();
    });

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    layout->addWidget(m_colorDot, 0, Qt::AlignVCenter);
    layout->addWidget(m_nameField, 1);
    return row;
}

QWidget* TagEditorView::buildColorSection() {
    auto* section = new QWidget(this);
    auto* caption = new QLabel(tr("Color"), section);
    caption->setObjectName(QStringLiteral("colorCaption"));
    caption->setFont(textStyleFont(font(), TextStyle::Caption));
    m_colorCaption = caption;

    m_colorGrid = new FlexibleColorGrid(tagColorPalette, section);
    // Each pick in the grid goes into the model, and refresh() then sets the grid's selection from
    // the model.
    connect(m_colorGrid, &FlexibleColorGrid::selectionChanged, this, [this](const QString& colorHex) {
        m_model.setColorHex(colorHex);
        refresh();
    });

    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(caption, 0, Qt::AlignLeft);
    layout->addWidget(m_colorGrid);
    return section;
}

QWidget* TagEditorView::buildButtonRow() {
    auto* row = new QWidget(this);
    auto* cancelButton = new QPushButton(tr("Cancel"), row);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Without this, Cancel would take the default role while focused and Return would cancel;
    // Return stays with the save button.
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_saveButton = new QPushButton(row);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, &TagEditorView::saveTag);

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addStretch();
    layout->addWidget(cancelButton);
    layout->addWidget(m_saveButton);
    return row;
}

void TagEditorView::saveTag() {
    // Nothing happens when the model refuses, so the sheet stays as it is.
    if (!m_model.canSave())
        return;
    if (auto error = m_model.saveTag()) {
        // The sheet stays with what the user typed, so the save can be tried again.
        m_toasts.show(tr("Failed to save tag: ") + error->description, failureToastSeconds);
        refresh();
        return;
    }
    accept();
}

void TagEditorView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loads once: m_loaded blocks later shows, and a spontaneous show (from the window system)
    // never triggers the load.
    if (m_loaded || event->spontaneous())
        return;
    m_loaded = true;
    m_model.load();
    m_nameField->setText(m_model.name());
    refresh();
}

void TagEditorView::refresh() {
    m_colorGrid->setSelection(m_model.colorHex());
    m_colorDot->update();
    // "Save" when the model is editing an existing tag, "Create" when it makes a new one.
    m_saveButton->setText(m_model.editingTag() ? tr("Save") : tr("Create"));
    m_saveButton->setEnabled(m_model.canSave());
}

void TagEditorView::applyTones() {
    // The parent's palette can arrive while the sheet is still being built.
    if (!m_colorCaption)
        return;
    QPalette captionPalette = m_colorCaption->palette();
    captionPalette.setColor(QPalette::WindowText, toneColor(palette(), Tone::Secondary));
    m_colorCaption->setPalette(captionPalette);
    // The field is drawn on the row's material, not on a box of its own.
    QPalette fieldPalette = m_nameField->palette();
    // A transparent base lets the card's veil show behind the text instead of the field's own box.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_nameField->setPalette(fieldPalette);
}

void TagEditorView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTones();
}
