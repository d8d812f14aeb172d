#pragma once

class QMenu;
class QWidget;

// Qt delivers no enter or leave events while a popup such as a context menu is open, so a widget the pointer
// left meanwhile would go on showing its hover (a card's fill and its pencil). Once `menu` has closed, every
// widget of `area` that still counts the pointer as over it, but has it no longer, is told that it left.
void releaseHoverWhenClosed(QMenu* menu, QWidget* area);
