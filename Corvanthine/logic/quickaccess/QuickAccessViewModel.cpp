/*
 * Holds the quick-access state and turns keys and clicks into clipboard copies. Text edits reach
 * PromptSearch through setSearchText, and library changes through refilter; either way its
 * finished signal lands in showSearchResult, which takes prompts, positions and generation
 * together and emits rowsChanged. The selection is a plain index into those rows. Picking goes
 * through copyOrFill, which copies at once or parks the prompt until the fill-in sheet completes
 * or cancels. Each copy, and Escape, ends by clearing the search, selecting row 0 and emitting
 * closeRequested.
 */
#include "logic/quickaccess/QuickAccessViewModel.h"

#include "logic/prompts/Placeholders.h"
#include "logic/prompts/Prompt.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

QuickAccessViewModel::QuickAccessViewModel(LivePromptIndex& library, UserDefaults& defaults, ToastManager& toasts,
                                           QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_search(library) {
    connect(&m_search, &PromptSearch::finished, this, &QuickAccessViewModel::showSearchResult);
    // A change of the library refreshes the rows and leaves the selection where it is.
    connect(&library, &LivePromptIndex::changed, this, &QuickAccessViewModel::refilter);
    connect(&defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::enableVariableSubstitution)
            Q_EMIT enableVariableSubstitutionChanged(enableVariableSubstitution());
    });
    // Starts the search for the empty text, so rows exist before the first edit.
    refilter();
}

void QuickAccessViewModel::refilter() {
    // m_selectFirstRow is not set here: only a new text sends the highlight back to row 0.
    m_search.searchNow(m_searchText);
}

void QuickAccessViewModel::showSearchResult() {
    // The three are read together so m_positions always indexes the list it was computed against.
    m_prompts = m_library.prompts();
    m_positions = m_search.positions();
    m_generation = m_library.generation();
    // Positions are in the prompt order, where the pinned prompts come first.
    m_pinnedCount = int(std::lower_bound(m_positions.cbegin(), m_positions.cend(), int(m_library.pinnedCount())) -
                        m_positions.cbegin());
    // rowsChanged is emitted before the selection moves, so the list model has already reset to
    // the new rows; exchange clears the flag, so only the first result after a text edit
    // reselects.
    Q_EMIT rowsChanged();
    if (std::exchange(m_selectFirstRow, false))
        setSelectedIndex(0);
}

void QuickAccessViewModel::setSearchText(const QString& text) {
    // The same text returns early, so it brings neither a new search nor a jump back to row 0.
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged(text);
    m_selectFirstRow = true;
    m_search.search(text);
}

PromptPtr QuickAccessViewModel::promptAt(int index) const {
    if (index < 0 || index >= count())
        return {};
    return m_prompts.at(m_positions.at(index));
}

QList<PromptPtr> QuickAccessViewModel::filteredPrompts() const {
    QList<PromptPtr> prompts;
    prompts.reserve(m_positions.size());
    for (const int position : m_positions)
        prompts.append(m_prompts.at(position));
    return prompts;
}

void QuickAccessViewModel::setSelectedIndex(int index) {
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged(index);
}

void QuickAccessViewModel::moveUp() {
    // Waits for the search so the bounds below are those of the rows for the typed text.
    finishSearch();
    if (count() > 0)
        setSelectedIndex(std::max(m_selectedIndex - 1, 0));
}

void QuickAccessViewModel::moveDown() {
    finishSearch();
    // Example: with 3 rows and row 2 selected, min(3, 2) keeps row 2.
    if (count() > 0)
        setSelectedIndex(std::min(m_selectedIndex + 1, count() - 1));
}

QString QuickAccessViewModel::emptyStateText() const {
    return m_searchText.isEmpty() ? QStringLiteral("Start typing to search") : QStringLiteral("No prompts found");
}

bool QuickAccessViewModel::enableVariableSubstitution() const {
    return m_defaults.boolValue(SettingsKeys::enableVariableSubstitution, SettingsDefaults::enableVariableSubstitution);
}

void QuickAccessViewModel::toggleFillVariables() {
    m_defaults.setValue(SettingsKeys::enableVariableSubstitution, !enableVariableSubstitution());
}

void QuickAccessViewModel::copySelectedPrompt() {
    finishSearch();
    // An index outside the rows yields null, and nothing is copied.
    if (const PromptPtr prompt = promptAt(m_selectedIndex))
        copyOrFill(prompt);
}

void QuickAccessViewModel::selectAndCopy(int index) {
    const PromptPtr prompt = promptAt(index);
    if (!prompt)
        return;
    setSelectedIndex(index);
    copyOrFill(prompt);
}

void QuickAccessViewModel::copyOrFill(const PromptPtr& prompt) {
    // When filling is off, a body with placeholders is copied unchanged, placeholders and all.
    if (!extractVariables(prompt->body()).isEmpty() && enableVariableSubstitution()) {
        m_pendingPrompt = prompt;
        setShowVariableSubstitution(true);
        return;
    }
    copyToClipboard(prompt, prompt->body());
}

void QuickAccessViewModel::copyToClipboard(const PromptPtr& prompt, const QString& text) {
    // Setting the text replaces everything the clipboard held, as plain text.
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    // The toast reads the prompt before the pending prompt is dropped. Clearing a typed search
    // starts a new search for the empty text, whose result also reselects row 0.
    m_toasts.show(copiedMessage(*prompt), 2.0);
    m_pendingPrompt.reset();
    setShowVariableSubstitution(false);
    setSearchText(QString());
    setSelectedIndex(0);
    Q_EMIT closeRequested();
}

void QuickAccessViewModel::completeVariableSheet(const QString& filledText) {
    // The local copy is what copyToClipboard receives, so its argument stays set after
    // m_pendingPrompt is reset there; with no pending prompt nothing happens.
    if (const PromptPtr prompt = m_pendingPrompt)
        copyToClipboard(prompt, filledText);
}

void QuickAccessViewModel::cancelVariableSheet() {
    // Drops the prompt and hides the sheet; the search text and the selection stay as they are.
    m_pendingPrompt.reset();
    setShowVariableSubstitution(false);
}

void QuickAccessViewModel::handleEscapeKey() {
    // The same reset as after a copy, but with no clipboard change and no toast.
    setSearchText(QString());
    setSelectedIndex(0);
    Q_EMIT closeRequested();
}

QString QuickAccessViewModel::copiedMessage(const Prompt& prompt) {
    return QStringLiteral("Copied \"%1\" to clipboard").arg(prompt.title());
}

void QuickAccessViewModel::setShowVariableSubstitution(bool shown) {
    // Emits only on a real change, so a hide after the sheet is already hidden stays quiet.
    if (shown == m_showVariableSubstitution)
        return;
    m_showVariableSubstitution = shown;
    Q_EMIT showVariableSubstitutionChanged(shown);
}
