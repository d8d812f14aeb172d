/*
 * Supplies the application's own symbols for alerts. One is the warning or information pixmap,
 * sized by the style's message-box icon metric and coloured from the alert's palette. The others
 * replace the icons of OK and Close buttons, tinted in each button's text colour.
 */
#include "ui/kit/AlertSymbols.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/TonedWidgets.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QStyle>
#include <QWidget>

QPixmap alertSymbolPixmap(AlertSymbol symbol, const QWidget* alert) {
    const int size = alert->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, alert);
    const QPalette& palette = alert->palette();
    switch (symbol) {
    case AlertSymbol::Warning:
        return SymbolImage::pixmap(QStringLiteral("exclamationmark.triangle.fill"), size, systemOrange(palette),
                                   alert->devicePixelRatioF());
    case AlertSymbol::Information:
        return SymbolImage::pixmap(QStringLiteral("info.circle.fill"), size, toneColor(palette, Tone::AccentForeground),
                                   alert->devicePixelRatioF());
    }
    // Reached only for a value outside the enum, and gives a null pixmap.
    return {};
}

void useOwnButtonSymbols(QDialogButtonBox* buttons) {
    for (QAbstractButton* button : buttons->buttons()) {
        QString symbol;
        switch (buttons->standardButton(button)) {
        case QDialogButtonBox::Ok:
            symbol = QStringLiteral("checkmark");
            break;
        case QDialogButtonBox::Close:
            symbol = QStringLiteral("xmark.circle");
            break;
        default:
            // Buttons other than OK and Close keep whatever the style gave them.
            continue;
        }
        // Only buttons the style already decorated get a symbol, so buttons shown without icons
        // stay plain.
        if (!button->icon().isNull())
            button->setIcon(SymbolImage::icon(symbol, button->palette().color(QPalette::ButtonText)));
    }
}
