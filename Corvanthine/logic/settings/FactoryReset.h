#pragma once

#include "logic/settings/StatusMessage.h"
#include "logic/store/StoreError.h"

#include <QObject>
#include <optional>

class HotkeyManager;
class ModelContext;
class UserDefaults;

// "Restore Corvanthine": deletes every prompt, version and tag, then wipes every setting and registers
// the default global shortcut again. The library is emptied in one save: when that fails nothing of it
// is deleted, not even at a later save, and the settings stay as they are. No file is removed, and the
// launch-at-login registration stays.
class FactoryReset : public QObject {
    Q_OBJECT

public:
    static inline const QString successMessage = QStringLiteral("Corvanthine has been restored to factory defaults.");
    static inline const QString failurePrefix = QStringLiteral("Could not complete restore: ");

    FactoryReset(ModelContext& context, UserDefaults& defaults, HotkeyManager& hotkeys, QObject* parent = nullptr);

    bool isRestoring() const { return m_isRestoring; }
    // Runs the restore and returns its outcome; nothing while a restore is already running.
    std::optional<StatusMessage> performRestore();

Q_SIGNALS:
    void isRestoringChanged(bool restoring);

private:
    std::optional<StoreError> emptyLibrary();
    void setRestoring(bool restoring);

    ModelContext& m_context;
    UserDefaults& m_defaults;
    HotkeyManager& m_hotkeys;
    bool m_isRestoring = false;
};
