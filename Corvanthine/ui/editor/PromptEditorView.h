#pragma once

#include "logic/store/RecordPointers.h"

#include <QDialog>
#include <QPointer>

class AnalysisPanelModel;
class EditorSideColumn;
class ModelContext;
class PlaceholderPreviewCard;
class PromptAnalysisManager;
class PromptEditorViewModel;
struct PromptEditorWriteResult;
class PromptTextEditor;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QShortcut;
class TagSelectorView;
class ToastManager;
class UserDefaults;
class VariableSubstitutionView;
class VersionHistoryView;
class VodezoZaruzoPanel;

// The sheet in which the user creates a prompt (no prompt given) or edits, copies, versions and
// deletes one: a title field and the actions above, the body with its placeholder tokens beside the
// side cards, and the tag selector below. Nothing is stored until Create or Save (Return, Ctrl+S);
// a save that changes the title or body first keeps the stored text as a version. A save or delete
// the store refuses leaves the sheet open with everything typed and says why in a toast. Cancel drops
// what was typed; Escape does nothing; the window manager's close does what Cancel does, but asks
// "Discard Changes?" first while anything differs from the stored prompt.
//
// Over a parent it is window-modal and takes the parent's appearance; show it with open(). It deletes
// itself once closed.
class PromptEditorView : public QDialog {
    Q_OBJECT

public:
    PromptEditorView(ModelContext& context, UserDefaults& defaults, ToastManager& toasts, PromptPtr prompt,
                     QWidget* parent = nullptr);
    ~PromptEditorView() override;

    PromptEditorViewModel& viewModel() const { return *m_model; }

    // Create / Save: stores the prompt and closes the sheet; nothing while the title or body is blank.
    void savePrompt();
    // Copy: the body to the clipboard, through the fill-in sheet when it holds placeholders and
    // "enableVariableSubstitution" is on.
    void copyPrompt();
    // Delete: asks "Delete Prompt?" first; its Delete button runs deletePrompt().
    void requestDelete();
    void deletePrompt();
    // History: the version history sheet; a restore there reloads this editor from the prompt.
    void showVersionHistory();
    // Gives the editor its analysis card, above the variables card, shown while "vodezoZaruzoEnabled"
    // is on; its Analyze button analyses the trimmed body through `manager`.
    void setAnalysisManager(PromptAnalysisManager& manager);
    VodezoZaruzoPanel* analysisPanel() const { return m_analysisPanel; }

    // The sheets and the alert while they are open; null otherwise.
    QMessageBox* deleteAlert() const;
    VariableSubstitutionView* variableSubstitutionSheet() const;
    VersionHistoryView* versionHistorySheet() const;

    static constexpr int minimumWidth = 1100;
    static constexpr int minimumHeight = 720;

Q_SIGNALS:
    // A new prompt was created and stored.
    void promptCreated(const PromptPtr& prompt);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class WriteOutcome { Ignored, Closed, Failed };
    // Closes the sheet after a write that succeeded; tells of one that failed.
    WriteOutcome finishWrite(const PromptEditorWriteResult& result, const QString& failurePrefix);

    QWidget* buildHeader();
    QWidget* buildEditingArea();
    QWidget* buildSideColumn();
    QWidget* buildTagSelector();

    void refresh();
    void refreshTags();
    void applyFocusOrder();
    void copyToClipboard(const QString& text);
    void refreshAnalysisShown();

    ModelContext& m_context;
    UserDefaults& m_defaults;
    ToastManager& m_toasts;
    PromptEditorViewModel* m_model = nullptr;

    QLineEdit* m_titleField = nullptr;
    QPushButton* m_copyButton = nullptr;
    QPushButton* m_historyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QShortcut* m_saveShortcut = nullptr;
    PromptTextEditor* m_bodyEditor = nullptr;
    PlaceholderPreviewCard* m_variablesCard = nullptr;
    EditorSideColumn* m_sideColumn = nullptr;
    AnalysisPanelModel* m_analysisModel = nullptr;
    VodezoZaruzoPanel* m_analysisPanel = nullptr;
    TagSelectorView* m_tagSelector = nullptr;

    QPointer<QMessageBox> m_deleteAlert;
    QPointer<VariableSubstitutionView> m_substitutionSheet;
    QPointer<VersionHistoryView> m_historySheet;
};
