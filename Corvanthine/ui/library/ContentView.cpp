/*
 * Builds the library's main area: a fixed-width sidebar with the search field and the tag list,
 * beside a detail column of toolbar, divider and the prompt list passed in. Search edits and
 * sidebar selection changes come back out as this view's own signals. The sidebar's tag requests,
 * the toolbar actions and the plain "t" shortcut open the tag editor, settings or help sheet. Each
 * sheet is held in a QPointer only while it is open, so a second request is ignored, and it is
 * deleted later once it finishes. Toolbar and search icons are drawn in palette colours and drawn
 * again on each palette change.
 */
#include "ui/library/ContentView.h"

#include "logic/library/AllPromptsId.h"
#include "logic/store/ModelContext.h"
#include "ui/backup/BackupPresenter.h"
#include "ui/desktop/DialogFileChooser.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/TextInputFocus.h"
#include "ui/library/HelpView.h"
#include "ui/library/SidebarTagsSection.h"
#include "ui/library/TagEditorView.h"
#include "ui/settings/SettingsView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int toolbarIconSize = 16;

// The sidebar's background: the window seen through the thin material.
class SidebarPanel : public QWidget {
public:
    explicit SidebarPanel(QWidget* parent)
        : QWidget(parent) {}

protected:
    // Reads the palette at each paint, so a change of appearance shows at the next repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), thinMaterialColor(palette()));
    }
};

class Divider : public QWidget {
public:
    Divider(Qt::Orientation orientation, QWidget* parent)
        : QWidget(parent) {
        // One pixel thick across its orientation; the layout stretches it along the other.
        if (orientation == Qt::Vertical)
            setFixedWidth(1);
        else
            setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), separatorColor(palette()));
    }
};

} // namespace

ContentView::ContentView(ModelContext& context, UserDefaults& defaults, ToastManager& toasts,
                         const SettingsServices& settings, QWidget* promptList, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_settingsServices(settings) {
    setObjectName(QStringLiteral("library"));

    // Toolbar, then a one-pixel divider, then the prompt list, which takes all the spare height
    // (stretch 1).
    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("detailColumn"));
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    detailLayout->addWidget(buildToolbar());
    detailLayout->addWidget(new Divider(Qt::Horizontal, detail));
    // The detail column becomes the list's parent, so the list is deleted with this view.
    promptList->setParent(detail);
    detailLayout->addWidget(promptList, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSidebar());
    layout->addWidget(new Divider(Qt::Vertical, this));
    layout->addWidget(detail, 1);

    // Plain "t" anywhere in the window; a text input with the focus takes the key for itself
    // before the shortcut sees it.
    auto* newTagKey = new QShortcut(QKeySequence(Qt::Key_T), this);
    newTagKey->setObjectName(QStringLiteral("newTagShortcut"));
    newTagKey->setContext(Qt::WindowShortcut);
    connect(newTagKey, &QShortcut::activated, this, &ContentView::newTagFromKey);

    // Backup work started in a settings sheet that has closed since shows what it needs over the window.
    m_backupPresenter = new BackupPresenter(
        settings.backupTasks, std::make_unique<DialogFileChooser>(this),
        [this]() -> QWidget* { return m_settingsSheet ? static_cast<QWidget*>(m_settingsSheet) : window(); }, this);

    // Comes after both builders because it sets icons on the actions they create.
    applySymbols();
}

QWidget* ContentView::buildSidebar() {
    auto* sidebar = new SidebarPanel(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(sidebarWidth);

    m_searchField = new QLineEdit(sidebar);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(tr("Search"));
    // Left without an icon here; applySymbols gives it the magnifying glass in the palette's
    // secondary tone.
    m_searchSymbol = m_searchField->addAction(QIcon(), QLineEdit::LeadingPosition);
    // The field's own clear button fades in with the first letter and out with the last, redrawing
    // the field frame by frame meanwhile: this one, the same, comes and goes at once.
    m_clearSearch = m_searchField->addAction(
        m_searchField->style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, m_searchField),
        QLineEdit::TrailingPosition);
    m_clearSearch->setObjectName(QStringLiteral("clearSearch"));
    // Hidden while the field is empty; the textChanged handler below shows and hides it.
    m_clearSearch->setVisible(false);
    connect(m_clearSearch, &QAction::triggered, m_searchField, &QLineEdit::clear);
    // Screen readers say the field's name; its placeholder is only a description.
    m_searchField->setAccessibleName(tr("Search"));
    // The field's own buttons: the symbol before the text, and the one that clears it.
    for (auto* button : m_searchField->findChildren<QToolButton*>())
        button->setAccessibleName(button->defaultAction() == m_searchSymbol ? tr("Search") : tr("Clear Search"));
    // Clearing through m_clearSearch also arrives here with empty text, which hides the button
    // again.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clearSearch->setVisible(!text.isEmpty());
        Q_EMIT searchTextChanged(text);
    });

    m_sidebar = new SidebarTagsSection(m_context, sidebar);
    // Sent with selectedTagId(), so having no selection reaches listeners as allPromptsId.
    connect(m_sidebar, &SidebarTagsSection::selectedTagIdChanged, this,
            [this] { Q_EMIT selectedTagChanged(selectedTagId()); });
    // Called without a tag, so the editor opens for a new one.
    connect(m_sidebar, &SidebarTagsSection::createTagRequested, this, [this] { presentTagEditor(); });
    connect(m_sidebar, &SidebarTagsSection::editTagRequested, this, &ContentView::presentTagEditor);

    auto* layout = new QVBoxLayout(sidebar);
    // No bottom margin, so the tag list runs to the panel's lower edge.
    layout->setContentsMargins(10, 10, 10, 0);
    layout->setSpacing(8);
    layout->addWidget(m_searchField);
    layout->addWidget(m_sidebar, 1);
    return sidebar;
}

QToolBar* ContentView::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setAccessibleName(tr("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(toolbarIconSize, toolbarIconSize));

    // The window's primary actions sit at the trailing end.
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);

    // applySymbols later reads the action's symbolName to draw its icon in the current text
    // colour.
    auto addItem = [this](const QString& text, const QString& symbol, const QKeySequence& keys, const char* name) {
        QAction* action = m_toolbar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // The key works while this view's window is active, whichever child widget has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(text);
        action->setProperty("symbolName", symbol);
        // The tool button the toolbar made for the action, so a screen reader can name it; when
        // there is none, only the action is named.
        if (QWidget* button = m_toolbar->widgetForAction(action)) {
            button->setAccessibleName(text);
            button->setProperty("symbolName", symbol);
        }
        return action;
    };
    m_settingsAction =
        addItem(tr("Settings"), QStringLiteral("gear"), QKeySequence(Qt::CTRL | Qt::Key_Comma), "settingsAction");
    connect(m_settingsAction, &QAction::triggered, this, &ContentView::presentSettings);
    m_helpAction =
        addItem(tr("Help"), QStringLiteral("questionmark.circle"), QKeySequence(Qt::CTRL | Qt::Key_H), "helpAction");
    connect(m_helpAction, &QAction::triggered, this, &ContentView::presentHelp);
    return m_toolbar;
}

QString ContentView::searchText() const {
    return m_searchField->text();
}

QUuid ContentView::selectedTagId() const {
    // value_or turns an empty selection into allPromptsId, the same id that "All Prompts" uses.
    return m_sidebar->selectedTagId().value_or(allPromptsId);
}

TagEditorView* ContentView::tagEditor() const {
    return m_tagEditor;
}

SettingsView* ContentView::settingsSheet() const {
    return m_settingsSheet;
}

HelpView* ContentView::helpSheet() const {
    return m_helpSheet;
}

void ContentView::newTagFromKey() {
    // While a text input has the focus, the key stays with it and no editor opens.
    if (isTextInput(QApplication::focusWidget()))
        return;
    presentTagEditor();
}

void ContentView::presentTagEditor(const TagPtr& tag) {
    // The pointer is cleared in the finished handler below, so any request while an editor is open
    // ends here.
    if (m_tagEditor)
        return;
    auto* editor = new TagEditorView(m_context, m_toasts, tag, {}, this);
    m_tagEditor = editor;
    // finished is emitted on accept and reject alike, so every close frees the slot; deleteLater
    // lets the signal's delivery end before the dialog goes.
    connect(editor, &QDialog::finished, this, [this, editor] {
        m_tagEditor = nullptr;
        editor->deleteLater();
        // The sidebar shows a new or renamed tag in its place in name order at once.
        m_context.processPendingChanges();
    });
    // open() shows the sheet modal to this view's window and returns at once; the work continues
    // in the finished handler.
    editor->open();
}

void ContentView::presentSettings() {
    if (m_settingsSheet)
        return;
    // A new sheet each time: the General tab and a data-management view model of its own.
    auto* sheet = new SettingsView(m_settingsServices, this);
    m_settingsSheet = sheet;
    // As with the tag editor, the slot is cleared and the sheet deleted later on every close.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        m_settingsSheet = nullptr;
        sheet->deleteLater();
    });
    sheet->open();
}

void ContentView::presentHelp() {
    if (m_helpSheet)
        return;
    auto* sheet = new HelpView(this);
    m_helpSheet = sheet;
    // Same pattern again: the slot is freed on any close, and the sheet is deleted after the
    // signal.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        m_helpSheet = nullptr;
        sheet->deleteLater();
    });
    sheet->open();
}

void ContentView::applySymbols() {
    // buildToolbar runs before buildSidebar, so once m_searchSymbol is set all three actions
    // exist; before that a palette change has nothing to recolour.
    if (!m_searchSymbol)
        return;
    // The toolbar symbols use the window's text colour, while the search symbol uses the quieter
    // secondary tone.
    const QColor text = palette().color(QPalette::WindowText);
    for (QAction* action : {m_settingsAction, m_helpAction})
        action->setIcon(SymbolImage::icon(action->property("symbolName").toString(), text));
    m_searchSymbol->setIcon(
        SymbolImage::icon(QStringLiteral("magnifyingglass"), toneColor(palette(), Tone::Secondary)));
}

void ContentView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icons are images drawn in the colours passed to SymbolImage, so only an explicit redraw
    // makes them follow a new palette.
    if (event->type() == QEvent::PaletteChange)
        applySymbols();
}
