#include "ui/kit/SheetWindow.h"

#include "ui/kit/SemanticStyle.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// The sheet's edge, which no window manager frames: a thin line drawn over the sheet's rim, above its
// children and blind to the pointer.
class SheetEdge : public QWidget {
public:
    explicit SheetEdge(QWidget* sheet)
        : QWidget(sheet) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(withOpacity(palette().color(QPalette::WindowText), 0.25), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Keeps a sheet on the window it belongs to: placed when it shows, and again whenever the window moves or
// changes its size; and keeps the sheet's edge around it, above whatever the sheet holds.
class SheetAttachment : public QObject {
public:
    SheetAttachment(QDialog* sheet, QWidget* window, SheetPlacement placement)
        : QObject(sheet)
        , m_sheet(sheet)
        , m_window(window)
        , m_placement(placement)
        , m_edge(new SheetEdge(sheet)) {
        sheet->installEventFilter(this);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == m_sheet) {
            if (type == QEvent::Show) {
                place();
                m_edge->raise();
            } else if (type == QEvent::Resize) {
                m_edge->setGeometry(m_sheet->rect());
                // A sheet that takes its size from what it holds gets it as it shows, and stays centred.
                if (m_sheet->isVisible())
                    place();
            } else if (type == QEvent::ChildAdded) {
                // A part made after the edge (a tab built anew) would hide it.
                QTimer::singleShot(0, m_edge, [edge = m_edge] { edge->raise(); });
            }
        } else if (watched == m_window && (type == QEvent::Move || type == QEvent::Resize) && m_sheet->isVisible()) {
            place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        const QRect window = m_window->geometry();
        if (m_placement == SheetPlacement::Covering) {
            QRect frame(QPoint(), window.size().expandedTo(m_sheet->minimumSize()));
            frame.moveCenter(window.center());
            m_sheet->setGeometry(frame);
            return;
        }
        QRect frame(QPoint(), m_sheet->size());
        frame.moveCenter(window.center());
        // Kept on the screen, as a window near its edge may leave no room around its middle.
        if (const QScreen* screen = m_window->screen()) {
            const QRect available = screen->availableGeometry();
            frame.moveLeft(std::clamp(frame.left(), available.left(),
                                      std::max(available.left(), available.right() + 1 - frame.width())));
            frame.moveTop(std::clamp(frame.top(), available.top(),
                                     std::max(available.top(), available.bottom() + 1 - frame.height())));
        }
        m_sheet->move(frame.topLeft());
    }

    QDialog* m_sheet;
    QWidget* m_window;
    SheetPlacement m_placement;
    SheetEdge* m_edge;
};

} // namespace

void makeSheetWindow(QDialog* dialog, SheetPlacement placement) {
    QWidget* parent = dialog->parentWidget();
    if (!parent) {
        // A custom set of hints, so the window manager is told which buttons there are rather than left to
        // offer its own.
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        return;
    }
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    // A sheet looks like the window it belongs to, also when that window changes its appearance.
    dialog->setAttribute(Qt::WA_WindowPropagation);
    new SheetAttachment(dialog, parent->window(), placement);
}

void setFocusOrder(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets.at(i - 1), widgets.at(i));
}
