#include "ui/accessibility/ReadingStop.h"

#include "ui/kit/SemanticStyle.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

namespace {

// Lies over the whole area, its scroll bars included, and lets every click through.
class ReadingFocusRing : public QWidget {
public:
    explicit ReadingFocusRing(QAbstractScrollArea* area)
        : QWidget(area)
        , m_area(area) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        area->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_area) {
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
        setGeometry(m_area->rect());
        setVisible(m_area->hasFocus());
        raise();
    }

    QAbstractScrollArea* m_area;
};

} // namespace

void makeReadingStop(QAbstractScrollArea* area, const QString& name) {
    area->setAccessibleName(name);
    // Tab alone: a click on its text gives the area no ring.
    area->setFocusPolicy(Qt::TabFocus);
    new ReadingFocusRing(area);
}
