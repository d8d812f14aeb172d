#pragma once

class QWidget;

// Puts every Tab stop inside `holder` right after `anchor` in its window's Tab order, keeping their own
// order. A widget joins the order at the end when it is made, so a pane filled after the rest of its
// window would otherwise be reached last.
void placeTabStopsAfter(QWidget* anchor, QWidget* holder);
