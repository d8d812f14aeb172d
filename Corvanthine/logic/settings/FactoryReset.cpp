#include "logic/settings/FactoryReset.h"

#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"
#include "logic/store/ChangeScope.h"
#include "logic/store/ModelContext.h"

FactoryReset::FactoryReset(ModelContext& context, UserDefaults& defaults, HotkeyManager& hotkeys, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_hotkeys(hotkeys) {}

std::optional<StatusMessage> FactoryReset::performRestore() {
    if (m_isRestoring)
        return std::nullopt;
    setRestoring(true);

    StatusMessage outcome{successMessage, false};
    if (const std::optional<StoreError> error = emptyLibrary()) {
        outcome = {failurePrefix + error->description, true};
    } else if (!m_defaults.removeAll()) {
        outcome = {failurePrefix + tr("The settings file %1 could not be written.").arg(m_defaults.filePath()), true};
    } else {
        // With the settings gone, this is the default shortcut.
        m_hotkeys.unregisterHotkey();
        m_hotkeys.registerHotkeyIfPermitted();
    }

    setRestoring(false);
    return outcome;
}

std::optional<StoreError> FactoryReset::emptyLibrary() {
    // One operation: a failed save undoes exactly these deletions, and other pending changes stay.
    ChangeScope scope(m_context);
    // A prompt's versions go with it.
    for (const PromptPtr& prompt : m_context.fetchPrompts())
        m_context.remove(prompt);
    for (const TagPtr& tag : m_context.fetchTags())
        m_context.remove(tag);
    if (std::optional<StoreError> error = scope.saveOrRevert())
        return error;
    // Open windows show the empty library at once.
    m_context.processPendingChanges();
    return std::nullopt;
}

void FactoryReset::setRestoring(bool restoring) {
    if (m_isRestoring == restoring)
        return;
    m_isRestoring = restoring;
    Q_EMIT isRestoringChanged(restoring);
}
