#include "ui/kit/ConfirmationAlert.h"

#include "ui/kit/SheetWindow.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// A long message takes two lines rather than five narrow ones, up to this width.
constexpr int widestMessage = 560;
// What wrapping at word boundaries may leave unused at the end of the first line.
constexpr int wrapAllowance = 48;
// Room beside the title in a window manager's title bar: its icon, the close button and the margins.
constexpr int titleBarAllowance = 96;
constexpr int minimumTextWidth = 260;

} // namespace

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
        if (alert)
            alert->close();
        return;
    }
    if (alert)
        return;
    auto* question = forDeleting(title, parent);
    prepare(question);
    alert = question;
    question->open();
}

void ConfirmationAlert::setSymbol(AlertSymbol symbol) {
    m_symbol = symbol;
    setIconPixmap(alertSymbolPixmap(symbol, this));
}

void ConfirmationAlert::answer(bool confirmed) {
    if (std::exchange(m_answered, true))
        return;
    if (confirmed)
        Q_EMIT this->confirmed();
    else
        Q_EMIT cancelled();
}

void ConfirmationAlert::showEvent(QShowEvent* event) {
    // Before the message box measures itself.
    fitTexts();
    QMessageBox::showEvent(event);
    m_cancel->setFocus();
}

void ConfirmationAlert::changeEvent(QEvent* event) {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_symbol)
        setIconPixmap(alertSymbolPixmap(*m_symbol, this));
}

void ConfirmationAlert::fitTexts() {
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + titleBarAllowance;
    const int messageWidth = fontMetrics().horizontalAdvance(informativeText());
    const int twoLines = std::min({messageWidth, messageWidth / 2 + wrapAllowance, widestMessage});
    const int textWidth = std::max({twoLines, titleWidth, minimumTextWidth});
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setMinimumWidth(textWidth);
    }
}
