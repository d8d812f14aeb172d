/*
 * Lays out and paints the permission banner, a BottomOverlay card with a soft shadow that holds an
 * icon, a title, a message and two buttons. Whether it is shown tracks PermissionManager's
 * showPermissionAlert: the constructor applies the current value without animation, and later
 * changes reach animateTo through the change signal. Dismiss only writes false to that setting and
 * leaves the hiding to the same connection. overlaySize gives the size for the base class to
 * place, layout and font changes ask it to place the card again, and hovering changes only the
 * painted outline.
 */
#include "ui/shortcut/PermissionBannerView.h"

#include "logic/shortcut/PermissionManager.h"
#include "ui/kit/FadingShadowEffect.h"
#include "ui/kit/LinearButton.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/shortcut/AccessibilityPermissionView.h"
#include "ui/shortcut/PermissionTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Used both as the card's inner margins and as the gap kept to each side of the host in
// overlaySize.
constexpr int padding = 20;
constexpr qreal cornerRadius = 12;

// The lock-and-shield symbol on a faint accent disc.
class BannerIcon : public QWidget {
public:
    explicit BannerIcon(QWidget* parent)
        : QWidget(parent) {
        // The painted symbol square below sits at 11 px because (40 − 18) / 2 = 11, which centres
        // it in this fixed size.
        setFixedSize(40, 40);
        setProperty("symbolName", QStringLiteral("lock.shield"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = toneColor(palette(), Tone::Accent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accent, 0.1));
        painter.drawEllipse(QRectF(rect()));
        SymbolImage::paint(painter, QRectF(11, 11, 18, 18), QStringLiteral("lock.shield"), accent);
    }
};

} // namespace

// The shadow colour is black with alpha qRound(0.1 × 255) = 26.
PermissionBannerView::PermissionBannerView(PermissionManager& permissions, QWidget* host)
    : BottomOverlay(host, {bottomMargin, enterMilliseconds, leaveMilliseconds},
                    new FadingShadowEffect(QColor(0, 0, 0, qRound(0.1 * 255)), 30, QPointF(0, 10)))
    , m_permissions(permissions) {
    setObjectName(QStringLiteral("permissionBanner"));
    // Without this attribute Qt sends no HoverEnter or HoverLeave, and event() would never change
    // m_isHovered.
    setAttribute(Qt::WA_Hover);

    auto* title = new TonedLabel(PermissionTexts::bannerTitle(), TextStyle::Body, QFont::DemiBold, Tone::Primary, this);
    title->setObjectName(QStringLiteral("bannerTitle"));
    // The explicit font takes the Title style from the banner's own font, in place of the label's
    // font.
    title->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));
    auto* message =
        new TonedLabel(PermissionTexts::bannerMessage(), TextStyle::Body, QFont::Normal, Tone::Secondary, this);
    message->setObjectName(QStringLiteral("bannerMessage"));
    message->setFont(textStyleFont(font(), TextStyle::Body));
    message->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(message);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new BannerIcon(this), 0, Qt::AlignVCenter);
    header->addLayout(texts, 1);

    m_showHow = new LinearButton(PermissionTexts::showHow(), true, this);
    m_showHow->setObjectName(QStringLiteral("showHowButton"));
    m_dismiss = new LinearButton(tr("Dismiss"), false, this);
    m_dismiss->setObjectName(QStringLiteral("dismissButton"));
    // Both buttons get the Medium weight of the Body style from the banner's font.
    for (LinearButton* button : {m_showHow, m_dismiss})
        button->setFont(textStyleFont(font(), TextStyle::Body, QFont::Medium));
    connect(m_showHow, &QAbstractButton::clicked, this, &PermissionBannerView::showGuide);
    // This only changes the setting; the card leaves when showPermissionAlertChanged reaches
    // animateTo.
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { m_permissions.setShowPermissionAlert(false); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_showHow);
    buttons->addWidget(m_dismiss);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addLayout(buttons);

    connect(&m_permissions, &PermissionManager::showPermissionAlertChanged, this, &PermissionBannerView::animateTo);
    // The first state is applied at once, so a window that opens with the alert already on shows
    // the card without sliding it in.
    setShownAtOnce(m_permissions.showPermissionAlert());
}

AccessibilityPermissionView* PermissionBannerView::guide() const {
    return m_guide;
}

// The guide opens over the top-level window rather than the banner; the QPointer check keeps to
// one guide at a time.
void PermissionBannerView::showGuide() {
    if (!m_guide)
        m_guide = AccessibilityPermissionView::openOver(m_permissions, window());
}

QSize PermissionBannerView::overlaySize() const {
    // With a host 400 px wide the card is min(480, 400 − 40) = 360 px; at 1200 px it stops at 480;
    // below 40 px the max keeps it at least 1 px.
    const int width = std::min(maximumWidth, std::max(1, host()->width() - 2 * padding));
    // The word-wrapped message gives the layout a height for width, so the height is the one the
    // text needs at this width; otherwise the size hint's height is used.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    return {width, height};
}

bool PermissionBannerView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // Only the outline shows the hover: zooming the card by 1 % through its graphics effect
        // leaves traces where its buttons repaint themselves.
        m_isHovered = event->type() == QEvent::HoverEnter;
        update();
        break;
    // A new layout or font changes the card's size, so it is placed in the host again before the
    // base handling runs.
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
        placeInHost();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PermissionBannerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px outline falls on pixel centres inside the widget's
    // rectangle instead of being half clipped.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);

    painter.fillPath(shape, materialColor());
    // A faint light edge inside, and over it the outline, a little stronger while hovered.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.2f), 1));
    // One pixel further in, with the radius one smaller, so the light edge stays parallel to the
    // outer curve.
    painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    // The outline's alpha rises from 0.05 to 0.08 while the pointer is over the card.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, m_isHovered ? 0.08f : 0.05f), 1));
    painter.drawPath(shape);
}
