#pragma once

class QWidget;

// A window of the application's own making that is not a QDialog (the onboarding window, frameless and
// drawn by hand) is read by a screen reader as the dialog it is: as it appears, a screen reader says its
// name and then the texts in it that belong to no control, as it does for every sheet and alert. Qt reads
// such a window as a bare filler, whose texts nobody hears.
void readAsDialog(QWidget* window);
