#include "ui/library/FlexibleColorGrid.h"

#include "logic/prompts/HexColor.h"
#include "ui/kit/SemanticStyle.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

constexpr int swatchDiameter = 20;
constexpr int gridPadding = 8;
constexpr qreal panelRadius = 10;
constexpr qreal ringWidth = 2;

} // namespace

// One colour of the grid: a circle in the middle of its column, ringed while it is the selection.
// Only the circle takes clicks.
class ColorSwatch : public QWidget {
public:
    ColorSwatch(const QString& colorHex, std::function<void(const QString&)> onPick, QWidget* parent)
        : QWidget(parent)
        , m_colorHex(colorHex)
        , m_color(colorFromHex(colorHex))
        , m_onPick(std::move(onPick)) {
        setObjectName(QStringLiteral("swatch_") + colorHex);
        setToolTip(colorHex);
        setAccessibleName(colorHex);
        setMinimumWidth(FlexibleColorGrid::minimumColumnWidth);
        setMaximumWidth(FlexibleColorGrid::maximumColumnWidth);
        setFixedHeight(swatchDiameter);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    const QString& colorHex() const { return m_colorHex; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) {
        m_selected = selected;
        setProperty("selected", selected);
        update();
    }
    QRectF circle() const {
        const QPointF centre = QRectF(rect()).center();
        return {centre.x() - swatchDiameter / 2.0, centre.y() - swatchDiameter / 2.0, swatchDiameter, swatchDiameter};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintColorDot(painter, circle(), m_color);
        if (m_selected) {
            // Stroked inside the circle's edge.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(withOpacity(toneColor(palette(), Tone::Primary), 0.6), ringWidth));
            const qreal inset = ringWidth / 2;
            painter.drawEllipse(circle().adjusted(inset, inset, -inset, -inset));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onCircle(event->position()))
            event->accept();
        else
            event->ignore();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onCircle(event->position()))
            m_onPick(m_colorHex);
    }

private:
    bool onCircle(const QPointF& point) const {
        const QRectF shape = circle();
        const QPointF offset = point - shape.center();
        return QPointF::dotProduct(offset, offset) <= (shape.width() / 2) * (shape.width() / 2);
    }

    QString m_colorHex;
    QColor m_color;
    std::function<void(const QString&)> m_onPick;
    bool m_selected = false;
};

FlexibleColorGrid::FlexibleColorGrid(const QStringList& colors, QWidget* parent)
    : QWidget(parent)
    , m_colors(colors) {
    setObjectName(QStringLiteral("colorGrid"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(gridPadding, gridPadding, gridPadding, gridPadding);
    layout->setHorizontalSpacing(spacing);
    layout->setVerticalSpacing(spacing);
    for (qsizetype index = 0; index < m_colors.size(); ++index) {
        auto* swatch = new ColorSwatch(
            m_colors.at(index),
            [this](const QString& colorHex) {
                setSelection(colorHex);
                Q_EMIT selectionChanged(colorHex);
            },
            this);
        layout->addWidget(swatch, int(index / columnCount), int(index % columnCount));
        m_swatches.append(swatch);
    }
    for (int column = 0; column < columnCount; ++column)
        layout->setColumnStretch(column, 1);
    // The panel ends where the widest columns end.
    setMaximumWidth(columnCount * maximumColumnWidth + (columnCount - 1) * spacing + 2 * gridPadding);
}

void FlexibleColorGrid::setSelection(const QString& colorHex) {
    m_selection = colorHex;
    for (ColorSwatch* swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->colorHex() == colorHex);
}

QWidget* FlexibleColorGrid::swatch(const QString& colorHex) const {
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
