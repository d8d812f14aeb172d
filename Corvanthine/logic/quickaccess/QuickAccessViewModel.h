#pragma once

#include "logic/search/PromptSearch.h"
#include "logic/store/RecordPointers.h"

#include <QList>
#include <QObject>
#include <QString>

class LivePromptIndex;
class Prompt;
class ToastManager;
class UserDefaults;

// The state and decisions of the quick-access view, without widgets: the search text, the matching
// prompts in the prompt order (pinned ones first), the highlighted row, the arrow keys, and what
// picking a prompt does: copy its body, or ask for its placeholders first. Every edit of the search
// starts a search over the shared index; a large library is searched off the GUI thread and the
// rows follow when it is done. Return and the arrow keys wait for it, so they always act on the
// rows for the text typed so far.
class QuickAccessViewModel : public QObject {
    Q_OBJECT

public:
    QuickAccessViewModel(LivePromptIndex& library, UserDefaults& defaults, ToastManager& toasts,
                         QObject* parent = nullptr);

    const QString& searchText() const { return m_searchText; }
    // Filters the library and selects the first row again (when the text changed), once the
    // search is done (rowsChanged).
    void setSearchText(const QString& text);
    // The rows are not yet those of the search text.
    bool isSearching() const { return m_search.isSearching(); }
    // Waits for the search under way, so the rows are those of the search text.
    void finishSearch() { m_search.finish(); }
    // See PromptSearch::setParallelFrom.
    void setSearchParallelFrom(qsizetype positionCount) { m_search.setParallelFrom(positionCount); }

    // The matching prompts ("filteredPrompts"): index i is row i of the list.
    int count() const { return int(m_positions.size()); }
    PromptPtr promptAt(int index) const;
    QList<PromptPtr> filteredPrompts() const;
    // The first pinnedCount() rows are the pinned ones.
    int pinnedCount() const { return m_pinnedCount; }
    // Where the rows come from: row i is libraryPrompts()[positions()[i]], the library's prompts as
    // they were in this generation of it.
    const QList<PromptPtr>& libraryPrompts() const { return m_prompts; }
    const QList<int>& positions() const { return m_positions; }
    quint64 generation() const { return m_generation; }

    // May lie outside the rows after the library changed; it is not moved for that.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    // Up and Down: one row, never wrapping, nothing on an empty list.
    void moveUp();
    void moveDown();

    // What the list shows when there is no row.
    QString emptyStateText() const;

    // "enableVariableSubstitution": placeholders are filled in before copying.
    bool enableVariableSubstitution() const;
    void toggleFillVariables();

    // Return: picks the selected row, when there is one.
    void copySelectedPrompt();
    // A click on a row: selects it and picks it.
    void selectAndCopy(int index);
    // Copies the body, or, when it has placeholders and they are to be filled in, asks for the
    // fill-in sheet (variableSubstitutionRequested) and copies nothing yet.
    void copyOrFill(const PromptPtr& prompt);
    // Puts the text on the clipboard, confirms with a toast, resets the view and asks to close.
    void copyToClipboard(const PromptPtr& prompt, const QString& text);

    // The prompt waiting in the fill-in sheet, if any.
    PromptPtr pendingPrompt() const { return m_pendingPrompt; }
    bool showVariableSubstitution() const { return m_showVariableSubstitution; }
    // The sheet's Copy, with the filled text.
    void completeVariableSheet(const QString& filledText);
    void cancelVariableSheet();

    // Escape: clears the search and asks to close.
    void handleEscapeKey();

    static QString copiedMessage(const Prompt& prompt);

Q_SIGNALS:
    void searchTextChanged(const QString& text);
    // The rows changed: a new search, or a change of the library.
    void rowsChanged();
    void selectedIndexChanged(int index);
    void enableVariableSubstitutionChanged(bool enabled);
    // The fill-in sheet is to open for pendingPrompt() (true) or has been dismissed (false).
    void showVariableSubstitutionChanged(bool shown);
    void closeRequested();

private:
    void refilter();
    void showSearchResult();
    void setShowVariableSubstitution(bool shown);

    LivePromptIndex& m_library;
    UserDefaults& m_defaults;
    ToastManager& m_toasts;
    QString m_searchText;
    QList<PromptPtr> m_prompts; // the library as filtered, kept with the positions that index it
    QList<int> m_positions;
    quint64 m_generation = 0;
    PromptSearch m_search;
    bool m_selectFirstRow = false; // when the search under way delivers
    int m_pinnedCount = 0;
    int m_selectedIndex = 0;
    bool m_showVariableSubstitution = false;
    PromptPtr m_pendingPrompt;
};
