/*
 * Builds the help popup: a title row, a divider and three sections from helpSection, the middle
 * one holding the privacy text the caller passes in. popUpBelow sizes it to its content at the
 * fixed width, places it under the anchor within the anchor's screen, and keeps the anchor so
 * mousePressEvent can tell a press on it. Closing deletes it, and hideEvent reports every hide
 * through closed.
 */
#include "ui/analysis/VodezoZaruzoHelpPopover.h"

#include "ui/kit/Card.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A symbol-and-title heading over a wrapped caption; the wrapping makes the section's height
// depend on its width, which the height asked for in popUpBelow relies on.
QWidget* helpSection(const QString& symbol, const QString& title, const QString& body, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* heading = new SymbolLabel({symbol, title, TextStyle::Body, QFont::Medium, Tone::Primary, 6}, section);
    auto* text = new TonedLabel(body, TextStyle::Caption, QFont::Normal, Tone::Secondary, section);
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(text);
    return section;
}

} // namespace

VodezoZaruzoHelpPopover::VodezoZaruzoHelpPopover(const QString& privacyText, QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("analysisHelpPopover"));
    // What a screen reader calls it as it opens.
    setWindowTitle(QStringLiteral("About VodezoZaruzo"));
    // Whatever closes it, a click elsewhere, Escape or the panel, also deletes it, so a pointer
    // kept to it must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own that looks like the one it opens from, light or dark.
    setAttribute(Qt::WA_WindowPropagation);
    // The width is fixed so that popUpBelow can ask the layout for its height at exactly this
    // width.
    setFixedWidth(popoverWidth);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new SymbolIcon(QStringLiteral("stethoscope"), QFontMetrics(font()).height(),
                                       paletteTone(Tone::AccentForeground), this));
    titleRow->addWidget(
        new TonedLabel(QStringLiteral("About VodezoZaruzo"), TextStyle::Body, QFont::DemiBold, Tone::Primary, this));
    titleRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    layout->addWidget(helpSection(QStringLiteral("lightbulb.fill"), QStringLiteral("What it does"),
                                  QStringLiteral("VodezoZaruzo analyzes your prompt quality and provides suggestions "
                                                 "to improve clarity, specificity, and effectiveness."),
                                  this));
    auto* privacy =
        helpSection(QStringLiteral("lock.shield.fill"), QStringLiteral("Privacy & Technology"), privacyText, this);
    privacy->setObjectName(QStringLiteral("privacySection"));
    layout->addWidget(privacy);
    layout->addWidget(helpSection(QStringLiteral("gear"), QStringLiteral("Settings"),
                                  QStringLiteral("You can disable VodezoZaruzo at any time in the app Settings."),
                                  this));
}

void VodezoZaruzoHelpPopover::popUpBelow(QWidget* anchor) {
    m_anchor = anchor;
    // Exactly as tall as its wrapped texts need at its fixed width.
    resize(popoverWidth, layout()->heightForWidth(popoverWidth));
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    // Centred under the anchor, 4 pixels below it: an anchor whose bottom centre maps to (500,
    // 300) gives a 320-wide frame with its top left at (340, 304).
    QRect frame(QPoint(below.x() - width() / 2, below.y() + 4), size());
    // With no screen known, the frame is shown where it was computed, unclamped.
    if (const QScreen* screen = anchor->screen()) {
        const QRect available = screen->availableGeometry();
        // The left edge is kept between the screen's left and its right less the width; on an
        // available area 0 to 1919 a left of 1700 becomes 1599, and qMax pins it to the left edge
        // on a screen narrower than the popup.
        frame.moveLeft(qBound(available.left(), frame.left(), qMax(available.left(), available.right() - width())));
        // Running off the bottom, it flips above the anchor, its bottom 4 pixels over the anchor's
        // top.
        if (frame.bottom() > available.bottom())
            frame.moveBottom(anchor->mapToGlobal(QPoint(0, 0)).y() - 4);
    }
    move(frame.topLeft());
    show();
}

void VodezoZaruzoHelpPopover::paintEvent(QPaintEvent*) {
    // Raised a little off the window below it, with an outline that shows in both appearances.
    QPainter painter(this);
    painter.fillRect(rect(), thinMaterialColor(palette()));
    painter.setPen(withOpacity(palette().color(QPalette::WindowText), 0.25));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void VodezoZaruzoHelpPopover::mousePressEvent(QMouseEvent* event) {
    // A popup sees the press that closes it; on the help button that press only closes.
    if (m_anchor && m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint())))
        setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(event);
}

void VodezoZaruzoHelpPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Emitted on every hide, including the hide of a close that then deletes it.
    Q_EMIT closed();
}
