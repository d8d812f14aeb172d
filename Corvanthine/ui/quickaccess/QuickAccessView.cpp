/*
 * Builds the panel's card as a column: a search bar, a stacked area showing either the prompt list
 * or an empty state, and a footer of key hints with the fill-variables toggle. It paints the card,
 * its shadow, bands and dividers itself. An event filter turns keystrokes in the search field and
 * the toggle into view-model calls. The view model answers with signals that refill the rows,
 * scroll, update the toggle, open or close the fill-in sheet and ask to close. Colours are
 * reapplied whenever the palette changes.
 */
#include "ui/quickaccess/QuickAccessView.h"

#include "logic/prompts/HexColor.h"
#include "logic/prompts/Placeholders.h"
#include "logic/prompts/Prompt.h"
#include "logic/quickaccess/QuickAccessListModel.h"
#include "logic/quickaccess/QuickAccessViewModel.h"
#include "ui/accessibility/AccessibleRowList.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/kit/CardShadow.h"
#include "ui/kit/DecorativeSymbol.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/ToastOverlay.h"
#include "ui/quickaccess/QuickAccessRowDelegate.h"
#include "ui/quickaccess/QuickAccessRowHeights.h"
#include "ui/quickaccess/QuickAccessRowsView.h"
#include "ui/quickaccess/QuickAccessStyle.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace QuickAccessStyle;

namespace {

// Size of the empty state's symbol, and the blur radius, downward offset and opacity handed to
// CardShadow.
constexpr int emptyIconSize = 48;
constexpr int shadowRadius = 12;
constexpr int shadowOffset = 6;
constexpr qreal shadowOpacity = 0.16;

// Formats a colour for a style sheet, with alpha as a fraction to three places: QColor(255, 0, 0,
// 128) gives "rgba(255, 0, 0, 0.502)".
QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

} // namespace

// The view model is made before the list model, which reads it, and the member order keeps it so.
QuickAccessView::QuickAccessView(LivePromptIndex& library, QuickAccessRowHeights& rowHeights, UserDefaults& defaults,
                                 ToastManager& toasts, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_viewModel(new QuickAccessViewModel(library, defaults, toasts, this))
    , m_listModel(new QuickAccessListModel(*m_viewModel, this)) {
    setObjectName(QStringLiteral("quick-access-view"));
    // The margin left around the card stays see-through except for the shadow that paintEvent
    // draws there.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(cardInset, cardInset, cardInset, cardInset);
    layout->setSpacing(0);
    layout->addWidget(buildSearchBar());
    // This one-pixel gap is left empty for paintEvent to draw a divider line in; the one below the
    // content serves the footer the same way.
    layout->addSpacing(1); // divider
    layout->addWidget(buildContent(rowHeights), 1);
    layout->addSpacing(1); // divider
    layout->addWidget(buildFooter());
    new ToastOverlay(toasts, this);

    connect(m_viewModel, &QuickAccessViewModel::searchTextChanged, this, [this](const QString& text) {
        // Writing only a differing text keeps the echo from firing textChanged again into
        // setSearchText.
        if (m_search->text() != text)
            m_search->setText(text);
        // The clear button shows only while there is text to clear.
        m_clear->setVisible(!text.isEmpty());
    });
    connect(m_viewModel, &QuickAccessViewModel::rowsChanged, this, &QuickAccessView::showRows);
    connect(m_viewModel, &QuickAccessViewModel::selectedIndexChanged, this, &QuickAccessView::scrollToSelection);
    // A search brings new rows and then selects the first: the screen reader hears the row once, and
    // a keystroke costs nothing more while none listens.
    m_announce = new QTimer(this);
    // Zero delay: rowsChanged and selectedIndexChanged in the same turn both restart the one
    // timer, so announceSelection runs once after both.
    m_announce->setSingleShot(true);
    m_announce->setInterval(0);
    connect(m_announce, &QTimer::timeout, this, &QuickAccessView::announceSelection);
    const auto announceSoon = [this] {
        if (QAccessible::isActive())
            m_announce->start();
    };
    connect(m_viewModel, &QuickAccessViewModel::rowsChanged, m_announce, announceSoon);
    connect(m_viewModel, &QuickAccessViewModel::selectedIndexChanged, m_announce, announceSoon);
    connect(m_viewModel, &QuickAccessViewModel::enableVariableSubstitutionChanged, this,
            &QuickAccessView::updateFillToggle);
    connect(m_viewModel, &QuickAccessViewModel::showVariableSubstitutionChanged, this, &QuickAccessView::setSheetShown);
    connect(m_viewModel, &QuickAccessViewModel::closeRequested, this, &QuickAccessView::closeRequested);

    // Both need the widgets already built; showRows picks the first page from the starting rows.
    applyColours();
    showRows();
}

QuickAccessView::~QuickAccessView() = default;

VariableSubstitutionView* QuickAccessView::variableSheet() const {
    return m_sheet;
}

QWidget* QuickAccessView::buildSearchBar() {
    // The children are made without a parent; adding them to the layout gives them the search bar
    // as parent.
    m_searchBar = new QWidget;
    auto* row = new QHBoxLayout(m_searchBar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    m_searchIcon = new DecorativeSymbol;
    row->addWidget(m_searchIcon);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setFrame(false);
    m_search->setFont(title3Font(font()));
    m_search->setPlaceholderText(QStringLiteral("Search prompts..."));
    m_search->setAccessibleName(QStringLiteral("Search prompts"));
    // Arrows, Return and Escape reach handleKey before the field handles them.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, m_viewModel, &QuickAccessViewModel::setSearchText);
    row->addWidget(m_search, 1);

    m_clear = new QToolButton;
    m_clear->setObjectName(QStringLiteral("clear-search"));
    m_clear->setAccessibleName(QStringLiteral("Clear Search"));
    m_clear->setAutoRaise(true);
    // Clicking it must not take the keyboard from the search field.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setVisible(false);
    // Clearing fires textChanged with an empty text, which reaches the view model; its echo then
    // hides this button.
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    row->addWidget(m_clear);
    return m_searchBar;
}

QWidget* QuickAccessView::buildContent(QuickAccessRowHeights& rowHeights) {
    // A plain widget with a stacked layout rather than a stacked widget: it only lays out, so a screen
    // reader goes from the search field straight to the list or the empty state's text, never
    // announcing a "layered pane" on the way.
    auto* content = new QWidget;
    // Page 0 is the empty state and page 1 the list; showRows and the stack's setCurrentIndex rely
    // on this order.
    m_content = new QStackedLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);

    auto* empty = new QWidget;
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(12);
    column->addStretch();
    m_emptyIcon = new DecorativeSymbol;
    column->addWidget(m_emptyIcon);
    m_emptyText = new QLabel;
    m_emptyText->setObjectName(QStringLiteral("empty-state"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyText);
    column->addStretch();
    m_content->addWidget(empty);
    m_emptyNews = new SpokenNotification(m_emptyText);

    m_list = new QuickAccessRowsView(*m_listModel, rowHeights);
    m_list->setObjectName(QStringLiteral("prompts"));
    m_list->setAccessibleName(QStringLiteral("Prompts"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The list never takes the keyboard; Up and Down move the selection through the view model
    // instead.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setItemDelegate(new QuickAccessRowDelegate(rowHeights, m_list));
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The list row is mapped to its prompt; a negative result means the row has no prompt, and
        // the click does nothing.
        const int promptIndex = m_listModel->promptIndexOfRow(index.row());
        if (promptIndex >= 0)
            m_viewModel->selectAndCopy(promptIndex);
    });
    // Animates the scroll bar's value; scrollToSelection sets its two ends for each move.
    m_scroll = new QPropertyAnimation(m_list->verticalScrollBar(), "value", this);
    m_scroll->setDuration(scrollMilliseconds);
    m_scroll->setEasingCurve(QEasingCurve::InOutQuad);
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(8, 8, 8, 8);
    padding->addWidget(m_list);
    m_content->addWidget(padded);
    return content;
}

// Each hint is a key in monospace beside a caption. Both labels are remembered so that
// applyColours can restyle them when the palette changes.
QWidget* QuickAccessView::keyHint(const QString& key, const QString& label) {
    auto* hint = new QWidget;
    auto* row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* keyLabel = new QLabel(key);
    keyLabel->setFont(monospacedCaptionFont(font()));
    auto* text = new QLabel(label);
    text->setFont(captionFont(font()));
    row->addWidget(keyLabel);
    row->addWidget(text);
    m_hintKeys.append(keyLabel);
    m_hintLabels.append(text);
    return hint;
}

QWidget* QuickAccessView::buildFooter() {
    m_footer = new QWidget;
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    row->addWidget(keyHint(QStringLiteral("↩"), QStringLiteral("to copy")));
    row->addWidget(keyHint(QStringLiteral("↑↓"), QStringLiteral("to navigate")));
    row->addStretch();
    m_fillToggle = new QToolButton;
    m_fillToggle->setObjectName(QStringLiteral("fill-variables"));
    m_fillToggle->setText(QStringLiteral("Fill variables"));
    m_fillToggle->setFont(captionFont(font()));
    m_fillToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_fillToggle->setCheckable(true);
    // Tab reaches it from the search field (and Space switches it); a click leaves the keyboard there.
    m_fillToggle->setFocusPolicy(Qt::TabFocus);
    m_fillToggle->installEventFilter(this);
    // A click, Space and a screen reader's Toggle action all flip the check; the stored setting follows
    // that one signal wherever it differs from what the box shows.
    connect(m_fillToggle, &QToolButton::toggled, m_viewModel, [this](bool checked) {
        // Comparing first means setChecked from updateFillToggle, which already agrees with the
        // setting, toggles nothing back.
        if (checked != m_viewModel->enableVariableSubstitution())
            m_viewModel->toggleFillVariables();
    });
    row->addWidget(m_fillToggle);
    row->addWidget(keyHint(QStringLiteral("esc"), QStringLiteral("to close")));
    return m_footer;
}

void QuickAccessView::applyColours() {
    const QPalette& colours = palette();
    // The search symbol and the clear icon are as tall as the search font's ascent.
    const int searchIconSize = QFontMetrics(m_search->font()).ascent();
    m_searchIcon->setSymbol(QStringLiteral("magnifyingglass"), searchIconSize, secondary(colours));
    m_clear->setIcon(SymbolImage::icon(QStringLiteral("xmark.circle.fill"), secondary(colours)));
    m_clear->setIconSize(QSize(searchIconSize, searchIconSize));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(rgba(primary(colours))));
    m_emptyIcon->setSymbol(QStringLiteral("magnifyingglass"), emptyIconSize, tertiary(colours));
    m_emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(secondary(colours))));
    for (QLabel* key : std::as_const(m_hintKeys))
        key->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: 2px 6px; }")
                               .arg(rgba(secondary(colours)), rgba(quaternary(colours))));
    for (QLabel* label : std::as_const(m_hintLabels))
        label->setStyleSheet(QStringLiteral("color: %1;").arg(rgba(secondary(colours))));
    // The toggle's look depends on the setting as well as the palette.
    updateFillToggle();
}

void QuickAccessView::updateFillToggle() {
    const bool on = m_viewModel->enableVariableSubstitution();
    const QColor colour = on ? accentForeground(palette()) : secondary(palette());
    // The toggle's icon is square, as tall as its caption font's line height.
    const int size = QFontMetrics(m_fillToggle->font()).height();
    m_fillToggle->setIcon(SymbolImage::icon(
        on ? QStringLiteral("curlybraces.square.fill") : QStringLiteral("curlybraces.square"), colour));
    m_fillToggle->setIconSize(QSize(size, size));
    // Shown as stored: the box's toggled then agrees with the setting and stores nothing.
    m_fillToggle->setChecked(on);
    // The keyboard focus shows as a ring in the accent colour, which takes the place of no border.
    m_fillToggle->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid transparent; border-radius: 6px; "
                       "padding: 3px 7px; } QToolButton:focus { border-color: %3; }")
            .arg(rgba(colour), rgba(on ? withOpacity(accent(palette()), 0.15) : QColor(Qt::transparent)),
                 rgba(accent(palette()))));
    m_fillToggle->setToolTip(on ? QStringLiteral("Variables will be filled in before copying")
                                : QStringLiteral("Variables will be copied as-is"));
}

void QuickAccessView::showRows() {
    m_emptyText->setText(m_viewModel->emptyStateText());
    const bool empty = m_viewModel->count() == 0;
    // Page 0 is the empty state and page 1 the list.
    m_content->setCurrentIndex(empty ? 0 : 1);
    // What takes the list's place is told as the eye finds it ("No prompts found"), once however long the
    // typing goes on, until rows come back; a row is told as it is chosen.
    if (!empty)
        m_emptyNews->withdraw();
    else
        m_emptyNews->announceIfNew(m_emptyText->text());
}

void QuickAccessView::scrollToSelection(int index) {
    // A row below 0 means the prompt is not among the shown rows, so there is nowhere to scroll.
    const int row = m_listModel->rowOfPromptIndex(index);
    if (row < 0)
        return;
    // Let the list work out where the row goes, then travel there smoothly.
    QScrollBar* bar = m_list->verticalScrollBar();
    // Stopping first reads the bar where a running animation left it, and keeps that animation
    // from overwriting the measured end.
    m_scroll->stop();
    const int from = bar->value();
    // scrollTo jumps at once. Its result is read, the bar is put back, and the animation travels
    // the distance: from 120 to 300, say, over 200 ms.
    m_list->scrollTo(m_listModel->index(row), QAbstractItemView::PositionAtCenter);
    const int to = bar->value();
    // The row is already centred, or the bar cannot move further; there is nothing to animate.
    if (from == to)
        return;
    bar->setValue(from);
    m_scroll->setStartValue(from);
    m_scroll->setEndValue(to);
    m_scroll->start();
}

void QuickAccessView::announceSelection() {
    const int row = m_listModel->rowOfPromptIndex(m_viewModel->selectedIndex());
    // No announcement while the empty state is on show or the selection has no row.
    if (row >= 0 && m_list->isVisible())
        AccessibleRowList::announceChosenRow(m_list, row);
}

void QuickAccessView::setSheetShown(bool shown) {
    if (shown) {
        const PromptPtr prompt = m_viewModel->pendingPrompt();
        // Without a pending prompt there is nothing to fill, and an open sheet is not doubled.
        if (!prompt || m_sheet)
            return;
        m_sheet = new VariableSubstitutionView(prompt->title(), prompt->body(), extractVariables(prompt->body()),
                                               m_defaults, this);
        // open() returns at once; the result comes back through the signals connected below.
        m_sheet->setWindowModality(Qt::WindowModal);
        connect(m_sheet, &VariableSubstitutionView::completed, m_viewModel,
                &QuickAccessViewModel::completeVariableSheet);
        connect(m_sheet, &VariableSubstitutionView::cancelled, m_viewModel, &QuickAccessViewModel::cancelVariableSheet);
        // Closed by the window manager: the same as Cancel.
        connect(m_sheet, &QDialog::finished, m_viewModel, [this] {
            // finished also follows Done and Cancel, so cancelling happens only while the model
            // still reports the sheet as shown.
            if (m_viewModel->showVariableSubstitution())
                m_viewModel->cancelVariableSheet();
        });
        m_sheet->open();
        return;
    }
    if (VariableSubstitutionView* sheet = m_sheet) {
        // The pointer is cleared first, so variableSheet() reports no sheet from here on.
        // deleteLater waits for the event loop, because this can be reached from the sheet's own
        // signals.
        m_sheet = nullptr;
        sheet->hide();
        sheet->deleteLater();
    }
    // Where the keyboard goes when a sheet closes is the window system's choice: nowhere on a bare
    // X server, any window a window manager picks. Once a copy has closed the panel (within this
    // turn), nothing is to be taken back.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Q_EMIT keyboardFocusWanted();
    });
    // The search field takes the keyboard again a little later, once the window may have it back.
    QTimer::singleShot(refocusMilliseconds, this, &QuickAccessView::focusSearchField);
}

void QuickAccessView::focusSearchField() {
    KeyboardFocusInSight::moveKeyboardTo(m_search);
}

// Returns true for the keys the panel acts on; all others go on to their usual handling.
bool QuickAccessView::handleKey(int key) {
    switch (key) {
    case Qt::Key_Up:
        m_viewModel->moveUp();
        return true;
    case Qt::Key_Down:
        m_viewModel->moveDown();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_viewModel->copySelectedPrompt();
        return true;
    case Qt::Key_Escape:
        m_viewModel->handleEscapeKey();
        return true;
    default:
        return false;
    }
}

bool QuickAccessView::eventFilter(QObject* watched, QEvent* event) {
    // The keys are taken before the field sees them, so Return acts once, never also as the
    // field's own submit; and before the toggle does, which would take the arrows as its own.
    if ((watched == m_search || watched == m_fillToggle) && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void QuickAccessView::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the view itself, outside the field and the toggle, get the same handling.
    if (!handleKey(event->key()))
        QWidget::keyPressEvent(event);
}

void QuickAccessView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Deferred so the keyboard moves once the show has finished.
    QTimer::singleShot(0, this, &QuickAccessView::focusSearchField);
}

void QuickAccessView::hideEvent(QHideEvent* event) {
    // The panel went away under an open sheet (the application lost the focus): the sheet goes too.
    if (m_viewModel->showVariableSubstitution())
        m_viewModel->cancelVariableSheet();
    QWidget::hideEvent(event);
}

void QuickAccessView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The toggle is built last, so while it is missing applyColours would meet unfinished widgets.
    if (event->type() == QEvent::PaletteChange && m_fillToggle)
        applyColours();
}

const QPixmap& QuickAccessView::shadow() {
    // The cached pixmap is reused while the widget size times the device pixel ratio still matches
    // its size: 400×300 at ratio 2 expects 800×600.
    if (m_shadow.size() == size() * devicePixelRatioF())
        return m_shadow;
    const QRectF card = QRectF(rect()).adjusted(cardInset, cardInset, -cardInset, -cardInset);
    m_shadow =
        CardShadow{shadowRadius, shadowOffset, shadowOpacity}.render(size(), devicePixelRatioF(), card, cardRadius);
    return m_shadow;
}

void QuickAccessView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow comes first, under the card.
    painter.drawPixmap(0, 0, shadow());

    const QPalette& colours = palette();
    const QRectF card = QRectF(rect()).adjusted(cardInset, cardInset, -cardInset, -cardInset);
    QPainterPath outline;
    outline.addRoundedRect(card, cardRadius, cardRadius);
    painter.save();
    // The clip keeps the fills inside the rounded corners.
    painter.setClipPath(outline);
    painter.fillRect(card, regularMaterial(colours));
    painter.fillRect(m_searchBar->geometry(), ultraThinMaterial(colours));
    painter.fillRect(m_footer->geometry(), ultraThinMaterial(colours));
    const QColor divider = withOpacity(primary(colours), 0.12);
    // QRect's bottom is its last row, so bottom() + 1 is the gap left below the search bar. The
    // footer's divider goes in the row above its top.
    painter.fillRect(QRect(m_searchBar->x(), m_searchBar->geometry().bottom() + 1, m_searchBar->width(), 1), divider);
    painter.fillRect(QRect(m_footer->x(), m_footer->y() - 1, m_footer->width(), 1), divider);
    painter.restore();
    painter.setPen(QPen(withOpacity(primary(colours), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    // Moving the edges in by half a pixel centres the one-pixel pen on whole pixels, for a sharp
    // outline.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
}
