#pragma once

#include <QList>

class QDialog;
class QWidget;

// Sheets and alerts belong to the window they are opened over: window-modal over it, in its appearance,
// and offered only a close button by the window manager (a sheet is never minimised or maximised on its
// own). Call it in the dialog's constructor, before it is shown.
void makeSheetWindow(QDialog* dialog);

// Sets the order in which Tab moves the focus: each widget (with the focusable widgets inside it) comes
// right after the one before it. Widgets left out keep their places after the last one given.
void setFocusOrder(const QList<QWidget*>& widgets);
