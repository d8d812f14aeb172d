#pragma once

#include <QString>

class QWidget;

// Something to read that is no control is a Tab stop, so that the keyboard can reach it: a scroll area of
// text, which the keyboard then scrolls, or a group of texts that the eye reads as one (a row of tag chips).
// It is named `name` for a screen reader and ringed in the accent colour while the keyboard is on it. (A
// scroll area whose content has controls is no stop: Tab goes to them, and the area scrolls each into
// sight.)
void makeReadingStop(QWidget* stop, const QString& name);

// A group of texts the eye reads as one (a row of tag chips, a note with its symbol, a changed title's old and
// new rows), read by a screen reader as that one text (readAsOneText) and made a reading stop by it.
void makeTextReadingStop(QWidget* group, const QString& text);
