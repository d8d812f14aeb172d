#pragma once

#include "ui/kit/AlertSymbols.h"

#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <optional>

// The question asked before a change that cannot be taken back ("Delete Prompt?", "Restore Version?"):
// the title, a message, the action's button and "Cancel". Cancel is the default: Return and Escape answer
// it, and so does closing the alert any other way (its close button, the window manager); only a press of
// the action's button confirms. Exactly one of confirmed() and cancelled() is emitted, once.
//
// A sheet of its parent (see makeSheetWindow), as wide as its title and message need. Show it with
// open(); it deletes itself once closed.
class ConfirmationAlert : public QMessageBox {
    Q_OBJECT

public:
    ConfirmationAlert(const QString& title, const QString& message, const QString& actionText, QWidget* parent);

    // The question before deleting something for good: "This action cannot be undone.", "Delete" and
    // "Cancel" (named "confirmDeleteButton" and "cancelDeleteButton").
    static ConfirmationAlert* forDeleting(const QString& title, QWidget* parent);
    // The question before a sheet drops what was typed in it: "Discard Changes?", `message`, "Discard"
    // and "Keep Editing" (named "discardButton" and "keepEditingButton"), the alert "discardChangesAlert".
    static ConfirmationAlert* forDiscarding(const QString& message, QWidget* parent);
    // Keeps a view's one question before deleting in step with its view model: `shown` opens
    // forDeleting(title, parent), after `prepare` has named it and wired its answers, unless `alert`
    // is still open; not shown closes the open one. `alert` follows it until it deletes itself.
    static void showDeleting(QPointer<QMessageBox>& alert, bool shown, const QString& title, QWidget* parent,
                             const std::function<void(ConfirmationAlert*)>& prepare);

    QPushButton* actionButton() const { return m_action; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Shows `symbol` beside the title and message, in the colours of the alert's appearance.
    void setSymbol(AlertSymbol symbol);
    std::optional<AlertSymbol> symbol() const { return m_symbol; }

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void answer(bool confirmed);

    QPushButton* m_action = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<AlertSymbol> m_symbol;
    bool m_answered = false;
};
