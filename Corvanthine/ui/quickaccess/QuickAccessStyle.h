#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The text styles (steps of the application's type scale) and colours of the quick-access panel, made from the window's
// font and palette so they follow the appearance setting.
namespace QuickAccessStyle {

QFont title3Font(const QFont& base);
QFont headlineFont(const QFont& base);
QFont captionFont(const QFont& base);
QFont caption2Font(const QFont& base);
QFont monospacedCaptionFont(const QFont& base);

QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
QColor quaternary(const QPalette& palette);
QColor accent(const QPalette& palette);
// The accent as text and the symbols beside it.
QColor accentForeground(const QPalette& palette);
// The card's own background and the lighter band of its search bar and footer.
QColor regularMaterial(const QPalette& palette);
QColor ultraThinMaterial(const QPalette& palette);

} // namespace QuickAccessStyle
