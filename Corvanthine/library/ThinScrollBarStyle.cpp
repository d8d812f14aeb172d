/*
 * A proxy style that hands everything to its base style except scroll bars, which it measures,
 * hit-tests and draws itself. pixelMetric gives the thin extent and the shortest handle.
 * subControlRect lays the handle and the two page areas along the whole bar, with no arrow
 * buttons. drawComplexControl paints only the handle, taking the slider rectangle from
 * subControlRect so that drawing and hit-testing agree.
 */
#include "ThinScrollBarStyle.h"

#include "SemanticStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

constexpr int handleInset = 2; // between the handle and the bar's long edges

} // namespace

ThinScrollBarStyle::ThinScrollBarStyle(QStyle* base)
    : QProxyStyle(base) {}

int ThinScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        // The same extent is used for both orientations.
        return extent;
    case PM_ScrollBarSliderMin:
        return minimumHandle;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ThinScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
    // A click beside the handle moves it there, as the arrows that would otherwise page are gone.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect ThinScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                         SubControl subControl, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // The whole bar is the groove: no arrow buttons at either end.
    const QRect groove = bar->rect;
    const bool vertical = bar->orientation == Qt::Vertical;
    const int length = vertical ? groove.height() : groove.width();
    // Computed in 64 bits so that maximum − minimum cannot overflow for ranges near the int
    // limits.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int handleLength = length;
    if (range > 0)
        handleLength = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    // The lower bound drops to the bar's length when the bar is shorter than minimumHandle,
    // because std::clamp needs the low bound to be no higher than the high one.
    handleLength = std::clamp(handleLength, std::min(minimumHandle, length), length);
    // Maps the position onto the free travel (length minus handle length), reversed for upsideDown
    // bars.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handleLength,
                                              bar->upsideDown);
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
        // The page areas on either side of the handle are where a click lands when it misses the
        // handle.
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + handleLength, length - start - handleLength);
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
    case SC_ScrollBarFirst:
    case SC_ScrollBarLast:
    default:
        // Arrow buttons and the first/last controls get an empty rectangle, so nothing is
        // hit-tested or drawn there.
        return {};
    }
}

void ThinScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Taking the Active colour group keeps the handle's colour the same when the window is
    // inactive.
    const QColor text = bar->palette.color(QPalette::Active, QPalette::WindowText);
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    const qreal opacity = pressed ? 0.65 : hovered ? 0.55 : handleOpacity;

    // No groove: what lies behind the bar shows through, and only the handle is drawn.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A disabled bar, or one with nothing to scroll, draws nothing at all.
    if (bar->state & State_Enabled && bar->maximum > bar->minimum) {
        const bool vertical = bar->orientation == Qt::Vertical;
        const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        // Insets 2 pixels from each long edge and 1 from each end: a 10-pixel vertical bar leaves
        // a 6-pixel handle with radius 3, so its ends are fully rounded.
        const QRectF handle = QRectF(slider).adjusted(vertical ? handleInset : 1, vertical ? 1 : handleInset,
                                                      vertical ? -handleInset : -1, vertical ? -1 : -handleInset);
        const qreal radius = (vertical ? handle.width() : handle.height()) / 2.0;
        painter->setPen(Qt::NoPen);
        painter->setBrush(withOpacity(text, opacity));
        painter->drawRoundedRect(handle, radius, radius);
    }
    // Restores the painter so the render hint, pen and brush do not carry over to the caller.
    painter->restore();
}
