/*
 * Remembers the wrapped label's height at its four latest widths; any change of text, font, style
 * or contents rect empties that memory.
 */
#include "ui/kit/WrappedLabel.h"

#include <QEvent>
#include <algorithm>

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
    if (text() != m_text) {
        m_heights.fill({});
        m_text = text();
    }
    auto known = std::find_if(m_heights.begin(), m_heights.end(), [&](const Height& at) { return at.width == width; });
    if (known == m_heights.end()) {
        // A width not yet known replaces the last slot, which the rotation below always leaves
        // holding the least recently asked width.
        known = m_heights.end() - 1;
        *known = {width, QLabel::heightForWidth(width)};
    }
    std::rotate(m_heights.begin(), known, known + 1);
    return m_heights.front().height;
}

void WrappedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange)
        m_heights.fill({});
    QLabel::changeEvent(event);
}
