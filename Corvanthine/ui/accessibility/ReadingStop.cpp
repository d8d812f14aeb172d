#include "ui/accessibility/ReadingStop.h"

#include "ui/accessibility/ReadAsOneText.h"
#include "ui/kit/SemanticStyle.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Lies over the whole stop (a scroll area's scroll bars included) and lets every click through.
class ReadingFocusRing : public QWidget {
public:
    explicit ReadingFocusRing(QWidget* stop)
        : QWidget(stop)
        , m_stop(stop) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        stop->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_stop) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::ChildAdded: // a scroll bar made later would lie over the ring
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                follow();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }

private:
    void follow() {
        setGeometry(m_stop->rect());
        setVisible(m_stop->hasFocus());
        raise();
    }

    QWidget* m_stop;
};

} // namespace

void makeReadingStop(QWidget* stop, const QString& name) {
    stop->setAccessibleName(name);
    // Tab alone: a click on its text gives the stop no ring.
    stop->setFocusPolicy(Qt::TabFocus);
    new ReadingFocusRing(stop);
}

void makeTextReadingStop(QWidget* group, const QString& text) {
    readAsOneText(group, text);
    makeReadingStop(group, text);
}
