#include "ui/library/PromptListView.h"

#include "logic/library/PromptListModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/store/ModelContext.h"
#include "ui/accessibility/AccessibleRowList.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/kit/ApplicationStyle.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/kit/MenuHover.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/TextInputFocus.h"
#include "ui/kit/WrappedLabel.h"
#include "ui/library/PromptRowsView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int headerPadding = 12;
constexpr int emptyStatePadding = 32;

QColor destructiveColor(const QPalette& palette) {
    return isDarkPalette(palette) ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30);
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The empty state's picture: the symbol on a faint rounded tile.
class EmptyStateTile : public QWidget {
public:
    explicit EmptyStateTile(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(160, 120);
        setProperty("symbolName", QStringLiteral("text.badge.plus"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor secondary = toneColor(palette(), Tone::Secondary);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(tile, withOpacity(secondary, 0.08));
        // The border lies inside the tile.
        painter.setPen(QPen(withOpacity(secondary, 0.25), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 19.5, 19.5);
        const qreal side = 48;
        SymbolImage::paint(painter, QRectF(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side),
                           QStringLiteral("text.badge.plus"), secondary);
    }
};

// "Create a Prompt": a plain button with its own tint and outline.
class CreatePromptButton : public QAbstractButton {
public:
    explicit CreatePromptButton(QWidget* parent)
        : QAbstractButton(parent) {
        setText(QStringLiteral("Create a Prompt"));
        setProperty("symbolName", QStringLiteral("plus"));
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(labelFont());
        return QSize(metrics.height() + symbolSpacing + metrics.horizontalAdvance(text()), metrics.height())
            .grownBy(ApplicationStyle::buttonPadding(metrics));
    }

protected:
    // Return presses it as Space does, as it presses a push button with the keyboard; it never reaches the
    // column, which would open the prompt chosen before the filter hid it.
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            painter.setOpacity(0.7);
        const QColor secondary = toneColor(palette(), Tone::Secondary);
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(body, cardCornerRadius, cardCornerRadius);
        painter.fillPath(shape, withOpacity(secondary, 0.12));
        painter.setPen(
            QPen(hasFocus() ? toneColor(palette(), Tone::Accent) : withOpacity(secondary, 0.3), hasFocus() ? 2 : 1));
        painter.drawPath(shape);

        const QColor ink = withOpacity(toneColor(palette(), Tone::Primary), 0.75);
        const QFont font = labelFont();
        const QFontMetrics metrics(font);
        const int side = metrics.height();
        const int top = (height() - metrics.height()) / 2;
        const int left = ApplicationStyle::buttonPadding(metrics).left();
        SymbolImage::paint(painter, QRectF(left, top, side, side), QStringLiteral("plus"), ink);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(left + side + symbolSpacing, top, width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static constexpr int symbolSpacing = 8;
    QFont labelFont() const { return textStyleFont(font(), TextStyle::Body, QFont::DemiBold); }
};

} // namespace

PromptEmptyStateView::PromptEmptyStateView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("emptyState"));
    auto* tile = new EmptyStateTile(this);
    m_title = new QLabel(tr("No prompts yet"), this);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_message = new WrappedLabel(tr("Create your first prompt to start building your library. You can add tags and "
                                    "versions anytime."),
                                 this);
    m_message->setObjectName(QStringLiteral("emptyStateMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMaximumWidth(360);
    m_createButton = new CreatePromptButton(this);
    m_createButton->setObjectName(QStringLiteral("createPromptButton"));
    connect(m_createButton, &QAbstractButton::clicked, this, &PromptEmptyStateView::createRequested);

    // The message wraps within 360 points, or within less when the column is narrower.
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* messageRow = new QHBoxLayout;
    messageRow->addStretch(1);
    messageRow->addWidget(m_message, 1000);
    messageRow->addStretch(1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_title, 0, Qt::AlignHCenter);
    texts->addLayout(messageRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(emptyStatePadding, 0, emptyStatePadding, 0);
    layout->setSpacing(20);
    layout->addStretch(1);
    layout->addWidget(tile, 0, Qt::AlignHCenter);
    layout->addLayout(texts);
    layout->addWidget(m_createButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    applyStyle();
}

QString PromptEmptyStateView::title() const {
    return m_title->text();
}

void PromptEmptyStateView::mousePressEvent(QMouseEvent* event) {
    // The whole area is the empty state's: a click here never reaches the list beneath.
    event->accept();
}

void PromptEmptyStateView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyStyle();
}

void PromptEmptyStateView::applyStyle() {
    m_title->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));
    m_message->setFont(textStyleFont(font(), TextStyle::Body));
    setTextColor(m_message, toneColor(palette(), Tone::Secondary));
}

PromptListView::PromptListView(LivePromptIndex& library, UserDefaults& defaults, ToastManager& toasts, QWidget* parent)
    : QWidget(parent)
    , m_context(library.context())
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_viewModel(library, toasts) {
    setObjectName(QStringLiteral("promptList"));
    // First, so Tab comes to its buttons before the cards below them.
    QWidget* header = buildHeader();

    m_model = new PromptListModel(m_viewModel, this);
    m_list = new PromptRowsView(this);
    m_list->setObjectName(QStringLiteral("promptRows"));
    m_list->setAccessibleName(tr("Prompts"));
    m_list->setModel(m_model);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    m_emptyState = new PromptEmptyStateView(this);
    m_emptyState->hide(); // until the first rows tell whether it shows
    connect(m_emptyState, &PromptEmptyStateView::createRequested, &m_viewModel, &PromptListViewModel::newPrompt);
    // A button moves the focus on the arrow keys; in this column they choose a prompt instead.
    const QList<QAbstractButton*> columnButtons{m_newPromptButton, m_deleteButton, m_emptyState->createButton()};
    for (QAbstractButton* button : columnButtons)
        button->installEventFilter(this);

    // The empty state lies over the list, in the same place. It takes the list's size and asks for
    // none itself, so the window's own limits stay the same as it comes and goes.
    m_emptyState->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* listArea = new QWidget(this);
    auto* areaLayout = new QGridLayout(listArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(m_list, 0, 0);
    areaLayout->addWidget(m_emptyState, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(listArea, 1);

    const auto rowPrompt = [this](int row) { return m_viewModel.promptAt(row); };
    connect(m_list, &PromptRowsView::rowClicked, this,
            [=, this](int row) { m_viewModel.selectPrompt(rowPrompt(row)); });
    connect(m_list, &PromptRowsView::rowDoubleClicked, this,
            [=, this](int row) { m_viewModel.editPrompt(rowPrompt(row)); });
    connect(m_list, &PromptRowsView::editClicked, this, [=, this](int row) { m_viewModel.editPrompt(rowPrompt(row)); });
    connect(m_list, &PromptRowsView::copyClicked, this, [=, this](int row) { m_viewModel.copyBody(rowPrompt(row)); });
    connect(m_list, &PromptRowsView::starClicked, this, [=, this](int row) { m_viewModel.togglePin(rowPrompt(row)); });
    connect(m_list, &PromptRowsView::contextMenuRequested, this, [this](int row, const QPoint& position) {
        if (QMenu* menu = createContextMenu(row))
            menu->popup(position);
    });

    m_countNews = new SpokenNotification(this);
    // Long enough for the next key of a word typed at an even pace, so a word is told once.
    constexpr int countNewsMilliseconds = 600;
    m_countNewsDelay.setSingleShot(true);
    m_countNewsDelay.setInterval(countNewsMilliseconds);
    connect(&m_countNewsDelay, &QTimer::timeout, this, &PromptListView::announceCount);

    connect(&m_viewModel, &PromptListViewModel::rowsChanged, this, [this] {
        updateHeader();
        updateEmptyState();
        if (m_viewModel.rowsFollowFilterChange())
            m_countNewsDelay.start();
        else
            m_countNews->withdraw(); // a prompt saved or deleted: the number told is out of date
    });
    connect(&m_viewModel, &PromptListViewModel::selectionChanged, this, [this] {
        updateHeader();
        scrollToSelection();
        announceSelection();
    });
    connect(&m_viewModel, &PromptListViewModel::presentingEditorChanged, this, &PromptListView::setEditorShown);
    connect(&m_viewModel, &PromptListViewModel::deleteAlertChanged, this, &PromptListView::setDeleteAlertShown);

    updateHeader();
    updateEmptyState();
    applyStyle();
}

void PromptListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The empty state is measured ahead (its fonts loaded, its text laid out) once the window is
    // up, so that the first search that finds nothing shows it at once.
    QTimer::singleShot(0, m_emptyState, [emptyState = m_emptyState] {
        if (emptyState->isHidden())
            emptyState->layout()->activate();
    });
}

void PromptListView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A number the typing left to tell is nobody's news once the list is gone.
    m_countNewsDelay.stop();
}

PromptListView::~PromptListView() {
    // The sheets belong to the window, which may outlive the list.
    if (m_deleteAlert)
        delete m_deleteAlert;
}

PromptEditorView* PromptListView::editor() const {
    return m_editor;
}

QMessageBox* PromptListView::deleteAlert() const {
    return m_deleteAlert;
}

QWidget* PromptListView::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("promptListHeader"));

    m_titleLabel = new QLabel(tr("Prompts"), header);
    m_titleLabel->setObjectName(QStringLiteral("promptListTitle"));
    m_countLabel = new QLabel(header);
    m_countLabel->setObjectName(QStringLiteral("promptCount"));
    // The caption keeps its room while hidden, so the list never moves as it comes and goes.
    QSizePolicy captionPolicy = m_countLabel->sizePolicy();
    captionPolicy.setRetainSizeWhenHidden(true);
    m_countLabel->setSizePolicy(captionPolicy);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_titleLabel);
    titles->addWidget(m_countLabel);

    m_newPromptButton = new QPushButton(tr("New Prompt"), header);
    m_newPromptButton->setObjectName(QStringLiteral("newPromptButton"));
    m_newPromptButton->setProperty("symbolName", QStringLiteral("plus"));
    m_newPromptButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    m_newPromptButton->setFocusPolicy(Qt::TabFocus);
    connect(m_newPromptButton, &QPushButton::clicked, &m_viewModel, &PromptListViewModel::newPrompt);

    m_deleteButton = new QPushButton(tr("Delete"), header);
    m_deleteButton->setObjectName(QStringLiteral("deletePromptButton"));
    m_deleteButton->setProperty("symbolName", QStringLiteral("trash"));
    m_deleteButton->setToolTip(tr("Delete Selected Prompt"));
    m_deleteButton->setFocusPolicy(Qt::TabFocus);
    connect(m_deleteButton, &QPushButton::clicked, &m_viewModel, &PromptListViewModel::requestDeleteSelected);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(headerPadding, headerPadding, headerPadding, headerPadding);
    layout->addLayout(titles);
    layout->addStretch(1);
    layout->addWidget(m_newPromptButton);
    layout->addWidget(m_deleteButton);
    return header;
}

void PromptListView::setSearchText(const QString& text) {
    m_viewModel.setSearchText(text);
}

void PromptListView::setSelectedTagId(const QUuid& id) {
    m_viewModel.setSelectedTagId(id);
}

void PromptListView::announceCount() {
    const int count = m_viewModel.count();
    // What the eye finds: the count, or the empty state in place of the list.
    const QString news = count == 0 ? m_emptyState->title() : PromptListViewModel::countCaption(count);
    // A number already told is not told again as the typing goes on.
    m_countNews->announceIfNew(news);
}

void PromptListView::updateHeader() {
    const QString caption = m_viewModel.countCaption();
    m_countLabel->setText(caption);
    m_countLabel->setVisible(!caption.isEmpty());
    m_deleteButton->setEnabled(m_viewModel.selection() != nullptr);
}

void PromptListView::updateEmptyState() {
    const bool empty = m_viewModel.count() == 0;
    // Shown already, it stays as drawn while the search text changes.
    if (empty != m_emptyState->isHidden())
        return;
    m_emptyState->setVisible(empty);
    if (empty)
        m_emptyState->raise();
    // Covered by the empty state, the list is no stop of Tab: the keyboard goes where the eye does.
    m_list->setFocusPolicy(empty ? Qt::NoFocus : Qt::StrongFocus);
}

int PromptListView::selectedRow() const {
    return m_list->keyboardRow().row();
}

void PromptListView::scrollToSelection() {
    // Keeps the card chosen with the arrow keys in sight.
    if (const int row = selectedRow(); row >= 0)
        m_list->scrollTo(m_model->index(row), QAbstractItemView::EnsureVisible);
}

void PromptListView::announceSelection() {
    if (const int row = selectedRow(); row >= 0 && m_list->hasFocus())
        AccessibleRowList::announceChosenRow(m_list, row);
}

bool PromptListView::showSelectionContextMenu() {
    const int row = selectedRow();
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row);
    m_list->scrollTo(index, QAbstractItemView::EnsureVisible);
    QMenu* menu = createContextMenu(row);
    menu->popup(m_list->viewport()->mapToGlobal(m_list->visualRect(index).center()));
    return true;
}

void PromptListView::applyStyle() {
    m_titleLabel->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));
    m_countLabel->setFont(textStyleFont(font(), TextStyle::Caption));
    m_countLabel->setFixedHeight(m_countLabel->fontMetrics().height());
    setTextColor(m_countLabel, toneColor(palette(), Tone::Secondary));

    m_newPromptButton->setIcon(SymbolImage::icon(QStringLiteral("plus"), palette().color(QPalette::ButtonText)));
    // The destructive action in red, greyed like any button while there is nothing to delete.
    const QColor red = destructiveColor(palette());
    QPalette deletePalette = m_deleteButton->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        deletePalette.setColor(group, QPalette::ButtonText, red);
    m_deleteButton->setPalette(deletePalette);
    m_deleteButton->setIcon(
        SymbolImage::icon(QStringLiteral("trash"), red, palette().color(QPalette::Disabled, QPalette::ButtonText)));
}

void PromptListView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyStyle();
}

bool PromptListView::handleKey(QKeyEvent* event) {
    // Only the plain keys: with Ctrl, Alt or Meta held they are someone else's shortcut.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (isTextInput(QApplication::focusWidget()))
        return false;
    const bool plain = !(held & Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_P:
        if (!plain)
            return false;
        m_viewModel.newPrompt();
        return true;
    case Qt::Key_Up:
        m_viewModel.moveSelection(false);
        return true;
    case Qt::Key_Down:
        m_viewModel.moveSelection(true);
        return true;
    case Qt::Key_E:
        if (!plain)
            return false;
        return m_viewModel.editSelection();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return m_viewModel.editSelection();
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The desktop's two delete keys both stand for the Mac's Delete key here.
        m_viewModel.requestDeleteSelected();
        return true;
    case Qt::Key_Menu:
        return showSelectionContextMenu();
    default:
        return false;
    }
}

bool PromptListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Ctrl+N opens the editor at once: a button's own shortcut presses it in view and clicks it 0.1 s later,
    // and the keys typed meanwhile would go to the window instead of the editor.
    if (watched == m_newPromptButton && event->type() == QEvent::Shortcut) {
        m_newPromptButton->click();
        return true;
    }
    const bool columnButton =
        watched == m_newPromptButton || watched == m_deleteButton || watched == m_emptyState->createButton();
    if (columnButton && event->type() == QEvent::KeyPress && chooseFromButton(static_cast<QKeyEvent*>(event)))
        return true;
    // After the list has told of its own focus, the screen reader hears which card is selected.
    if (watched == m_list && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &PromptListView::announceSelection);
    return QWidget::eventFilter(watched, event);
}

bool PromptListView::chooseFromButton(QKeyEvent* event) {
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return false;
    if (!handleKey(event))
        return false;
    // The keyboard follows the choice, so the next arrow steps on from it and the list's focus tells
    // the screen reader which prompt is chosen; under the empty state there is none, and it stays.
    if (m_list->focusPolicy() != Qt::NoFocus)
        KeyboardFocusInSight::moveKeyboardTo(m_list);
    return true;
}

void PromptListView::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's request (the Menu key, Shift+F10) from the cards or another part of the list.
    if (event->reason() == QContextMenuEvent::Keyboard && showSelectionContextMenu())
        event->accept();
    else
        event->ignore();
}

void PromptListView::keyPressEvent(QKeyEvent* event) {
    // Keys that another part of the list (a header button, the empty state) left unused.
    if (handleKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QMenu* PromptListView::createContextMenu(int row) {
    const PromptPtr prompt = m_viewModel.promptAt(row);
    if (!prompt)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    releaseHoverWhenClosed(menu, m_list);
    const QColor ink = palette().color(QPalette::WindowText);
    const auto icon = [&](const QString& symbol) { return SymbolImage::icon(symbol, ink); };

    QAction* edit = menu->addAction(icon(QStringLiteral("pencil")), tr("Edit"));
    edit->setObjectName(QStringLiteral("editAction"));
    connect(edit, &QAction::triggered, this, [this, prompt] { m_viewModel.editPrompt(prompt); });

    const bool pinned = prompt->isPinned();
    QAction* pin = menu->addAction(icon(pinned ? QStringLiteral("star.slash") : QStringLiteral("star")),
                                   pinned ? tr("Unpin from Top") : tr("Pin to Top"));
    pin->setObjectName(QStringLiteral("pinAction"));
    pin->setProperty("symbolName", pinned ? QStringLiteral("star.slash") : QStringLiteral("star"));
    connect(pin, &QAction::triggered, this, [this, prompt] { m_viewModel.togglePin(prompt); });

    menu->addSeparator();
    QAction* remove =
        menu->addAction(SymbolImage::icon(QStringLiteral("trash"), destructiveColor(palette())), tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteAction"));
    connect(remove, &QAction::triggered, this, [this, prompt] { m_viewModel.requestDelete(prompt); });
    return menu;
}

void PromptListView::setEditorShown(bool shown) {
    if (!shown || m_editor)
        return;
    auto* editor = new PromptEditorView(m_context, m_defaults, m_toasts, m_viewModel.editorPrompt(), window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (m_analysisManager)
        editor->setAnalysisManager(*m_analysisManager);
    m_editor = editor;
    // Every close, saved or not, has the store tell of its changes and rebuilds the list.
    connect(editor, &QDialog::finished, this, [this] { m_viewModel.editorClosed(); });
    connect(editor, &QObject::destroyed, this, [this] { m_viewModel.editorClosed(); });
    editor->open();
}

void PromptListView::setDeleteAlertShown(bool shown) {
    ConfirmationAlert::showDeleting(
        m_deleteAlert, shown, tr("Delete Prompt?"), window(), [this](ConfirmationAlert* alert) {
            alert->setObjectName(QStringLiteral("deletePromptAlert"));
            connect(alert, &ConfirmationAlert::confirmed, this, [this] { m_viewModel.confirmDelete(); });
            // Cancel, Escape, Return, or closed some other way (by the window manager).
            connect(alert, &ConfirmationAlert::cancelled, this, [this] {
                if (m_viewModel.isShowingDeleteAlert())
                    m_viewModel.cancelDelete();
            });
        });
}
