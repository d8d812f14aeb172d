#pragma once

#include "logic/library/PromptRowData.h"
#include "logic/search/PromptSearch.h"
#include "logic/store/RecordPointers.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

class LivePromptIndex;
class ModelContext;
class Prompt;
class ToastManager;

// The state and decisions of the library window's prompt list, without widgets: the library in the
// prompt order, narrowed to the sidebar's tag and search text; the selected prompt; the editor,
// copy, pin and delete actions; and the rows' "Copied" marks. It follows the store: every change of
// the records rebuilds the rows. Searching runs over the application's shared index (off the GUI
// thread for a large library): the rows change when the search is done.
class PromptListViewModel : public QObject {
    Q_OBJECT

public:
    static constexpr int copiedMilliseconds = 1200;
    static constexpr double toastSeconds = 2.0;
    static constexpr double failureToastSeconds = 4.0;

    PromptListViewModel(LivePromptIndex& library, ToastManager& toasts, QObject* parent = nullptr);

    // The list's rules as pure functions over a library delivered newest updatedAt first.
    // A tag id filters unless it is null or allPromptsId.
    static bool filtersByTag(const QUuid& selectedTagId);
    static bool hasTag(const Prompt& prompt, const QUuid& tagId);
    static QList<PromptPtr> filteredPrompts(const QList<PromptPtr>& newestFirst, const QString& searchText,
                                            const QUuid& selectedTagId);
    // None while nothing filters (no tag and a blank search); otherwise the number shown.
    static std::optional<int> filteredCount(qsizetype shownCount, const QString& searchText,
                                            const QUuid& selectedTagId);
    // "1 prompt", "N prompts"; empty when the header shows no count (none, or fewer than one).
    static QString countCaption(const std::optional<int>& count);

    // The sidebar's inputs.
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const QUuid& selectedTagId() const { return m_selectedTagId; }
    void setSelectedTagId(const QUuid& id);

    // The rows shown ("filteredPrompts"): row i of the list.
    int count() const { return int(m_positions.size()); }
    const PromptRowData& rowAt(int row) const { return m_rows[size_t(m_positions.at(row))]; }
    PromptPtr promptAt(int row) const;
    QList<PromptPtr> filteredPrompts() const;
    // The first row showing a prompt with this id, or -1.
    int rowOf(const QUuid& id) const;
    std::optional<int> filteredCount() const;
    QString countCaption() const { return countCaption(filteredCount()); }
    // Counts the times the rows shown became different: other prompts, another order, or new data
    // of the records. A search that keeps the same rows leaves it as it is.
    quint64 rowsRevision() const { return m_rowsRevision; }

    // The selection may be hidden by the filter; it is compared by id.
    PromptPtr selection() const { return m_selection; }
    bool isSelected(const QUuid& id) const { return m_selection && m_selectionId == id; }
    void selectPrompt(const PromptPtr& prompt);
    // Up and Down: one row, never wrapping; from no selection, or a hidden one, to the first row.
    void moveSelection(bool down);

    // The editor sheet is shown on editorPrompt() (null: a new prompt) while isPresentingEditor().
    bool isPresentingEditor() const { return m_isPresentingEditor; }
    PromptPtr editorPrompt() const { return m_editorPrompt; }
    void newPrompt();
    void editPrompt(const PromptPtr& prompt);
    // Return and "e": opens the selection; false, and nothing happens, without one.
    bool editSelection();
    // The sheet closed, saved or not: the store tells of its changes and the rows are built anew.
    void editorClosed();

    // The body, exactly as stored, to the clipboard as plain text, with a toast.
    void copyPrompt(const PromptPtr& prompt);
    // A row's Copy button: copyPrompt and the row's "Copied" mark for copiedMilliseconds.
    void copyBody(const PromptPtr& prompt);
    bool isCopied(const QUuid& id) const { return m_copied.contains(id); }
    // Pins or unpins and saves, with a toast. A failed save is logged, shown, and undoes the pin alone.
    void togglePin(const PromptPtr& prompt);

    PromptPtr pendingDeletion() const { return m_pendingDeletion; }
    bool isShowingDeleteAlert() const { return m_isShowingDeleteAlert; }
    void requestDelete(const PromptPtr& prompt);
    void requestDeleteSelected();
    // The list's row deletion: the first of the rows; rows outside the list are ignored.
    void requestDeleteAtOffsets(const QList<int>& rows);
    // Deletes the prompt captured by the request, whatever is selected by now. A failed save is logged,
    // shown, and undoes the deletion alone.
    void confirmDelete();
    void cancelDelete();

    // The rows are not yet those of the search text.
    bool isSearching() const { return m_search.isSearching(); }
    // The rows last rebuilt are the first after the search text or the tag changed what passes.
    bool rowsFollowFilterChange() const { return m_rowsFollowFilterChange; }
    // Waits for the search under way, so the rows are those of the search text.
    void finishSearch() { m_search.finish(); }

Q_SIGNALS:
    // The rows were rebuilt: another filter, or a change of the library (rowsRevision() tells
    // whether they differ from the rows before).
    void rowsChanged();
    // The selected or copied look of the rows of this prompt changed.
    void rowStateChanged(const QUuid& id);
    void selectionChanged();
    void presentingEditorChanged(bool presenting);
    void deleteAlertChanged(bool showing);

private:
    void reload();
    void showSearchResult();
    void setSelection(const PromptPtr& prompt);
    void presentEditor(const PromptPtr& prompt);
    void setShowingDeleteAlert(bool showing);

    LivePromptIndex& m_library;
    ModelContext& m_context;
    ToastManager& m_toasts;
    QString m_searchText;
    QUuid m_selectedTagId;

    QList<PromptPtr> m_prompts;        // every prompt in the prompt order
    std::vector<PromptRowData> m_rows; // m_library's rows, position by position
    QList<int> m_positions;            // the positions shown, in order
    std::vector<char> m_tagMask;       // by position: the prompt carries the tag m_tagMaskId
    QUuid m_tagMaskId;
    PromptSearch m_search;
    quint64 m_reloads = 0;
    quint64 m_rowsRevision = 0;
    bool m_rowsReread = false; // m_rows were read again since the last rows shown
    bool m_filterChangePending = false;
    bool m_rowsFollowFilterChange = false;

    PromptPtr m_selection;
    QUuid m_selectionId; // the selection's id, read on every drawn row
    bool m_isPresentingEditor = false;
    PromptPtr m_editorPrompt;
    PromptPtr m_pendingDeletion;
    bool m_isShowingDeleteAlert = false;
    QSet<QUuid> m_copied;
};
