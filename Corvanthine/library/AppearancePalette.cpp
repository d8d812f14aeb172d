/*
 * applyAppearance returns at once and changes nothing on the window.
 */
#include "AppearancePalette.h"

void applyAppearance(QWidget*, AppearanceMode) {}
