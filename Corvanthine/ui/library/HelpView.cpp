/*
 * Builds a fixed-size dialog that lists keyboard shortcuts. The static shortcutRows supplies
 * title-and-keys pairs in display order, and the constructor turns each pair into a row from
 * makeShortcutRow. Each row puts the title at the left, then a stretch, then a ShortcutKeys label
 * that paints a faint rounded plate under its monospaced text. That label keeps its text in the
 * secondary tone of its parent's palette, and each row also carries one combined text for screen
 * readers.
 */
#include "ui/library/HelpView.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/shortcut/ShortcutSettings.h"
#include "ui/accessibility/ReadAsOneText.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SheetWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The quaternary style: the text colour, faint.
QColor quaternaryColor(const QPalette& palette) {
    // The alpha is higher on a dark palette (0.16 against 0.1) so the plate stays visible against
    // a dark background.
    return withOpacity(palette.color(QPalette::WindowText), isDarkPalette(palette) ? 0.16 : 0.1);
}

// The keys of a shortcut in a monospaced font on a small rounded plate.
class ShortcutKeys : public QLabel {
public:
    ShortcutKeys(const QString& keys, QWidget* parent)
        : QLabel(keys, parent) {
        setObjectName(QStringLiteral("shortcutKeys"));
        setTextFormat(Qt::PlainText);
        setFont(monospacedTextStyleFont(TextStyle::Body));
        setContentsMargins(8, 4, 8, 4);
        applyTone();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The painter lives in its own block so it is destroyed before QLabel::paintEvent
            // opens its own painter on this widget; drawing the plate first leaves the text on top
            // of it.
            QPainter painter(this);
            paintKeyPlate(painter, QRectF(rect()), 6, quaternaryColor(palette()));
        }
        QLabel::paintEvent(event);
    }

    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        // The tone is taken from the parent's palette, so it is recomputed whenever the label is
        // reparented or a palette changes.
        if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
            applyTone();
    }

private:
    void applyTone() {
        // Without a parent the label falls back to its own palette.
        const QWidget* host = parentWidget() ? parentWidget() : this;
        const QColor secondary = toneColor(host->palette(), Tone::Secondary);
        // Returning when the colour already matches stops setPalette from raising another
        // PaletteChange that would call this again without end.
        if (palette().color(QPalette::WindowText) == secondary)
            return;
        QPalette tone = palette();
        tone.setColor(QPalette::WindowText, secondary);
        setPalette(tone);
    }
};

// One row of the sheet: what the shortcut does, then its keys at the far end; one text to a screen reader.
QWidget* makeShortcutRow(const QString& title, const QString& shortcut, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shortcutRow"));
    // For example, the New Tag row is read as the single text "New Tag, press T".
    readAsOneText(row, HelpView::tr("%1, press %2").arg(title, shortcut));
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setObjectName(QStringLiteral("shortcutTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(textStyleFont(row->font(), TextStyle::Body));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleLabel, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(new ShortcutKeys(shortcut, row), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

QList<QPair<QString, QString>> HelpView::shortcutRows() {
    using ModifierFlags::command;
    // This row shows the default modifiers and key code from SettingsDefaults, not a value the
    // user may have set, which is why its text ends in "(default)".
    const QString quickAccess =
        shortcutText(quint64(SettingsDefaults::globalHotkeyModifiers), quint16(SettingsDefaults::globalHotkeyKeyCode));
    return {
        {tr("Quick Access"), tr("%1 (default)").arg(quickAccess)},
        {tr("New Prompt"), tr("P or %1").arg(shortcutText(command, QStringLiteral("N")))},
        {tr("Edit Selected Prompt"), tr("Return or E")},
        {tr("New Tag"), QStringLiteral("T")},
        {tr("Save Prompt"), shortcutText(command, QStringLiteral("S"))},
        {tr("Navigate Prompts"), QStringLiteral("↑↓")},
        {tr("Settings"), shortcutText(command, QStringLiteral(","))},
        {tr("Help"), shortcutText(command, QStringLiteral("H"))},
    };
}

HelpView::HelpView(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("helpView"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    makeSheetWindow(this);
    // The width is fixed to sheetWidth (450) here; the height is fixed only at the end, once the
    // layout can report its size hint.
    setFixedWidth(sheetWidth);

    auto* title = new QLabel(tr("Keyboard Shortcuts"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));

    auto* rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("shortcutRows"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(16);
    for (const auto& [rowTitle, shortcut] : shortcutRows())
        rowsLayout->addWidget(makeShortcutRow(rowTitle, shortcut, rows));

    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // As the default button, Close is also pressed by Return.
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(24);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(rows);
    layout->addStretch();
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    // The height follows the content and stays: nothing in the sheet would use more room, so a window
    // manager offers neither resizing nor maximising.
    setFixedHeight(sizeHint().height());
}
