#pragma once

#include <QPushButton>

class QTimer;

// The small bordered button of a data-management card: a symbol and a word while idle; while its
// work runs, a turning spinner and the busy word ("Exporting..."), and it cannot be pressed.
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
    int m_spinnerStep = 0;
    QTimer* m_spinnerTimer;
};
