#pragma once

#include <QString>

class QAbstractScrollArea;

// A scroll area of text to read, with no control of its own, stays a Tab stop so that the keyboard can
// scroll it: it is named `name` for a screen reader and ringed in the accent colour while the keyboard
// is on it. (A scroll area whose content has controls is no stop: Tab goes to them, and the area scrolls
// each into sight.)
void makeReadingStop(QAbstractScrollArea* area, const QString& name);
