#pragma once

#include <QString>

class QWidget;

// Has the version list read by a screen reader as a list named `name`: `rows`, the widget the
// VersionRows are laid out in, lists the rows shown, in their order (the current prompt, then the
// versions, newest first); each is a list item named by what it shows ("Version 3, 1 hr. ago"),
// selected while it is the chosen entry and chosen by its Press action as by a click. Tab comes to the
// chosen row and the arrow keys take the choice and the keyboard along together, so Qt's own news of
// the focus tells of each row as it becomes the chosen one. Call it before the first row is made.
void makeAccessibleVersionList(QWidget* rows, const QString& name);
