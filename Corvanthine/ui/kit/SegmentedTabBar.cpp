/*
 * Turns a standard tab bar into a segmented control by replacing only its sizing and painting,
 * with the track, face radius and colours taken from SegmentedPicker's statics. Tab selection,
 * keys and accessibility stay the base class's. The focus events record whether focus came from
 * the keyboard, and painting draws the ring only then.
 */
#include "ui/kit/SegmentedTabBar.h"

#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/SemanticStyle.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

SegmentedTabBar::SegmentedTabBar(QWidget* parent)
    : QTabBar(parent) {
    // Tabs stretch to fill the bar, and no base line is drawn under them.
    setExpanding(true);
    setDrawBase(false);
}

QSize SegmentedTabBar::tabSizeHint(int index) const {
    const QFontMetrics metrics(font());
    // Matches a picker's height: with a 16-pixel line, 16 + 8 plus 2 × 2 of inset gives 28; 50
    // pixels of text give 82 wide.
    return {metrics.horizontalAdvance(tabText(index)) + 32, metrics.height() + 8 + 2 * SegmentedPicker::inset};
}

QSize SegmentedTabBar::minimumTabSizeHint(int index) const {
    // The minimum equals the preferred size, so a tab is given no less than its text and padding.
    return tabSizeHint(index);
}

void SegmentedTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    constexpr int inset = SegmentedPicker::inset;
    constexpr qreal faceRadius = SegmentedPicker::trackRadius - inset;

    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), SegmentedPicker::trackRadius, SegmentedPicker::trackRadius);
    painter.fillPath(track, SegmentedPicker::trackColor(colors));

    const QColor text = toneColor(colors, Tone::Primary);
    // With three tabs, the first tab at 0 to 100 has its face at 2 to 99.
    for (int index = 0; index < count(); ++index) {
        // Neighbouring faces keep the same gap between them as from the track's edge.
        QRectF face = QRectF(tabRect(index))
                          .adjusted(index == 0 ? inset : inset / 2.0, inset,
                                    index == count() - 1 ? -inset : -inset / 2.0, -inset);
        if (index == currentIndex()) {
            QPainterPath chosen;
            chosen.addRoundedRect(face, faceRadius, faceRadius);
            painter.fillPath(chosen, SegmentedPicker::chosenFaceColor(colors));
            if (m_showsFocus && hasFocus()) {
                painter.setPen(QPen(toneColor(colors, Tone::Accent), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), faceRadius, faceRadius);
            }
        }
        painter.setPen(text);
        painter.drawText(face, Qt::AlignCenter, tabText(index));
    }
}

void SegmentedTabBar::focusInEvent(QFocusEvent* event) {
    // A click, window activation or other reason leaves the ring hidden; only Tab, Backtab or a
    // shortcut show it.
    m_showsFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                   event->reason() == Qt::ShortcutFocusReason;
    QTabBar::focusInEvent(event);
}

void SegmentedTabBar::focusOutEvent(QFocusEvent* event) {
    // Cleared so the next focus-in decides afresh.
    m_showsFocus = false;
    QTabBar::focusOutEvent(event);
}
