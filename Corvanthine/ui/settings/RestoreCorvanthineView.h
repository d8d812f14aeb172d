#pragma once

#include "ui/kit/ConfirmationAlert.h"

#include <QPointer>
#include <QWidget>

class FactoryReset;
class HotkeyManager;
class ModelContext;
class ProminentButton;
class StatusMessageRow;
class UserDefaults;

// The factory-reset section: after the user confirms "Restore Corvanthine?", every prompt, version,
// tag and setting is removed, and the outcome shows in the section's message row.
class RestoreCorvanthineView : public QWidget {
    Q_OBJECT

public:
    RestoreCorvanthineView(ModelContext& context, UserDefaults& defaults, HotkeyManager& hotkeys,
                           QWidget* parent = nullptr);

    FactoryReset& factoryReset() const { return *m_reset; }
    ProminentButton* restoreButton() const { return m_button; }
    StatusMessageRow* messageRow() const { return m_message; }
    // The confirmation while it is shown; null otherwise.
    ConfirmationAlert* confirmation() const { return m_confirmation; }

private:
    void confirmRestore();
    void performRestore();
    void showRestoring(bool restoring);

    FactoryReset* m_reset;
    ProminentButton* m_button;
    StatusMessageRow* m_message;
    QPointer<ConfirmationAlert> m_confirmation;
};
