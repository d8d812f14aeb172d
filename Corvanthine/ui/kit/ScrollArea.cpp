#include "ui/kit/ScrollArea.h"

bool ScrollArea::focusNextPrevChild(bool next) {
    // Qt disables a control before it passes its keyboard on.
    const QWidget* leaving = window()->focusWidget();
    if (leaving && !leaving->isEnabled())
        return QWidget::focusNextPrevChild(next);
    return QScrollArea::focusNextPrevChild(next);
}
