#pragma once

#include <QPointer>
#include <QPushButton>

class QTimer;

// The small bordered button of a data-management card: a symbol and a word while idle; while its
// work runs, a turning spinner and the busy word ("Exporting..."), and it cannot be pressed. Qt passes
// the keyboard focus of a disabled button on to the next control; when the work ends the button takes
// it back, unless the user has moved it meanwhile.
class BackupActionButton : public QPushButton {
public:
    BackupActionButton(const QString& symbol, const QString& text, const QString& busyText, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateIcon();

    QString m_symbol;
    QString m_text;
    QString m_busyText;
    bool m_busy = false;
    // While busy, whether the button had its window's keyboard focus, and where Qt passed it.
    bool m_hadFocus = false;
    QPointer<QWidget> m_focusPassedTo;
    int m_spinnerStep = 0;
    QTimer* m_spinnerTimer;
};
