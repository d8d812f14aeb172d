#pragma once

#include <QPushButton>

class QTimer;

// The small bordered button of a data-management card: a symbol and a word while idle; while its
// work runs, a turning spinner and the busy word ("Exporting..."), drawn as a button that cannot be
// pressed, and neither a click nor a key presses it. It stays enabled meanwhile, so the keyboard stays on
// it: Qt would pass a disabled button's keyboard on to the next control, and a Space meant for this one
// would press that.
class BackupActionButton : public QPushButton {
public:
    BackupActionButton(const QString& symbol, const QString& text, const QString& busyText, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // As wide as the wider of its two words, so the card around it keeps its layout as the work starts and ends.
    QSize sizeHint() const override;

protected:
    bool hitButton(const QPoint& position) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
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
