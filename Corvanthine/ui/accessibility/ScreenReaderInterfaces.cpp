/*
 * Registers, one after another, the accessibility factories for the application object, line
 * edits, multi-line text boxes, stepper buttons and symbol labels, and the line edits' first-focus
 * caret placement.
 */
#include "ui/accessibility/ScreenReaderInterfaces.h"

#include "ui/accessibility/AccessibleApplication.h"
#include "ui/accessibility/AccessibleSymbolLabel.h"
#include "ui/accessibility/LineEditAccessible.h"
#include "ui/accessibility/LineEditFirstFocus.h"
#include "ui/accessibility/StepperButtonAccessible.h"
#include "ui/accessibility/TextDocumentAccessible.h"

void installScreenReaderInterfaces() {
    AccessibleApplication::install();
    LineEditAccessible::install();
    LineEditFirstFocus::install();
    TextDocumentAccessible::install();
    StepperButtonAccessible::install();
    AccessibleSymbolLabel::install();
}
