#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The one short message the application shows at the bottom of its windows. Every window that
// carries a ToastOverlay shows the same toast, so the composition root makes one manager and hands
// it to each of them. Lives on the GUI thread.
class ToastManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool isShowing READ isShowing NOTIFY isShowingChanged)

public:
    explicit ToastManager(QObject* parent = nullptr);

    // The text of the current toast, or of the last one once it is hidden.
    QString message() const { return m_message; }
    bool isShowing() const { return m_isShowing; }

    // Shows `message` at once and hides it `durationSeconds` after this call, unless another show
    // comes first: the latest toast replaces the text of an earlier one and gets its own full time.
    void show(const QString& message, double durationSeconds);

Q_SIGNALS:
    // Emitted only on a real change.
    void messageChanged(const QString& message);
    void isShowingChanged(bool isShowing);

private:
    void setShowing(bool showing);

    QString m_message;
    bool m_isShowing = false;
    // One timer restarted by every show: the wait of a superseded toast simply never ends, so it
    // can never hide the toast that replaced it.
    QTimer m_hideTimer;
};
