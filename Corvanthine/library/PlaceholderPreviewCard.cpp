/*
 * Builds a collapsible card that lists the variable names found in a text. A header bar holds an
 * icon, a title and a chevron button; the body holds a divider above a scroll area of rows. Both
 * setText and setCollapsed lead to refreshList, which scans only while the card is expanded and
 * rebuilds the rows only when the names change. The card paints its own rounded background. The
 * header clips its translucent fill to the card's corners, and a mouse-transparent frame child,
 * kept raised and sized to the card, draws the outline.
 */
#include "PlaceholderPreviewCard.h"

#include "SemanticStyle.h"
#include "SymbolWidgets.h"
#include "core/Placeholders.h"
#include "core/SymbolImage.h"
#include "library/TonedWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Diameter given to each row's filled-circle symbol.
constexpr int dotSize = 6;

// The background, the header clip and the outline all use this shape, so all three curve alike.
QPainterPath cardShape(const QRectF& rect) {
    QPainterPath shape;
    shape.addRoundedRect(rect, PlaceholderPreviewCard::cornerRadius, PlaceholderPreviewCard::cornerRadius);
    return shape;
}

// The header's translucent bar, cut to the card's rounded corners.
class HeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The clip is the card's whole rect, not the bar's, so the bar is rounded only where it meets
    // the card's corners.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The parent must be the card, with the bar at its top-left, for the clip to line up.
        const QWidget* card = parentWidget();
        painter.setClipPath(cardShape(QRectF(QPointF(0, 0), QSizeF(card->size()))));
        painter.fillRect(rect(), thinMaterialColor(palette()));
    }
};

// The card's 1-point outline, drawn over everything the card holds.
class CardFrame : public QWidget {
public:
    explicit CardFrame(QWidget* card)
        : QWidget(card) {
        // The frame covers the whole card, so clicks must pass through to the header and list
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(toneColor(palette(), Tone::Primary), 0.1), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel stroke inside the widget instead of half
        // clipped at its edge.
        painter.drawPath(cardShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
};

// The header's chevron on a faint grey rounded square.
class CollapseButton : public QAbstractButton {
public:
    explicit CollapseButton(QWidget* parent)
        : QAbstractButton(parent) {
        // Tab focus only: a mouse click does not give focus, so it leaves no focus ring behind.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The symbol is kept as a dynamic property, which paintEvent reads back.
    void setSymbol(const QString& symbol) {
        setProperty("symbolName", symbol);
        update();
    }

    QSize sizeHint() const override {
        const int side = symbolSide();
        // Adds 8 px on each side horizontally and 4 px vertically; for example, a 15 px caption
        // line gives 31×23.
        return {side + 16, side + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // While pressed, the fill and the symbol are both drawn at 70% opacity.
        if (isDown())
            painter.setOpacity(0.7);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(shape, withOpacity(QColor(128, 128, 128), 0.1));
        const int side = symbolSide();
        SymbolImage::paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side),
                           property("symbolName").toString(), toneColor(palette(), Tone::Secondary));
        if (hasFocus()) {
            painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }

private:
    // The symbol is as tall as one caption-style line in the button's font.
    int symbolSide() const { return QFontMetrics(textStyleFont(font(), TextStyle::Caption)).height(); }
};

// One listed name behind a small dot.
QWidget* makeVariableRow(const QString& name, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* dot = new SymbolIcon(
        QStringLiteral("circle.fill"), dotSize, [](const QPalette& p) { return toneColor(p, Tone::Primary); }, row);
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("variableName"));
    // Plain text, so a name containing markup characters is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    // Stretch 1 gives the label the spare width while the dot keeps its size.
    layout->addWidget(label, 1);
    return row;
}

} // namespace

PlaceholderPreviewCard::PlaceholderPreviewCard(QWidget* parent)
    : QWidget(parent) {
    m_header = new HeaderBar(this);
    m_header->setObjectName(QStringLiteral("variablesHeader"));
    auto* symbol = new SymbolLabel({QStringLiteral("x.squareroot"), {}, TextStyle::Body}, m_header);
    symbol->setProperty("symbolName", QStringLiteral("x.squareroot"));
    auto* title =
        new TonedLabel(QStringLiteral("Variables"), TextStyle::Body, QFont::DemiBold, Tone::Primary, m_header);
    auto* collapseButton = new CollapseButton(m_header);
    m_collapseButton = collapseButton;
    m_collapseButton->setObjectName(QStringLiteral("collapseButton"));
    // Only user clicks emit collapsedChanged; calling setCollapsed directly emits nothing.
    connect(m_collapseButton, &QAbstractButton::clicked, this, [this] {
        setCollapsed(!m_collapsed);
        Q_EMIT collapsedChanged(m_collapsed);
    });
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(symbol, 0, Qt::AlignVCenter);
    headerLayout->addWidget(title, 0, Qt::AlignVCenter);
    headerLayout->addStretch();
    headerLayout->addWidget(m_collapseButton, 0, Qt::AlignVCenter);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("variablesBody"));
    // Created without a parent; setWidget below reparents it into the scroll area.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("variablesList"));
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(12, 12, 12, 12);
    m_listLayout->setSpacing(8);
    m_listLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("variablesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The list widget follows the viewport's width, and with the horizontal bar off, long names
    // never scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport and the list paint nothing, so the card's background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_list);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(makeDivider(Qt::Horizontal, m_body));
    bodyLayout->addWidget(scroll, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body, 1);

    // Created last and raised, so it draws over the header and the body.
    m_frame = new CardFrame(this);
    m_frame->raise();

    // Sets the chevron and fills the list once, so the card is complete before any setText.
    refreshCollapseButton();
    refreshList();
}

void PlaceholderPreviewCard::setText(const QString& text) {
    // Setting the same text again does no scan.
    if (text == m_text)
        return;
    m_text = text;
    refreshList();
}

void PlaceholderPreviewCard::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_body->setVisible(!collapsed);
    refreshCollapseButton();
    // Called after the flag changes: collapsing clears the names, and expanding scans the current
    // text.
    refreshList();
}

// Uses the preferred height rather than the current one, so the value is known before the card is
// laid out.
int PlaceholderPreviewCard::headerHeight() const {
    return m_header->sizeHint().height();
}

void PlaceholderPreviewCard::refreshCollapseButton() {
    // m_collapseButton is always the CollapseButton created in the constructor, which is what
    // makes this cast hold.
    auto* button = static_cast<CollapseButton*>(m_collapseButton);
    button->setSymbol(m_collapsed ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"));
    button->setToolTip(m_collapsed ? QStringLiteral("Expand Variables") : QStringLiteral("Collapse Variables"));
}

void PlaceholderPreviewCard::refreshList() {
    // Collapsed, the card lists nothing and so scans nothing.
    const QStringList names = m_collapsed ? QStringList() : extractVariables(m_text);
    // The layout is empty only before the first fill, because an empty name list still leaves the
    // hint label. So the first call always builds, and later calls rebuild only when the names
    // differ.
    if (names == m_variables && m_listLayout->count() > 0)
        return;
    m_variables = names;
    // Each widget is hidden at once, so it disappears now, and deleted later from the event loop.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // After takeAt the layout item belongs to the caller, so it is deleted here.
        delete item;
    }
    // An empty list, whether collapsed or with no names found, shows one hint label instead of
    // rows.
    if (m_variables.isEmpty()) {
        auto* empty = new TonedLabel(QStringLiteral("No variables detected yet."), TextStyle::Body, QFont::Normal,
                                     Tone::Secondary, m_list);
        empty->setObjectName(QStringLiteral("noVariablesLabel"));
        m_listLayout->addWidget(empty);
        empty->show();
        return;
    }
    for (const QString& name : std::as_const(m_variables)) {
        QWidget* row = makeVariableRow(name, m_list);
        m_listLayout->addWidget(row);
        // At once, not on the layout's next turn, so what is listed is what the card says it lists.
        row->show();
    }
}

void PlaceholderPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fills the window colour inside the rounded shape and leaves the corners unpainted.
    painter.fillPath(cardShape(QRectF(rect())), palette().color(QPalette::Window));
}

void PlaceholderPreviewCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the frame the size of the card and on top of any child raised since.
    m_frame->setGeometry(rect());
    m_frame->raise();
}
