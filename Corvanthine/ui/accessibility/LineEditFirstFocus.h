#pragma once

// Has the first focus of every line edit told to a screen reader as a focus. Qt's line edit reports
// its caret the first time it places it, and on a first Tab into a field that was never written to,
// that report goes out before the one of the focus: Orca then takes the field for the one it is
// already on and says nothing of it. Each line edit places its caret once as it is polished, before
// it can be shown or focused. Installed once for the whole application.
namespace LineEditFirstFocus {
void install();
}
