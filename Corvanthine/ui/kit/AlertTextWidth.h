#pragma once

class QMessageBox;

// Makes an alert as wide as its title and message need: a long message takes two lines rather than
// five narrow ones (up to a width), and the title never wraps. Call it once the texts are set and
// before the alert is shown, as the message box measures itself then.
void fitAlertTextWidth(QMessageBox* alert);
