/*
 * A push button with an idle mode and a busy mode. setBusy swaps the word, starts or stops an 80
 * ms timer that moves the spinner through 12 steps, and rebuilds the icon. updateIcon draws either
 * the named symbol or the current spinner frame in the palette's button-text colour. While the
 * button is busy, hitButton and keyPressEvent refuse presses and paintEvent draws a disabled look,
 * but the widget itself stays enabled.
 */
#include "ui/backup/BackupActionButton.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QtMath>
#include <algorithm>

namespace {

constexpr int symbolSize = 14;
constexpr int spinnerSteps = 12;

// One frame of the spinner: twelve spokes, the leading one darkest, drawn at 0.8 of the icon size.
QPixmap spinnerFrame(int step, const QColor& color, qreal ratio) {
    // Sized in device pixels, with the ratio set so the painting below works in logical 14 by 14
    // units; at ratio 2 the pixmap is 28 by 28.
    QPixmap frame(qCeil(symbolSize * ratio), qCeil(symbolSize * ratio));
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(symbolSize / 2.0, symbolSize / 2.0);
    painter.scale(0.8, 0.8);
    const qreal outer = symbolSize / 2.0 - 0.5;
    for (int spoke = 0; spoke < spinnerSteps; ++spoke) {
        // How many steps ago this spoke was the leading one. At step 3, spoke 3 has age 0, spoke 2
        // has age 1 and spoke 4 has age 11; adding spinnerSteps keeps the left side positive
        // before the modulo.
        const int age = (step - spoke + spinnerSteps) % spinnerSteps;
        // Opacity falls from 1.0 for the leading spoke to 1 - 0.75 * 11 / 12, about 0.31, for the
        // oldest.
        painter.setPen(QPen(withOpacity(color, 1.0 - 0.75 * age / spinnerSteps), 1.6, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = 2.0 * M_PI * spoke / spinnerSteps;
        // Spoke 0 points straight up (sin 0, -cos 0), and later spokes go clockwise in Qt's y-down
        // coordinates.
        const QPointF direction(qSin(angle), -qCos(angle));
        // Each spoke runs from half the outer radius to the full outer radius of 6.5, before the
        // 0.8 scale.
        painter.drawLine(direction * outer * 0.5, direction * outer);
    }
    return frame;
}

} // namespace

BackupActionButton::BackupActionButton(const QString& symbol, const QString& text, const QString& busyText,
                                       QWidget* parent)
    : QPushButton(text, parent)
    , m_symbol(symbol)
    , m_text(text)
    , m_busyText(busyText)
    , m_spinnerTimer(new QTimer(this)) {
    setIconSize(QSize(symbolSize, symbolSize));
    m_spinnerTimer->setInterval(80);
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        // Wraps from 11 back to 0, so the frames repeat.
        m_spinnerStep = (m_spinnerStep + 1) % spinnerSteps;
        updateIcon();
    });
    updateIcon();
}

void BackupActionButton::setBusy(bool busy) {
    // Setting the state it already has changes nothing, so the text, the timer and the icon are
    // left alone.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setText(busy ? m_busyText : m_text);
    if (busy)
        m_spinnerTimer->start();
    else
        m_spinnerTimer->stop();
    updateIcon();
}

QSize BackupActionButton::sizeHint() const {
    QSize hint = QPushButton::sizeHint();
    // Measures the word not shown now and widens the hint by how much wider it is. The hint never
    // narrows: "Export" shown with "Exporting..." waiting adds the difference, and while busy
    // nothing is added.
    const int otherWidth = fontMetrics().horizontalAdvance(m_busy ? m_text : m_busyText);
    hint.rwidth() += std::max(0, otherWidth - fontMetrics().horizontalAdvance(text()));
    return hint;
}

bool BackupActionButton::hitButton(const QPoint& position) const {
    // While busy, no point counts as hitting the button, so a mouse click does not press it.
    return !m_busy && QPushButton::hitButton(position);
}

void BackupActionButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Only the keys that would press the button are eaten; Tab and the rest go on, so the focus
    // can still move away.
    if (m_busy && (key == Qt::Key_Space || key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void BackupActionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (m_busy) {
        // Drawn as a button that cannot be pressed, keeping the ring of the keyboard that stays on it.
        option.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken);
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

void BackupActionButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // The base class handles the change first; a palette change can alter the button-text colour,
    // so the icon is drawn again in it.
    if (event->type() == QEvent::PaletteChange)
        updateIcon();
}

void BackupActionButton::updateIcon() {
    // A busy button takes the disabled group's colour, the same group paintEvent uses for its
    // text.
    const QColor color = palette().color(m_busy ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
    const qreal ratio = devicePixelRatioF();
    // The same pixmap for every mode, so a disabled busy button keeps its turning spinner.
    const QPixmap pixmap =
        m_busy ? spinnerFrame(m_spinnerStep, color, ratio) : SymbolImage::pixmap(m_symbol, symbolSize, color, ratio);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    setIcon(icon);
}
