#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class ConfirmationAlert;
class QDialog;

// Keeps the window manager's close (the title bar's close button, Alt+F4) from dropping what was typed
// in a sheet. Such a close of a sheet without changes goes on as before; with changes it is refused and
// "Discard Changes?" asks first: only its "Discard" closes the sheet, through reject() as the sheet's
// own Cancel does, while "Keep Editing" (also Return, Escape and closing the question) leaves the sheet
// as it was. Closes the application asks for itself (close(), reject(), the sheet's buttons) pass.
//
// A child of the sheet, so it lives as long as the sheet does.
class UnsavedChangesGuard : public QObject {
    Q_OBJECT

public:
    // `message` says what would be lost, under the question's title.
    UnsavedChangesGuard(QDialog* sheet, std::function<bool()> hasUnsavedChanges, QString message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask();

    QDialog* m_sheet;
    std::function<bool()> m_hasUnsavedChanges;
    QString m_message;
    QPointer<ConfirmationAlert> m_question;
};
