#pragma once

#include "AppearanceMode.h"

class QWidget;

// Stand-in until the real palettes are merged: sets nothing.
void applyAppearance(QWidget* window, AppearanceMode mode);
