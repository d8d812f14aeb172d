#pragma once

#include <QPixmap>

class QDialogButtonBox;
class QWidget;

// What alerts show beside their text and on their standard buttons: the application's own symbols, in
// the colours of the alert's palette, in place of the style's stock pictures.
enum class AlertSymbol { Warning, Information };

// The symbol beside an alert's text, at the size the style gives a message box's icon.
QPixmap alertSymbolPixmap(AlertSymbol symbol, const QWidget* alert);

// Gives each standard button of `buttons` that the style decorates with a stock picture (OK, Close) the
// application's symbol for it instead; buttons the style leaves plain stay plain. Call again when the
// palette changes.
void useOwnButtonSymbols(QDialogButtonBox* buttons);
