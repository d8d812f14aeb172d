/*
 * Wraps a Fusion base style and changes three things: scroll bars, push buttons and framed line
 * edits. subControlRect lays the scroll bar handle along the whole bar with no arrow parts, and
 * drawComplexControl paints only that handle, while styleHint makes clicks jump to the handle's
 * position. Push-button size comes from sizeFromContents using buttonPadding plus the outline, and
 * subElementRect insets the contents by that outline. drawPrimitive replaces the command panel and
 * drops the separate default and focus frames, since drawButtonPanel draws both. Anything not
 * matched falls through to the base style.
 */
#include "ui/kit/ApplicationStyle.h"

#include "ui/kit/SemanticStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>

namespace {

constexpr int handleInset = 2; // between the scroll bar handle and the bar's long edges
// Pen width of a button's outline; sizeFromContents and subElementRect reserve this much on every
// side.
constexpr int buttonOutline = 1;

bool isPushButton(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) != nullptr;
}

// The keyboard focus ring of a rounded control: on its outline and just inside it, so it takes no room of
// its own.
void drawFocusRing(QPainter* painter, const QRect& controlRect, qreal cornerRadius, const QColor& colour) {
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    // A 2-pixel pen one pixel in covers the outline's pixel and the one inside it; the radius is
    // cut by half a pixel to follow the inset path.
    painter->drawRoundedRect(QRectF(controlRect).adjusted(1, 1, -1, -1), cornerRadius - 0.5, cornerRadius - 0.5);
}

} // namespace

ApplicationStyle::ApplicationStyle(QStyle* base)
    : QProxyStyle(base) {}

QMargins ApplicationStyle::buttonPadding(const QFontMetrics& metrics) {
    // About 12 pixels across and 6 down at the desktop's usual font, growing with the font.
    const int across = qRound(metrics.height() * 6 / 7.0);
    const int down = qRound(across / 2.0);
    return {across, down, across, down};
}

int ApplicationStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return extent;
    case PM_ScrollBarSliderMin:
        return minimumHandle;
    // A default or pressed button keeps its size and place; its outline says which it is.
    case PM_ButtonDefaultIndicator:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    // A click beside the handle moves it there, as the arrows that would otherwise page are gone.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize ApplicationStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                         const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // Only push buttons that come with a button option are resized; everything else keeps the base
    // size.
    if (type != CT_PushButton || !button)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    // One height for every button of a font, whatever its symbol: symbols are no taller than the text.
    const QFontMetrics& metrics = button->fontMetrics;
    const QMargins padding =
        buttonPadding(metrics) + QMargins(buttonOutline, buttonOutline, buttonOutline, buttonOutline);
    // At least one text line high, so an icon-only button matches a text button of the same font:
    // a font height of 14 with 6+1 per side gives 14+14 = 28.
    const int height = qMax(contentsSize.height(), metrics.height()) + padding.top() + padding.bottom();
    int width = contentsSize.width() + padding.left() + padding.right();
    if (!button->text.isEmpty())
        width = qMax(width, qRound(metrics.height() * 4.5));
    return {width, height};
}

QRect ApplicationStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    if (element == SE_PushButtonContents || element == SE_PushButtonFocusRect) {
        const int inset = buttonOutline;
        // Contents and focus rectangle sit inside the outline, matching the room sizeFromContents
        // added.
        return option->rect.adjusted(inset, inset, -inset, -inset);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void ApplicationStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    switch (element) {
    case PE_PanelButtonCommand:
        drawButtonPanel(option, painter);
        return;
    case PE_PanelLineEdit:
        // A field without a frame (inside a spin box, or drawn on a box of its own) is left to Fusion.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0) {
            drawTextFieldPanel(option, painter);
            return;
        }
        break;
    // The panel shows both the default button and the keyboard focus.
    case PE_FrameDefaultButton:
        return;
    case PE_FrameFocusRect:
        // Only push buttons skip the focus frame; other widgets still get the base style's.
        if (isPushButton(widget))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ApplicationStyle::drawButtonPanel(const QStyleOption* option, QPainter* painter) const {
    const QPalette& palette = option->palette;
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const bool enabled = option->state & State_Enabled;
    // State_On counts as pressed, so a checked button shows the pressed fill.
    const bool pressed = option->state & (State_Sunken | State_On);
    const bool hovered = enabled && (option->state & State_MouseOver);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
    const bool keyboardFocus = (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    const bool dark = isDarkPalette(palette);

    // Fills are the text colour blended over the button colour, so hover and press read on light
    // and dark palettes alike.
    QColor fill = palette.color(QPalette::Active, QPalette::Button);
    if (pressed)
        fill = composited(withOpacity(text, 0.12), fill);
    else if (hovered)
        fill = composited(withOpacity(text, 0.05), fill);
    QColor outline = withOpacity(text, dark ? 0.2 : 0.22);
    // The accent outline marks the default button only while it is enabled.
    if (isDefault && enabled)
        outline = toneColor(palette, Tone::Accent);

    // save and restore keep the antialiasing and opacity from leaking into later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        painter->setOpacity(0.6);
    // Inset half a pixel so the 1-pixel outline lands on whole pixels instead of blurring across
    // two.
    const QRectF body = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, cardCornerRadius, cardCornerRadius);
    painter->fillPath(shape, fill);
    painter->setPen(QPen(outline, buttonOutline));
    painter->drawPath(shape);
    if (keyboardFocus)
        drawFocusRing(painter, option->rect, cardCornerRadius, toneColor(palette, Tone::Accent));
    painter->restore();
}

void ApplicationStyle::drawTextFieldPanel(const QStyleOption* option, QPainter* painter) const {
    const QPalette& palette = option->palette;
    const bool enabled = option->state & State_Enabled;
    const bool focused = enabled && (option->state & State_HasFocus);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), textFieldRadius, textFieldRadius);
    painter->fillPath(shape, palette.brush(QPalette::Base));
    // The base is filled before the opacity drop, so only the edge and ring of a disabled field
    // fade.
    if (!enabled)
        painter->setOpacity(0.6);
    painter->setPen(QPen(toneColor(palette, Tone::Quaternary), 1));
    painter->drawPath(shape);
    // Any focus rings a field, whereas buttons ring only after keyboard navigation.
    if (focused)
        drawFocusRing(painter, option->rect, textFieldRadius, toneColor(palette, Tone::AccentForeground));
    painter->restore();
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                       const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // The whole bar is the groove: no arrow buttons at either end.
    const QRect groove = bar->rect;
    const bool vertical = bar->orientation == Qt::Vertical;
    const int length = vertical ? groove.height() : groove.width();
    // qint64 keeps maximum − minimum from overflowing when the bounds span most of the int range.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handleLength = length;
    if (range > 0)
        handleLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    // At least minimumHandle (28) but never longer than the bar, so a bar shorter than 28 gets a
    // handle as long as itself.
    handleLength = std::clamp(handleLength, std::min(minimumHandle, length), length);
    // The position maps onto the free space length − handleLength, so the handle sits flush at
    // both ends.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handleLength,
                                              bar->upsideDown);
    // A rectangle along the bar's long axis that spans its full thickness.
    const auto along = [&](int from, int size) {
        return vertical ? QRect(groove.left(), groove.top() + from, groove.width(), size)
                        : QRect(groove.left() + from, groove.top(), size, groove.height());
    };

    switch (subControl) {
    case SC_ScrollBarGroove:
        return groove;
    case SC_ScrollBarSlider:
        return along(start, handleLength);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        // Sub page, handle and add page split the groove into three parts with no gaps.
        return along(start + handleLength, length - start - handleLength);
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
    case SC_ScrollBarFirst:
    case SC_ScrollBarLast:
    default:
        // Arrow and first/last parts get empty rectangles, so nothing is hit or drawn there.
        return {};
    }
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                          const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QColor text = bar->palette.color(QPalette::Active, QPalette::WindowText);
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    // The handle darkens with interaction: 0.4 at rest, 0.55 hovered, 0.65 pressed.
    const qreal opacity = pressed ? 0.65 : hovered ? 0.55 : handleOpacity;

    // No groove: what lies behind the bar shows through, and only the handle is drawn.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Nothing is drawn when the bar is disabled or has nothing to scroll.
    if (bar->state & State_Enabled && bar->maximum > bar->minimum) {
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        // Inset by 2 across the bar and 1 along it, so a vertical bar 10 pixels wide gets a handle
        // 6 wide.
        const QRectF handle = QRectF(slider).adjusted(vertical ? handleInset : 1, vertical ? 1 : handleInset,
                                                      vertical ? -handleInset : -1, vertical ? -1 : -handleInset);
        // A radius of half the thickness gives fully round ends.
        const qreal radius = (vertical ? handle.width() : handle.height()) / 2.0;
        painter->setPen(Qt::NoPen);
        painter->setBrush(withOpacity(text, opacity));
        painter->drawRoundedRect(handle, radius, radius);
    }
    painter->restore();
}
