/*
 * Runs the four accessibility hooks' static install() calls, one after another, through a single
 * entry point.
 */
#include "ui/kit/ScreenReaderInterfaces.h"

#include "ui/kit/AccessibleApplication.h"
#include "ui/kit/LineEditAccessible.h"
#include "ui/kit/LineEditFirstFocus.h"
#include "ui/kit/TextDocumentAccessible.h"

void installScreenReaderInterfaces() {
    AccessibleApplication::install();
    LineEditAccessible::install();
    LineEditFirstFocus::install();
    TextDocumentAccessible::install();
}
