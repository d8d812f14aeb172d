#pragma once

#include <QString>

class QWidget;

// A widget that shows one item in several texts (a shortcut: what it does, and its keys on a plate) is
// read by a screen reader as that one item: a text named `text`, with nothing inside it. Its labels would
// otherwise be read apart, and in the order of their positions, which can put a row's keys before what
// they do.
void readAsOneText(QWidget* group, const QString& text);
