/*
 * A sheet for creating or editing one prompt. A header holds the title field and the actions, a
 * splitter holds the body editor beside the side column of cards, and a tag selector sits below.
 * PromptEditorViewModel holds the state: edits in the widgets go into it through its setters, and
 * its changed and tagsChanged signals run refresh() and refreshTags() to push values back into the
 * widgets. Saving and deleting both end in finishWrite(), which closes the sheet on success and
 * shows a toast on failure. Copy, history and delete each open a child sheet or alert held in a
 * member, and a second one is not opened while the first is held.
 */
#include "ui/editor/PromptEditorView.h"

#include "logic/analysis/AnalysisPanelModel.h"
#include "logic/editor/PromptEditorViewModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/analysis/VodezoZaruzoPanel.h"
#include "ui/editor/EditorSideColumn.h"
#include "ui/editor/PlaceholderPreviewCard.h"
#include "ui/editor/PromptTextEditor.h"
#include "ui/editor/TokenTextView.h"
#include "ui/fillin/VariableSubstitutionView.h"
#include "ui/history/VersionHistoryView.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/ToastOverlay.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/kit/TypeAheadToField.h"
#include "ui/kit/UnsavedChangesGuard.h"
#include "ui/library/TagSelectorView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// How long a toast stays: shorter for the copy confirmation, longer for an error that has to be
// read.
constexpr double copiedToastSeconds = 2.0;
constexpr double failureToastSeconds = 4.0;
constexpr int bodyMinimumWidth = 400;
constexpr int bodyIdealWidth = 600;
constexpr int bodyMinimumHeight = 360;
constexpr int sideIdealWidth = EditorSideColumn::idealWidth;
// The right inset of 8 matches the side column's left padding of 8, so the splitter handle has the
// same room on each side.
const QMargins editingAreaPadding(12, 12, 8, 12);

// A push button whose text is red: an action that destroys something.
class DestructiveButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Draws through the style with a copy of the option whose button text is red. The button keeps
    // its usual look otherwise, and its own palette is left unchanged.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.palette.setColor(QPalette::ButtonText, systemRed(palette()));
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

PromptEditorView::PromptEditorView(ModelContext& context, UserDefaults& defaults, ToastManager& toasts,
                                   PromptPtr prompt, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_model(new PromptEditorViewModel(context, defaults, std::move(prompt), this)) {
    // The sheet deletes itself once closed, and the view model goes with it as its child.
    setAttribute(Qt::WA_DeleteOnClose);
    makeSheetWindow(this, SheetPlacement::Covering);
    setMinimumSize(minimumWidth, minimumHeight);
    resize(minimumWidth, minimumHeight);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("editorSplitter"));
    splitter->setAccessibleName(tr("Prompt and Side Cards"));
    // Neither pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(buildEditingArea());
    splitter->addWidget(buildSideColumn());
    // The stretch factors are in the ratio of the ideal widths, 600 to 450, so extra width is
    // shared between the panes in that ratio.
    splitter->setStretchFactor(0, bodyIdealWidth);
    splitter->setStretchFactor(1, sideIdealWidth);
    // Starts the panes at their ideal widths. The splitter scales these to its real width.
    splitter->setSizes({bodyIdealWidth, sideIdealWidth});
    // The handle between the two is dragged to widen one of them; a screen reader names it so.
    splitter->handle(1)->setAccessibleName(tr("Resize Side Cards"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    layout->addWidget(splitter, 1);
    layout->addWidget(buildTagSelector());

    // Both are parented to the dialog and live as long as it does, so no pointer to them is kept.
    new ToastOverlay(m_toasts, this);
    new UnsavedChangesGuard(
        this, [this] { return m_model->hasUnsavedChanges(); }, tr("Your changes to this prompt are not saved."));

    connect(m_model, &PromptEditorViewModel::changed, this, &PromptEditorView::refresh);
    connect(m_model, &PromptEditorViewModel::tagsChanged, this, &PromptEditorView::refreshTags);
    connect(m_model, &PromptEditorViewModel::promptCreated, this, &PromptEditorView::promptCreated);
    // The tag list is loaded before refresh() hands the selector the model's selection.
    refreshTags();
    refresh();
    m_titleField->setFocus();
    new TypeAheadToField(this, m_titleField);
}

PromptEditorView::~PromptEditorView() = default;

QMessageBox* PromptEditorView::deleteAlert() const {
    return m_deleteAlert;
}

VariableSubstitutionView* PromptEditorView::variableSubstitutionSheet() const {
    return m_substitutionSheet;
}

VersionHistoryView* PromptEditorView::versionHistorySheet() const {
    return m_historySheet;
}

QWidget* PromptEditorView::buildHeader() {
    auto* header = new Card(Card::filled(thinMaterialColor, 0), this);
    header->setObjectName(QStringLiteral("editorHeader"));

    m_titleField = new QLineEdit(header);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setPlaceholderText(QStringLiteral("Title"));
    m_titleField->setAccessibleName(m_titleField->placeholderText());
    m_titleField->setFrame(false);
    m_titleField->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));
    // Plain: the header's material shows through the field.
    QPalette clear = m_titleField->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_titleField->setPalette(clear);
    // Each keystroke updates the model's title. refresh() compares before writing back, so the
    // field's text and cursor are not reset.
    connect(m_titleField, &QLineEdit::textChanged, m_model, &PromptEditorViewModel::setTitle);

    m_copyButton = new SymbolPushButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy"), header);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setToolTip(QStringLiteral("Copy prompt to clipboard"));
    connect(m_copyButton, &QPushButton::clicked, this, &PromptEditorView::copyPrompt);

    m_historyButton = new SymbolPushButton(QStringLiteral("clock.arrow.circlepath"), QStringLiteral("History"), header);
    m_historyButton->setObjectName(QStringLiteral("historyButton"));
    m_historyButton->setToolTip(QStringLiteral("View version history"));
    connect(m_historyButton, &QPushButton::clicked, this, &PromptEditorView::showVersionHistory);

    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), header);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_deleteButton = new DestructiveButton(QStringLiteral("Delete"), header);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    connect(m_deleteButton, &QPushButton::clicked, this, &PromptEditorView::requestDelete);

    m_saveButton = new ProminentButton(header);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    connect(m_saveButton, &QPushButton::clicked, this, &PromptEditorView::savePrompt);

    // Only the primary button answers Return; the others never become the default by taking the focus.
    for (QPushButton* button : {m_copyButton, m_historyButton, m_cancelButton, m_deleteButton, m_saveButton})
        button->setAutoDefault(false);
    m_saveButton->setDefault(true);

    m_saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // Ctrl+S works anywhere in this window, inside the body editor too. On macOS, Qt maps CTRL to
    // Command.
    m_saveShortcut->setContext(Qt::WindowShortcut);
    connect(m_saveShortcut, &QShortcut::activated, this, &PromptEditorView::savePrompt);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12 + 16, 16, 12, 16);
    layout->setSpacing(12);
    layout->addWidget(m_titleField, 1);
    layout->addWidget(m_copyButton);
    layout->addWidget(m_historyButton);
    layout->addWidget(m_cancelButton);
    layout->addWidget(m_deleteButton);
    layout->addWidget(m_saveButton);
    return header;
}

QWidget* PromptEditorView::buildEditingArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("editingArea"));
    // The area's minimum is the body's minimum plus the padding: 400 + 12 + 8, which is 420.
    area->setMinimumWidth(bodyMinimumWidth + editingAreaPadding.left() + editingAreaPadding.right());

    m_bodyEditor = new PromptTextEditor(area);
    m_bodyEditor->setObjectName(QStringLiteral("promptTextEditor"));
    m_bodyEditor->setMinimumSize(bodyMinimumWidth, bodyMinimumHeight);
    // Every body edit goes to the model. The refresh that follows feeds the same text to the
    // variables card and the analysis.
    connect(m_bodyEditor, &PromptTextEditor::plainTextChanged, m_model, &PromptEditorViewModel::setBody);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(editingAreaPadding);
    layout->addWidget(m_bodyEditor);
    return area;
}

QWidget* PromptEditorView::buildSideColumn() {
    // No parent yet. The side column takes the card as its child in its constructor.
    m_variablesCard = new PlaceholderPreviewCard;
    m_variablesCard->setObjectName(QStringLiteral("variablesCard"));
    m_sideColumn = new EditorSideColumn(m_variablesCard, this);
    m_sideColumn->setObjectName(QStringLiteral("sideColumn"));
    return m_sideColumn;
}

void PromptEditorView::setAnalysisManager(PromptAnalysisManager& manager) {
    // Only the first call sets up the analysis. Any later manager is ignored.
    if (m_analysisModel)
        return;
    m_analysisModel = new AnalysisPanelModel(manager, this);
    m_analysisPanel = new VodezoZaruzoPanel;
    m_analysisPanel->setObjectName(QStringLiteral("analysisPanel"));
    m_analysisPanel->bindTo(*m_analysisModel);
    m_sideColumn->setAnalysisCard(m_analysisPanel);
    // The setting can change while the sheet is open, and the card then shows or hides at once.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::analysisEnabled)
            refreshAnalysisShown();
    });
    refreshAnalysisShown();
    // Gives the new analysis model the current body and prompt right away rather than on the next
    // edit.
    refresh();
}

void PromptEditorView::refreshAnalysisShown() {
    m_sideColumn->setAnalysisShown(
        m_defaults.boolValue(SettingsKeys::analysisEnabled, SettingsDefaults::analysisEnabled));
}

QWidget* PromptEditorView::buildTagSelector() {
    auto* holder = new QWidget(this);
    m_tagSelector = new TagSelectorView(m_context, m_toasts, holder);
    m_tagSelector->setObjectName(QStringLiteral("tagSelector"));
    connect(m_tagSelector, &TagSelectorView::selectionChanged, m_model, &PromptEditorViewModel::setSelectedTags);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(12, 0, 12, 12);
    layout->addWidget(m_tagSelector);
    return holder;
}

void PromptEditorView::refresh() {
    const PromptEditorViewModel& model = *m_model;
    // Compared before setting, so a change that came from the field itself does not reset its text
    // and cursor.
    if (m_titleField->text() != model.title())
        m_titleField->setText(model.title());
    if (m_bodyEditor->plainText() != model.body())
        m_bodyEditor->setPlainText(model.body());
    m_variablesCard->setText(model.body());
    m_tagSelector->setSelection(model.selectedTags());
    if (m_analysisModel) {
        // The analysis reads the body as typed, saved or not.
        m_analysisModel->setPromptText(model.body());
        m_analysisModel->setSubject(model.editingPrompt().get());
    }

    const bool editing = !model.isCreating();
    // Named by what it edits, as a desktop editor names its window by its document.
    setWindowTitle(editing ? model.editingPrompt()->title() : QStringLiteral("New Prompt"));
    m_copyButton->setVisible(editing);
    // Copy shows for any existing prompt but is enabled only when the model allows it.
    m_copyButton->setEnabled(model.canCopy());
    m_historyButton->setVisible(model.hasVersions());
    m_deleteButton->setVisible(editing);
    m_saveButton->setText(editing ? QStringLiteral("Save") : QStringLiteral("Create"));
    m_saveButton->setEnabled(model.canSave());
    // The shortcut follows the Save button, so Ctrl+S cannot save what the button would refuse.
    m_saveShortcut->setEnabled(model.canSave());
}

void PromptEditorView::refreshTags() {
    m_tagSelector->setTags(m_model->allTags());
    // New chips join the end of the focus chain; they go back between the body and the buttons.
    applyFocusOrder();
}

void PromptEditorView::applyFocusOrder() {
    // Tab goes from the title to the body and the tags before any button, so typing on after the title
    // never presses one.
    QList<QWidget*> order{m_titleField, m_bodyEditor->textView()};
    for (TagChip* chip : m_tagSelector->tagChips())
        order.append(chip);
    order.append(m_tagSelector->createTagChip());
    order += {m_copyButton, m_historyButton, m_cancelButton, m_deleteButton, m_saveButton};
    // Drops any missing entry, such as an absent create chip, before the order is applied.
    order.removeAll(nullptr);
    setFocusOrder(order);
}

void PromptEditorView::savePrompt() {
    finishWrite(m_model->save(), QStringLiteral("Failed to save prompt: "));
}

void PromptEditorView::copyPrompt() {
    // Ignored while a fill-in sheet is open, so repeated clicks never open a second one.
    if (!m_model->canCopy() || m_substitutionSheet)
        return;
    const QStringList variables = m_model->variablesToFill();
    // A body with nothing to fill is copied at once. Otherwise the fill-in sheet collects the
    // values first and copies the filled text.
    if (variables.isEmpty()) {
        copyToClipboard(m_model->body());
        return;
    }
    auto* sheet = new VariableSubstitutionView(m_model->title(), m_model->body(), variables, m_defaults, this);
    sheet->setObjectName(QStringLiteral("variableSubstitutionSheet"));
    connect(sheet, &VariableSubstitutionView::completed, this, [this, sheet](const QString& filledText) {
        copyToClipboard(filledText);
        // The sheet closes only after the filled text is on the clipboard and the toast is shown.
        sheet->accept();
    });
    // Cancelling closes the sheet as rejected. Either way, finished then deletes it.
    connect(sheet, &VariableSubstitutionView::cancelled, sheet, [sheet] { sheet->done(QDialog::Rejected); });
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // Kept so copyPrompt() and variableSubstitutionSheet() can see the sheet while it is open.
    m_substitutionSheet = sheet;
    sheet->open();
}

void PromptEditorView::copyToClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    m_toasts.show(m_model->copiedMessage(), copiedToastSeconds);
}

void PromptEditorView::requestDelete() {
    // There is no delete for a prompt not yet created, and no second alert while one is open.
    if (m_model->isCreating() || m_deleteAlert)
        return;
    auto* alert = ConfirmationAlert::forDeleting(QStringLiteral("Delete Prompt?"), this);
    alert->setObjectName(QStringLiteral("deleteAlert"));
    alert->setSymbol(AlertSymbol::Warning);
    // After the alert has gone, so the sheet closing never races with it.
    connect(alert, &ConfirmationAlert::confirmed, this, &PromptEditorView::deletePrompt, Qt::QueuedConnection);
    m_deleteAlert = alert;
    alert->open();
}

void PromptEditorView::deletePrompt() {
    // A failed delete leaves the sheet open and redraws it from the model. On success, accept()
    // has already closed it.
    if (finishWrite(m_model->deletePrompt(), QStringLiteral("Failed to delete prompt: ")) == WriteOutcome::Failed)
        refresh();
}

PromptEditorView::WriteOutcome PromptEditorView::finishWrite(const PromptEditorWriteResult& result,
                                                             const QString& failurePrefix) {
    // Ignored changes nothing: no toast is shown and the sheet stays open.
    switch (result.status) {
    case PromptEditorWriteResult::Status::Ignored:
        return WriteOutcome::Ignored;
    case PromptEditorWriteResult::Status::Succeeded:
        accept();
        return WriteOutcome::Closed;
    case PromptEditorWriteResult::Status::Failed:
        // The toast reads the prefix followed by the error's description, for example "Failed to
        // save prompt: " and then the description.
        m_toasts.show(failurePrefix + result.error->description, failureToastSeconds);
        return WriteOutcome::Failed;
    }
    // Reached only for a status outside the three cases, which is treated like Ignored.
    return WriteOutcome::Ignored;
}

void PromptEditorView::showVersionHistory() {
    const PromptPtr prompt = m_model->editingPrompt();
    // Nothing happens while a prompt is being created or while a history sheet is already open.
    if (!prompt || m_historySheet)
        return;
    auto* sheet = new VersionHistoryView(prompt, m_context, m_defaults, m_toasts, this);
    sheet->setObjectName(QStringLiteral("versionHistorySheet"));
    connect(sheet, &VersionHistoryView::restored, m_model, &PromptEditorViewModel::loadPrompt);
    // Pending store changes are processed once the sheet closes, whichever way it closes.
    connect(sheet, &QDialog::finished, this, [this] { m_context.processPendingChanges(); });
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    m_historySheet = sheet;
    sheet->open();
}

void PromptEditorView::keyPressEvent(QKeyEvent* event) {
    // Cancel has no key: Escape must not throw away what was typed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
