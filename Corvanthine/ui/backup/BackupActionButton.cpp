#include "ui/backup/BackupActionButton.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace {

constexpr int symbolSize = 14;
constexpr int spinnerSteps = 12;

// One frame of the spinner: twelve spokes, the leading one darkest, drawn at 0.8 of the icon size.
QPixmap spinnerFrame(int step, const QColor& color, qreal ratio) {
    QPixmap frame(qCeil(symbolSize * ratio), qCeil(symbolSize * ratio));
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(symbolSize / 2.0, symbolSize / 2.0);
    painter.scale(0.8, 0.8);
    const qreal outer = symbolSize / 2.0 - 0.5;
    for (int spoke = 0; spoke < spinnerSteps; ++spoke) {
        const int age = (step - spoke + spinnerSteps) % spinnerSteps;
        painter.setPen(QPen(withOpacity(color, 1.0 - 0.75 * age / spinnerSteps), 1.6, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = 2.0 * M_PI * spoke / spinnerSteps;
        const QPointF direction(qSin(angle), -qCos(angle));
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
        m_spinnerStep = (m_spinnerStep + 1) % spinnerSteps;
        updateIcon();
    });
    updateIcon();
}

void BackupActionButton::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    setText(busy ? m_busyText : m_text);
    QWidget* window = this->window();
    if (busy) {
        m_hadFocus = window->focusWidget() == this;
        setEnabled(false);
        m_focusPassedTo = window->focusWidget();
    } else {
        setEnabled(true);
        // Only while the focus is still where Qt put it (or nowhere, where Qt found no place for it).
        if (std::exchange(m_hadFocus, false) && window->focusWidget() == m_focusPassedTo)
            setFocus(Qt::OtherFocusReason);
    }
    if (busy)
        m_spinnerTimer->start();
    else
        m_spinnerTimer->stop();
    updateIcon();
}

void BackupActionButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateIcon();
}

void BackupActionButton::updateIcon() {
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
