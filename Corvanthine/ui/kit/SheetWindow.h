#pragma once

#include <QList>

class QDialog;
class QWidget;

// Where a sheet lies over the window it belongs to: centred on it at its own size, or covering it (as large
// as the window, and never smaller than the sheet's minimum size), so nothing of the window shows beside it.
enum class SheetPlacement { Centred, Covering };

// Sheets and alerts belong to the window they are opened over: window-modal over it, in its appearance, and
// attached to it. An attached sheet has no title bar of the window manager's (which would add minimise and
// maximise buttons a sheet does not have: Openbox puts a minimise button on every framed dialog, whatever the
// window asks for), so it closes through its own buttons and Escape; it lies where `placement` says, moves
// and resizes with its window, and a thin line edges it. A dialog without a parent keeps the window manager's
// frame with a close button only. Call it in the dialog's constructor, before it is shown.
void makeSheetWindow(QDialog* dialog, SheetPlacement placement = SheetPlacement::Centred);

// Sets the order in which Tab moves the focus: each widget (with the focusable widgets inside it) comes
// right after the one before it. Widgets left out keep their places after the last one given.
void setFocusOrder(const QList<QWidget*>& widgets);
