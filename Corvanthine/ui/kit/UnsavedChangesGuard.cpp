#include "ui/kit/UnsavedChangesGuard.h"

#include "ui/kit/ConfirmationAlert.h"

#include <QDialog>
#include <QEvent>

UnsavedChangesGuard::UnsavedChangesGuard(QDialog* sheet, std::function<bool()> hasUnsavedChanges, QString message)
    : QObject(sheet)
    , m_sheet(sheet)
    , m_hasUnsavedChanges(std::move(hasUnsavedChanges))
    , m_message(std::move(message)) {
    sheet->installEventFilter(this);
}

bool UnsavedChangesGuard::eventFilter(QObject* watched, QEvent* event) {
    // Only the window system's close is spontaneous; the application's own closes come through
    // close() and reject().
    if (watched != m_sheet || event->type() != QEvent::Close || !event->spontaneous() || !m_hasUnsavedChanges())
        return QObject::eventFilter(watched, event);
    event->ignore();
    ask();
    return true;
}

void UnsavedChangesGuard::ask() {
    if (m_question) {
        m_question->raise();
        m_question->activateWindow();
        return;
    }
    auto* question = ConfirmationAlert::forDiscarding(m_message, m_sheet);
    // After the question has gone, so the sheet never closes under it.
    connect(question, &ConfirmationAlert::confirmed, m_sheet, &QDialog::reject, Qt::QueuedConnection);
    m_question = question;
    question->open();
}
