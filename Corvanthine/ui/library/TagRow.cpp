#include "ui/library/TagRow.h"

#include "logic/prompts/HexColor.h"
#include "logic/prompts/Tag.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolWidgets.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace {

constexpr int dotDiameter = 10;
// The dot's widget leaves room for the dot grown on hover; the row's margin and spacing give the
// room back, so the dot's resting place is where a 10-point frame would put it.
constexpr int dotFrame = 12;
constexpr int dotOverhang = (dotFrame - dotDiameter) / 2;
constexpr int rowSpacing = 10;
constexpr QMargins rowPadding{8, 6, 8, 6};
constexpr qreal cornerRadius = 8;

// The tag's colour as a circle, drawn at the row's current hover scale.
class TagDot : public QWidget {
public:
    TagDot(QColor color, const qreal& scale, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_scale(scale) {
        setFixedSize(dotFrame, dotFrame);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal radius = dotDiameter * m_scale / 2.0;
        const QPointF centre = QRectF(rect()).center();
        paintColorDot(painter, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), m_color);
    }

private:
    QColor m_color;
    const qreal& m_scale;
};

} // namespace

TagRow::TagRow(const TagPtr& tag, std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent)
    , m_tag(tag)
    , m_onEdit(std::move(onEdit)) {
    setObjectName(QStringLiteral("tagRow"));
    setAttribute(Qt::WA_Hover);

    m_dot = new TagDot(colorFromHex(tag->colorHex()), m_dotScale, this);
    m_dot->setObjectName(QStringLiteral("tagDot"));

    m_name = new QLabel(tag->name(), this);
    m_name->setObjectName(QStringLiteral("tagName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(textStyleFont(font(), TextStyle::Body));
    // A long name is cut at the row's edge rather than widening the sidebar.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(rowPadding.left() - dotOverhang, rowPadding.top(), rowPadding.right(),
                               rowPadding.bottom());
    layout->setSpacing(0);
    layout->addWidget(m_dot, 0, Qt::AlignVCenter);
    layout->addSpacing(rowSpacing - dotOverhang);
    layout->addWidget(m_name, 1);

    if (m_onEdit) {
        auto* button =
            new SymbolButton({QStringLiteral("pencil"), {}, TextStyle::Body, QFont::Medium, Tone::Secondary}, this);
        button->setObjectName(QStringLiteral("editTagButton"));
        button->setProperty("symbolName", QStringLiteral("pencil"));
        button->setToolTip(tr("Edit Tag"));
        button->setAccessibleName(tr("Edit Tag"));
        // Shown only under the pointer, so no stop of Tab: the keyboard edits a tag from the list's menu.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this] { m_onEdit(); });
        m_editOpacity = new QGraphicsOpacityEffect(button);
        m_editOpacity->setOpacity(0.0);
        button->setGraphicsEffect(m_editOpacity);
        m_editFade = new QPropertyAnimation(m_editOpacity, "opacity", this);
        m_editFade->setDuration(hoverAnimationMilliseconds);
        m_editFade->setEasingCurve(QEasingCurve::OutQuad);
        m_editButton = button;
        layout->addSpacing(rowSpacing);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }

    m_dotAnimation.setDuration(hoverAnimationMilliseconds);
    m_dotAnimation.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_dotAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_dotScale = value.toReal();
        m_dot->update();
    });
}

qreal TagRow::editButtonOpacity() const {
    return m_editOpacity ? m_editOpacity->opacity() : 0.0;
}

void TagRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(true);
}

void TagRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(false);
}

void TagRow::setHovered(bool hovered) {
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    // The background and border follow at once; the dot and the button ease into their new state.
    update();
    m_dotAnimation.stop();
    m_dotAnimation.setStartValue(m_dotScale);
    m_dotAnimation.setEndValue(hovered ? hoveredDotScale : 1.0);
    m_dotAnimation.start();
    if (m_editFade) {
        m_editFade->stop();
        m_editFade->setStartValue(m_editOpacity->opacity());
        m_editFade->setEndValue(hovered ? 1.0 : 0.0);
        m_editFade->start();
    }
}

void TagRow::paintEvent(QPaintEvent*) {
    if (!m_isHovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = toneColor(palette(), Tone::Primary);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, withOpacity(primary, 0.06));
    painter.setPen(QPen(withOpacity(primary, 0.08), 1));
    painter.drawPath(shape);
}
