#include "ui/library/FlexibleColorGrid.h"

#include "logic/prompts/HexColor.h"
#include "ui/kit/SemanticStyle.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

namespace {

constexpr int swatchDiameter = 20;
constexpr int gridPadding = 8;
constexpr qreal panelRadius = 10;
constexpr qreal ringWidth = 2;
// Room around a swatch's circle for the keyboard's ring; the grid's spacing and padding give it back.
constexpr int focusRoom = 3;

} // namespace

// One colour of the grid: a circle in the middle of its column, ringed while it is the selection. Only
// the circle takes clicks. To the keyboard and a screen reader the swatches are a group of radio
// buttons: Tab comes to the selected one and the arrow keys pick its neighbours.
class ColorSwatch : public QAbstractButton {
public:
    ColorSwatch(const QString& colorHex, QWidget* parent)
        : QAbstractButton(parent)
        , m_colorHex(colorHex)
        , m_color(colorFromHex(colorHex)) {
        setObjectName(QStringLiteral("swatch_") + colorHex);
        setToolTip(colorHex);
        setAccessibleName(colorHex);
        setCheckable(true);
        setAutoExclusive(true);
        setFocusPolicy(Qt::NoFocus);
        setMinimumWidth(FlexibleColorGrid::minimumColumnWidth);
        setMaximumWidth(FlexibleColorGrid::maximumColumnWidth);
        setFixedHeight(swatchDiameter + 2 * focusRoom);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    const QString& colorHex() const { return m_colorHex; }
    QRectF circle() const {
        const QPointF centre = QRectF(rect()).center();
        return {centre.x() - swatchDiameter / 2.0, centre.y() - swatchDiameter / 2.0, swatchDiameter, swatchDiameter};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintColorDot(painter, circle(), m_color);
        painter.setBrush(Qt::NoBrush);
        if (isChecked()) {
            // Stroked inside the circle's edge.
            painter.setPen(QPen(withOpacity(toneColor(palette(), Tone::Primary), 0.6), ringWidth));
            const qreal inset = ringWidth / 2;
            painter.drawEllipse(circle().adjusted(inset, inset, -inset, -inset));
        }
        if (hasFocus()) {
            painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
            const qreal outset = focusRoom - 1;
            painter.drawEllipse(circle().adjusted(-outset, -outset, outset, outset));
        }
    }

    bool hitButton(const QPoint& point) const override {
        const QRectF shape = circle();
        const QPointF offset = QPointF(point) - shape.center();
        return QPointF::dotProduct(offset, offset) <= (shape.width() / 2) * (shape.width() / 2);
    }

private:
    QString m_colorHex;
    QColor m_color;
};

FlexibleColorGrid::FlexibleColorGrid(const QStringList& colors, QWidget* parent)
    : QWidget(parent)
    , m_colors(colors) {
    setObjectName(QStringLiteral("colorGrid"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(gridPadding, gridPadding - focusRoom, gridPadding, gridPadding - focusRoom);
    layout->setHorizontalSpacing(spacing);
    layout->setVerticalSpacing(spacing - 2 * focusRoom);
    for (qsizetype index = 0; index < m_colors.size(); ++index) {
        auto* swatch = new ColorSwatch(m_colors.at(index), this);
        // Not clicked: an assistive tool's action, like the arrow keys, checks a swatch without a click.
        connect(swatch, &QAbstractButton::toggled, this, [this, swatch](bool checked) {
            if (checked && !m_settingSelection) {
                setSelection(swatch->colorHex());
                Q_EMIT selectionChanged(swatch->colorHex());
            }
        });
        layout->addWidget(swatch, int(index / columnCount), int(index % columnCount));
        m_swatches.append(swatch);
    }
    for (int column = 0; column < columnCount; ++column)
        layout->setColumnStretch(column, 1);
    // The panel ends where the widest columns end.
    setMaximumWidth(columnCount * maximumColumnWidth + (columnCount - 1) * spacing + 2 * gridPadding);
}

void FlexibleColorGrid::setSelection(const QString& colorHex) {
    const QScopedValueRollback quietly(m_settingSelection, true);
    m_selection = colorHex;
    ColorSwatch* selected = nullptr;
    for (ColorSwatch* swatch : std::as_const(m_swatches)) {
        if (swatch->colorHex() == colorHex)
            selected = swatch;
        else if (swatch->isChecked()) {
            // The checked one of a group does not uncheck itself alone: a colour off the palette rings none.
            swatch->setAutoExclusive(false);
            swatch->setChecked(false);
            swatch->setAutoExclusive(true);
        }
    }
    if (selected)
        selected->setChecked(true);
    // Tab comes to the selected swatch, or to the first while none is.
    for (ColorSwatch* swatch : std::as_const(m_swatches)) {
        const bool stop = swatch == (selected ? selected : m_swatches.value(0));
        swatch->setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
    }
}

QAbstractButton* FlexibleColorGrid::swatch(const QString& colorHex) const {
    for (ColorSwatch* swatch : m_swatches) {
        if (swatch->colorHex() == colorHex)
            return swatch;
    }
    return nullptr;
}

void FlexibleColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), panelRadius, panelRadius);
    painter.fillPath(panel, thinMaterialColor(palette()));
}
