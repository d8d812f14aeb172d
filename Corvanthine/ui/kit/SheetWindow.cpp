#include "ui/kit/SheetWindow.h"

#include <QDialog>

void makeSheetWindow(QDialog* dialog) {
    // A custom set of hints, so the window manager is told which buttons there are rather than left to
    // offer its own.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (dialog->parentWidget()) {
        dialog->setWindowModality(Qt::WindowModal);
        // A sheet looks like the window it belongs to, also when that window changes its appearance.
        dialog->setAttribute(Qt::WA_WindowPropagation);
    }
}

void setFocusOrder(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets.at(i - 1), widgets.at(i));
}
