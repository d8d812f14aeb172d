#pragma once

// Has the application read by a screen reader through its own interfaces where Qt's own say less or
// stop answering: the application itself (its popups among its windows), every one-line text field and
// every text box of several lines, those of Qt's own dialogs included, and the widget kit's stepper
// buttons and symbol labels; and has each line edit place its caret before its first focus. Call it once
// the application object exists and before anything asks for an accessibility interface (Qt keeps the
// first one it makes of an object); a second call changes nothing. Widgets of the features' own classes
// (the prompt body, list rows, the comparison) have theirs installed as they are made.
void installScreenReaderInterfaces();
