/*
 * Keeps the state of the library window's prompt list. reload() reads every prompt from the shared
 * index into row records aligned by position, then runs the search at once. The search's finished
 * signal reaches showSearchResult(). That method narrows the search positions by the selected tag,
 * counts a new rows revision only when the shown positions or the row data changed, and emits
 * rowsChanged. Selection, editor, copy marks, pin and delete work on top of these rows and signal
 * their own changes. Pin and delete saves go through a ChangeScope that reverts the change on
 * failure.
 */
#include "logic/library/PromptListViewModel.h"

#include "logic/library/AllPromptsId.h"
#include "logic/log/LogHelpers.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/search/PromptOrdering.h"
#include "logic/store/ChangeScope.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

// m_search is built before the body runs, so reload() can start a search, and the rows exist from
// construction on.
PromptListViewModel::PromptListViewModel(LivePromptIndex& library, ToastManager& toasts, QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_context(library.context())
    , m_toasts(toasts)
    , m_search(library) {
    connect(&library, &LivePromptIndex::changed, this, &PromptListViewModel::reload);
    connect(&m_search, &PromptSearch::finished, this, &PromptListViewModel::showSearchResult);
    reload();
}

bool PromptListViewModel::filtersByTag(const QUuid& selectedTagId) {
    // Null means nothing is selected in the sidebar, and allPromptsId means "All Prompts"; both
    // show every prompt.
    return !selectedTagId.isNull() && selectedTagId != allPromptsId;
}

bool PromptListViewModel::hasTag(const Prompt& prompt, const QUuid& tagId) {
    const QList<TagPtr>& tags = prompt.tags();
    return std::any_of(tags.cbegin(), tags.cend(), [&](const TagPtr& tag) { return tag->id() == tagId; });
}

// Keeps the prompts that carry the tag (when one filters) and match the search query, in the input
// order, then hands them to orderedPrompts for the final order.
QList<PromptPtr> PromptListViewModel::filteredPrompts(const QList<PromptPtr>& newestFirst, const QString& searchText,
                                                      const QUuid& selectedTagId) {
    const bool byTag = filtersByTag(selectedTagId);
    const QString query = promptSearchQuery(searchText);
    QList<PromptPtr> kept;
    for (const PromptPtr& prompt : newestFirst) {
        if ((!byTag || hasTag(*prompt, selectedTagId)) && promptMatchesSearch(*prompt, query))
            kept.append(prompt);
    }
    return orderedPrompts(std::move(kept));
}

std::optional<int> PromptListViewModel::filteredCount(qsizetype shownCount, const QString& searchText,
                                                      const QUuid& selectedTagId) {
    // With no tag and an empty query the result is none; with a tag and 3 prompts shown it is 3.
    if (!filtersByTag(selectedTagId) && promptSearchQuery(searchText).isEmpty())
        return std::nullopt;
    return int(shownCount);
}

QString PromptListViewModel::countCaption(const std::optional<int>& count) {
    // None and zero both give an empty caption: 1 gives "1 prompt", 12 gives "12 prompts".
    if (!count || *count < 1)
        return {};
    return *count == 1 ? QStringLiteral("1 prompt") : QStringLiteral("%1 prompts").arg(*count);
}

void PromptListViewModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    // Blanks added or removed at either end change nothing shown.
    const bool sameQuery = promptSearchQuery(text) == promptSearchQuery(m_searchText);
    // The raw text is kept even when the query is the same, so searchText() returns what was
    // typed.
    m_searchText = text;
    if (!sameQuery) {
        // Marks the next rows shown as the result of this filter change.
        m_filterChangePending = true;
        m_search.search(m_searchText);
    }
}

void PromptListViewModel::setSelectedTagId(const QUuid& id) {
    if (id == m_selectedTagId)
        return;
    // Moving between null and allPromptsId changes no filter, so nothing is shown again.
    const bool sameFilter = !filtersByTag(id) && !filtersByTag(m_selectedTagId);
    m_selectedTagId = id;
    if (sameFilter)
        return;
    m_filterChangePending = true;
    // The search's positions stay; the tag narrows them (when a search is under way, once it is done).
    if (!m_search.isSearching())
        showSearchResult();
}

PromptPtr PromptListViewModel::promptAt(int row) const {
    // Out-of-range rows give a null pointer.
    if (row < 0 || row >= count())
        return {};
    return rowAt(row).prompt;
}

QList<PromptPtr> PromptListViewModel::filteredPrompts() const {
    QList<PromptPtr> prompts;
    prompts.reserve(m_positions.size());
    for (const int position : m_positions)
        prompts.append(m_rows[size_t(position)].prompt);
    return prompts;
}

int PromptListViewModel::rowOf(const QUuid& id) const {
    // Walks the shown positions in order, so the first match wins.
    for (qsizetype row = 0; row < m_positions.size(); ++row) {
        if (m_rows[size_t(m_positions.at(row))].id == id)
            return int(row);
    }
    return -1;
}

std::optional<int> PromptListViewModel::filteredCount() const {
    return filteredCount(count(), m_searchText, m_selectedTagId);
}

void PromptListViewModel::reload() {
    // Counts the calls, so editorClosed() can tell whether processing changes has already rebuilt
    // the rows.
    ++m_reloads;
    m_prompts = m_library.prompts();
    m_rows.clear();
    m_rows.reserve(size_t(m_prompts.size()));
    // Local to this rebuild, so a colour changed in the store is read again on the next reload.
    QHash<const Tag*, QColor> tagColors;
    for (const PromptPtr& prompt : std::as_const(m_prompts))
        m_rows.push_back(PromptRowData::from(prompt, tagColors));
    // Positions may now refer to other prompts, so the tag mask must be built again.
    m_tagMaskId = QUuid();
    // Forces a new revision even if the search gives the same positions, because the row data may
    // differ.
    m_rowsReread = true;

    // A prompt deleted elsewhere (in the editor, say) is no longer there to select, edit or delete.
    const auto isGone = [this](const PromptPtr& prompt) {
        return prompt && (prompt->isDeleted() || prompt->modelContext() != &m_context);
    };
    if (isGone(m_selection))
        setSelection({});
    // Every position moved: the rows wait for nothing, the search is done at once.
    m_search.searchNow(m_searchText);
}

void PromptListViewModel::showSearchResult() {
    const bool byTag = filtersByTag(m_selectedTagId);
    // Builds the mask only when the tag differs from the mask's tag; reload() clears m_tagMaskId
    // so a new library also rebuilds it.
    if (byTag && m_tagMaskId != m_selectedTagId) {
        // Which prompts carry the tag, read once per tag and library rather than on every keystroke.
        m_tagMask.assign(size_t(m_prompts.size()), 0);
        for (qsizetype position = 0; position < m_prompts.size(); ++position)
            m_tagMask[size_t(position)] = hasTag(*m_prompts.at(position), m_selectedTagId) ? 1 : 0;
        m_tagMaskId = m_selectedTagId;
    }
    QList<int> positions = m_search.positions();
    if (byTag)
        positions.removeIf([this](int position) { return !m_tagMask[size_t(position)]; });
    // Typing on often keeps the same rows (none, or the one prompt looked for): they stay as drawn.
    // std::equal, not QList's ==: Qt 6.4's compares two empty lists with memcmp on a null pointer.
    if (m_rowsReread || !std::equal(positions.cbegin(), positions.cend(), m_positions.cbegin(), m_positions.cend()))
        ++m_rowsRevision;
    m_rowsReread = false;
    m_positions = std::move(positions);
    // The pending flag moves into m_rowsFollowFilterChange and is cleared, so only the first rows
    // after the change carry it.
    m_rowsFollowFilterChange = std::exchange(m_filterChangePending, false);
    // Emitted even when the revision did not change; listeners compare rowsRevision().
    Q_EMIT rowsChanged();
}

void PromptListViewModel::setSelection(const PromptPtr& prompt) {
    if (prompt == m_selection)
        return;
    // The old id is signalled first. The new id is signalled only when it differs, so two pointers
    // with one id give one signal.
    const PromptPtr previous = std::exchange(m_selection, prompt);
    m_selectionId = prompt ? prompt->id() : QUuid();
    if (previous)
        Q_EMIT rowStateChanged(previous->id());
    if (prompt && (!previous || previous->id() != prompt->id()))
        Q_EMIT rowStateChanged(prompt->id());
    Q_EMIT selectionChanged();
}

void PromptListViewModel::selectPrompt(const PromptPtr& prompt) {
    setSelection(prompt);
}

void PromptListViewModel::moveSelection(bool down) {
    // Waits for the search so the row numbers used below belong to the current text.
    finishSearch();
    if (m_positions.isEmpty())
        return;
    // A hidden selection has no row (-1) and so moves to the first row.
    const int current = m_selection ? rowOf(m_selection->id()) : -1;
    if (current < 0) {
        setSelection(promptAt(0));
        return;
    }
    // With 5 rows, Down from row 4 stays on 4 and Up from row 0 stays on 0.
    setSelection(promptAt(down ? std::min(current + 1, count() - 1) : std::max(current - 1, 0)));
}

void PromptListViewModel::presentEditor(const PromptPtr& prompt) {
    // A request while the sheet is open is ignored, so the sheet keeps its first prompt.
    if (m_isPresentingEditor)
        return;
    m_editorPrompt = prompt;
    m_isPresentingEditor = true;
    Q_EMIT presentingEditorChanged(true);
}

void PromptListViewModel::newPrompt() {
    setSelection({});
    // Clears the selection, and a null editor prompt means a new prompt.
    presentEditor({});
}

void PromptListViewModel::editPrompt(const PromptPtr& prompt) {
    setSelection(prompt);
    presentEditor(prompt);
}

bool PromptListViewModel::editSelection() {
    if (!m_selection)
        return false;
    presentEditor(m_selection);
    return true;
}

void PromptListViewModel::editorClosed() {
    if (!m_isPresentingEditor)
        return;
    m_isPresentingEditor = false;
    m_editorPrompt.reset();
    Q_EMIT presentingEditorChanged(false);
    // If processing the pending changes already led to reload(), m_reloads has moved and no second
    // rebuild follows.
    const quint64 reloadsBefore = m_reloads;
    m_context.processPendingChanges();
    // Built anew also when the editor changed nothing.
    if (m_reloads == reloadsBefore)
        reload();
}

void PromptListViewModel::copyPrompt(const PromptPtr& prompt) {
    if (!prompt)
        return;
    // Setting the text replaces everything the clipboard held, as plain text.
    QGuiApplication::clipboard()->setText(prompt->body(), QClipboard::Clipboard);
    m_toasts.show(QStringLiteral("Copied to clipboard"), toastSeconds);
}

void PromptListViewModel::copyBody(const PromptPtr& prompt) {
    if (!prompt)
        return;
    copyPrompt(prompt);
    const QUuid id = prompt->id();
    // A set, so repeated presses keep one mark. With presses at 0 and 1000 ms, the first timer
    // removes the mark at 1200 ms and the second finds none at 2200 ms and emits nothing.
    m_copied.insert(id);
    Q_EMIT rowStateChanged(id);
    // Each press ends its own mark: a later press neither cancels nor postpones this one. Only the
    // id is kept, so a prompt deleted meanwhile is never touched.
    QTimer::singleShot(copiedMilliseconds, this, [this, id] {
        if (m_copied.remove(id))
            Q_EMIT rowStateChanged(id);
    });
}

void PromptListViewModel::togglePin(const PromptPtr& prompt) {
    // A deleted prompt is not pinned or saved.
    if (!prompt || prompt->isDeleted())
        return;
    // A failed save undoes this pin alone, so the list shows the prompt as it is stored.
    ChangeScope scope(m_context);
    prompt->togglePin();
    // Read before the save, so the messages name the state that was attempted.
    const bool pinned = prompt->isPinned();
    if (auto error = scope.saveOrRevert()) {
        logDataError(QStringLiteral("toggling pin"), error->description);
        m_toasts.show((pinned ? QStringLiteral("Failed to pin prompt: ") : QStringLiteral("Failed to unpin prompt: ")) +
                          error->description,
                      failureToastSeconds);
        return;
    }
    m_toasts.show(pinned ? QStringLiteral("Pinned") : QStringLiteral("Unpinned"), toastSeconds);
}

void PromptListViewModel::setShowingDeleteAlert(bool showing) {
    if (showing == m_isShowingDeleteAlert)
        return;
    m_isShowingDeleteAlert = showing;
    Q_EMIT deleteAlertChanged(showing);
}

void PromptListViewModel::requestDelete(const PromptPtr& prompt) {
    if (!prompt)
        return;
    // A newer request replaces the pending one.
    m_pendingDeletion = prompt;
    setShowingDeleteAlert(true);
}

void PromptListViewModel::requestDeleteSelected() {
    if (m_selection)
        requestDelete(m_selection);
}

void PromptListViewModel::requestDeleteAtOffsets(const QList<int>& rows) {
    if (rows.isEmpty())
        return;
    // Takes the lowest row, so rows {4, 2} ask to delete row 2; an out-of-range row gives null,
    // which requestDelete ignores.
    requestDelete(promptAt(*std::min_element(rows.cbegin(), rows.cend())));
}

void PromptListViewModel::confirmDelete() {
    if (!m_pendingDeletion)
        return;
    // The request is cleared first, so a second confirm finds nothing pending.
    const PromptPtr prompt = std::exchange(m_pendingDeletion, nullptr);
    bool failed = false;
    // A prompt already deleted, or one from another context, is not removed again, and failed
    // stays false.
    if (!prompt->isDeleted() && prompt->modelContext() == &m_context) {
        // A failed save undoes this deletion alone: the prompt is back in the list, as it is stored.
        ChangeScope scope(m_context);
        m_context.remove(prompt);
        if (auto error = scope.saveOrRevert()) {
            failed = true;
            logDataError(QStringLiteral("deleting prompt"), error->description);
            m_toasts.show(QStringLiteral("Failed to delete prompt: ") + error->description, failureToastSeconds);
        }
    }
    // On failure the prompt is back in the list, so it stays selected.
    if (!failed && m_selection && m_selection->id() == prompt->id())
        setSelection({});
    setShowingDeleteAlert(false);
}

void PromptListViewModel::cancelDelete() {
    // Drops the captured prompt, so a later confirm deletes nothing.
    m_pendingDeletion.reset();
    setShowingDeleteAlert(false);
}
