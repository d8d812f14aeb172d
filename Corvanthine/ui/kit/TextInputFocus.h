#pragma once

class QWidget;

// Whether the widget takes typed text (a line or text edit, a spin box, an editable combo box):
// a single-key command must leave the key to it.
bool isTextInput(const QWidget* widget);
