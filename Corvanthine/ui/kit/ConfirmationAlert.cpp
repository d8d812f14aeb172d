/*
 * Builds a sheet-style message box with one destructive action and a cancel button, and sends
 * every way it can end into answer(). The m_answered latch in answer() lets only one of
 * confirmed() and cancelled() be emitted. The factories preset texts, object names and the symbol.
 * showDeleting opens or closes the one alert held in a caller's QPointer. showEvent fits the text
 * width before the box sizes itself and puts focus on cancel; changeEvent redraws the symbol when
 * the palette changes.
 */
#include "ui/kit/ConfirmationAlert.h"

#include "ui/kit/AlertTextWidth.h"
#include "ui/kit/SheetWindow.h"

#include <QEvent>
#include <QPushButton>

ConfirmationAlert::ConfirmationAlert(const QString& title, const QString& message, const QString& actionText,
                                     QWidget* parent)
    : QMessageBox(parent) {
    makeSheetWindow(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setText(title);
    setInformativeText(message);
    m_action = addButton(actionText, QMessageBox::DestructiveRole);
    m_action->setObjectName(QStringLiteral("confirmButton"));
    m_cancel = addButton(tr("Cancel"), QMessageBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The destructive action is never what Return or Escape does.
    setDefaultButton(m_cancel);
    setEscapeButton(m_cancel);

    // Whichever of this handler and the finished handler runs first decides the answer; the latch
    // in answer() makes the other do nothing.
    connect(this, &QMessageBox::buttonClicked, this, [this](QAbstractButton* button) { answer(button == m_action); });
    // Any other way out (the window's close button, the window manager, a close() by the opener) comes
    // here without a button.
    connect(this, &QDialog::finished, this, [this] { answer(false); });
}

ConfirmationAlert* ConfirmationAlert::forDeleting(const QString& title, QWidget* parent) {
    auto* alert = new ConfirmationAlert(title, tr("This action cannot be undone."), tr("Delete"), parent);
    alert->actionButton()->setObjectName(QStringLiteral("confirmDeleteButton"));
    alert->cancelButton()->setObjectName(QStringLiteral("cancelDeleteButton"));
    return alert;
}

ConfirmationAlert* ConfirmationAlert::forDiscarding(const QString& message, QWidget* parent) {
    auto* alert = new ConfirmationAlert(tr("Discard Changes?"), message, tr("Discard"), parent);
    alert->setObjectName(QStringLiteral("discardChangesAlert"));
    alert->actionButton()->setObjectName(QStringLiteral("discardButton"));
    alert->cancelButton()->setText(tr("Keep Editing"));
    alert->cancelButton()->setObjectName(QStringLiteral("keepEditingButton"));
    alert->setSymbol(AlertSymbol::Warning);
    return alert;
}

void ConfirmationAlert::showDeleting(QPointer<QMessageBox>& alert, bool shown, const QString& title, QWidget* parent,
                                     const std::function<void(ConfirmationAlert*)>& prepare) {
    if (!shown) {
        // Closing ends the alert through finished, so it reports cancelled unless it was already
        // answered. WA_DeleteOnClose then deletes it, which nulls the caller's QPointer.
        if (alert)
            alert->close();
        return;
    }
    // An alert that is still open is kept, so repeated shown calls never stack a second alert.
    if (alert)
        return;
    auto* question = forDeleting(title, parent);
    // prepare runs before the pointer is stored and the alert opened, so its names and connections
    // are in place before any answer can arrive.
    prepare(question);
    alert = question;
    question->open();
}

void ConfirmationAlert::setSymbol(AlertSymbol symbol) {
    m_symbol = symbol;
    setIconPixmap(alertSymbolPixmap(symbol, this));
}

void ConfirmationAlert::answer(bool confirmed) {
    // std::exchange sets the latch and returns the old value, so only the first call emits.
    if (std::exchange(m_answered, true))
        return;
    if (confirmed)
        Q_EMIT this->confirmed();
    else
        Q_EMIT cancelled();
}

void ConfirmationAlert::showEvent(QShowEvent* event) {
    // Before the message box measures itself.
    fitAlertTextWidth(this);
    QMessageBox::showEvent(event);
    // Set after the base showEvent, so focus ends on cancel whatever the base show focused.
    m_cancel->setFocus();
}

void ConfirmationAlert::changeEvent(QEvent* event) {
    QMessageBox::changeEvent(event);
    // The symbol's pixmap is drawn in palette colours, so it is drawn again on a palette change.
    // An alert without a symbol keeps the icon it has.
    if (event->type() == QEvent::PaletteChange && m_symbol)
        setIconPixmap(alertSymbolPixmap(*m_symbol, this));
}
