#include "ui/kit/TabStops.h"

#include <QList>
#include <QWidget>

void placeTabStopsAfter(QWidget* anchor, QWidget* holder) {
    // Gathered before any move, as each move changes the chain being walked.
    QList<QWidget*> stops;
    for (QWidget* next = holder->nextInFocusChain(); next != holder; next = next->nextInFocusChain()) {
        if (holder->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            stops.append(next);
    }
    QWidget* previous = anchor;
    for (QWidget* stop : std::as_const(stops)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}
