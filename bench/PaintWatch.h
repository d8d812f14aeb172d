#pragma once

#include <QEvent>
#include <QWidget>

// Notices when a widget is drawn: install it on the widget (a list's viewport, an editor's), clear
// `painted`, and run the event loop until it is set.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
