/*
 * Draws and drives one row of the version list as a custom-painted button. setSelected and
 * setDateText update the state the painter reads and send the matching accessibility events, and
 * selecting a row also makes it the only Tab stop. Up and Down are not handled here but passed on
 * as stepRequested, leaving the owner to choose the neighbouring row. sizeHint and paintEvent
 * share the same spacing constants and fonts, so the height they compute agrees.
 */
#include "ui/history/VersionRow.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padding = 10;
constexpr int lineSpacing = 4;
constexpr int dotSpacing = 6;
constexpr int dotSize = 6;
constexpr int checkSize = 18;
constexpr int markSpacing = 8;
constexpr qreal cornerRadius = 8;

} // namespace

// Starts out of the Tab order; setSelected(true) puts it in.
VersionRow::VersionRow(const QString& title, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent)
    , m_isCurrent(isCurrent) {
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString VersionRow::summary() const {
    // With no date the title stands alone; "Version 3" and "1 hr. ago" give "Version 3, 1 hr.
    // ago".
    return m_dateText.isEmpty() ? text() : text() + QStringLiteral(", ") + m_dateText;
}

void VersionRow::setSelected(bool selected) {
    // An unchanged value returns early, so no repaint or selection event is sent for it.
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    setFocusPolicy(selected ? Qt::TabFocus : Qt::NoFocus);
    update();
    QAccessibleEvent event(this, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    QAccessible::updateAccessibility(&event);
}

void VersionRow::setDateText(const QString& dateText) {
    // Same early return as setSelected, sparing a repaint and a name-change event.
    if (m_dateText == dateText)
        return;
    m_dateText = dateText;
    update();
    // The date is part of the row's name.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QFont VersionRow::titleFont() const {
    // The current prompt's title is set demi-bold.
    return textStyleFont(font(), TextStyle::Body, m_isCurrent ? QFont::DemiBold : QFont::Normal);
}

QFont VersionRow::dateFont() const {
    return textStyleFont(font(), TextStyle::Caption);
}

// Width covers padding, the title and the check mark but not the date or dot. Height: with a 17 px
// title line and a 14 px date line the text is 17+4+14 = 35, so 20+max(35,18) = 55.
QSize VersionRow::sizeHint() const {
    const QFontMetrics title(titleFont());
    const QFontMetrics date(dateFont());
    const int textHeight = title.height() + lineSpacing + date.height();
    return {2 * padding + title.horizontalAdvance(text()) + markSpacing + checkSize,
            2 * padding + qMax(textHeight, checkSize)};
}

void VersionRow::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is ignored, so keypad arrows count; Up or Down with any other modifier goes
    // to the base button.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void VersionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    if (m_isSelected) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        painter.fillPath(shape, withOpacity(toneColor(colors, Tone::Accent), 0.1));
    }
    // A pressed row dims everything painted after this until the focus ring resets the opacity.
    if (isDown())
        painter.setOpacity(0.7);

    const QRect content = rect().adjusted(padding, padding, -padding, -padding);
    // When selected, the text stops short of the check mark and its spacing.
    const int textRight = content.right() - (m_isSelected ? checkSize + markSpacing : 0);
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics dateMetrics(dateFont());
    const int textHeight = titleMetrics.height() + lineSpacing + dateMetrics.height();
    const int top = content.top() + (content.height() - textHeight) / 2;

    // Room for the green dot after a current prompt's title. QRect's right is inclusive, hence the
    // +1: content from 10 to 189 with the check gives textRight 163, width 154, or 142 after the
    // dot.
    const int dotRoom = m_isCurrent ? dotSpacing + dotSize : 0;
    const QString title =
        titleMetrics.elidedText(text(), Qt::ElideRight, qMax(0, textRight - content.left() - dotRoom + 1));
    painter.setFont(titleFont());
    painter.setPen(toneColor(colors, Tone::Primary));
    // The rect is as wide as the elided title, so the dot sits right after the text.
    const QRect titleRect(content.left(), top, titleMetrics.horizontalAdvance(title), titleMetrics.height());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
    if (m_isCurrent) {
        // Centres the dot on the middle of the lowercase letters, half an x-height above the
        // baseline.
        const qreal middle = top + titleMetrics.ascent() - titleMetrics.xHeight() / 2.0;
        SymbolImage::paint(painter,
                           QRectF(titleRect.right() + 1 + dotSpacing, middle - dotSize / 2.0, dotSize, dotSize),
                           QStringLiteral("circle.fill"), toneColor(colors, Tone::Green));
    }

    painter.setFont(dateFont());
    painter.setPen(toneColor(colors, Tone::Secondary));
    const QRect dateRect(content.left(), top + titleMetrics.height() + lineSpacing, textRight - content.left() + 1,
                         dateMetrics.height());
    painter.drawText(dateRect, Qt::AlignLeft | Qt::AlignVCenter,
                     dateMetrics.elidedText(m_dateText, Qt::ElideRight, dateRect.width()));

    if (m_isSelected) {
        // The check sits against the right padding edge, centred on the content's middle.
        const QRectF check(content.right() + 1 - checkSize, content.center().y() + 1 - checkSize / 2.0, checkSize,
                           checkSize);
        SymbolImage::paint(painter, check, QStringLiteral("checkmark.circle.fill"),
                           toneColor(colors, Tone::AccentForeground));
    }

    // The focus ring is drawn at full opacity, even over a pressed row.
    if (hasFocus()) {
        painter.setOpacity(1.0);
        painter.setPen(QPen(toneColor(colors, Tone::Accent), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }
}
