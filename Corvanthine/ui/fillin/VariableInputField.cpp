/*
 * Builds one fill-in field from three nested widgets: a check mark beside the placeholder's name
 * that animates in and out, a frame that paints the rounded background and an animated ring, and a
 * borderless plain-text box inside that frame that sizes itself to its wrapped text. The box
 * passes Return and focus-in through two callbacks, which the field turns into its submitted and
 * focusRequested signals. Each text change recomputes the check mark from the box's raw value and
 * emits valueEdited, except while setValue holds m_replacingValue. The ring follows setFocused and
 * the pointer.
 */
#include "ui/fillin/VariableInputField.h"

#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/SymbolWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <functional>

// The check mark beside the name: it grows from its centre and fades in when the value stops being
// empty, and shrinks and fades out when it becomes empty again.
class VariableInputField::CheckMark : public QWidget {
public:
    explicit CheckMark(QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_animation.setDuration(300);
        // A spring of response 0.3 s and damping 0.7 settles with a slight overshoot.
        QEasingCurve spring(QEasingCurve::OutBack);
        spring.setOvershoot(0.9);
        m_animation.setEasingCurve(spring);
        // Each animation step stores the new presence and repaints. With OutBack the value passes
        // its end value before settling, so presence can briefly exceed 1 or drop below 0.
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_presence = value.toReal();
            update();
        });
        // m_shown is read when the animation ends, so a mark shown again during a fade-out stays
        // visible.
        QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] {
            if (!m_shown)
                hide();
        });
    }

    bool isShown() const { return m_shown; }

    // An animated call that asks for the current state returns at once, so a running animation is
    // not restarted. A non-animated call always jumps to the end state and sets visibility
    // directly.
    void setShown(bool shown, bool animated) {
        if (shown == m_shown && animated)
            return;
        m_shown = shown;
        m_animation.stop();
        // Shown before the animation starts, so the widget is visible while it grows from presence
        // 0.
        if (shown)
            show();
        if (!animated) {
            m_presence = shown ? 1.0 : 0.0;
            setVisible(shown);
            update();
            return;
        }
        // Starting from the current presence lets a reversal mid-animation continue from where the
        // mark is instead of jumping.
        m_animation.setStartValue(m_presence);
        m_animation.setEndValue(shown ? 1.0 : 0.0);
        m_animation.start();
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(textStyleFont(font(), TextStyle::Caption));
        // Slightly narrower than high: a caption line height of 16 gives a 15 × 16 hint, since
        // qRound(15.2) is 15.
        return {qRound(metrics.height() * 0.95), metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The floor keeps the side positive when presence is 0 or overshoots below 0 on the way
        // out. Opacity is clamped, so an overshoot past 1 enlarges the symbol without making it
        // more than opaque.
        const qreal scale = std::max(0.00001, m_presence);
        QPainter painter(this);
        painter.setOpacity(std::clamp(m_presence, 0.0, 1.0));
        const QRectF box = rect();
        const qreal side = std::min(box.width(), box.height()) * scale;
        SymbolImage::paint(painter, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side),
                           QStringLiteral("checkmark.circle.fill"), toneColor(palette(), Tone::Green));
    }

private:
    QVariantAnimation m_animation;
    qreal m_presence = 0.0;
    bool m_shown = false;
};

// The text box itself: no frame or background of its own (the frame around it draws those), Return
// submits, Tab moves on, and its height follows its text from one to five lines.
class VariableInputField::ValueEdit : public QPlainTextEdit {
public:
    static constexpr int maximumLines = 5;

    explicit ValueEdit(QWidget* parent)
        : QPlainTextEdit(parent) {
        // Frame, background and scroll bars are turned off because the enclosing frame draws the
        // box and fitHeight grows the box in place of scrolling.
        setFrameShape(QFrame::NoFrame);
        setTabChangesFocus(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        document()->setDocumentMargin(0);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        setBackgroundVisible(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Height is refitted on every text change, resize and font change, as each one can change
        // the wrapped line count.
        connect(this, &QPlainTextEdit::textChanged, this, &ValueEdit::fitHeight);
        fitHeight();
    }

    std::function<void()> onSubmit;
    std::function<void()> onFocusIn;

    // The text as typed. QPlainTextEdit::toPlainText() would turn a no-break space into a plain one.
    QString value() const {
        QString text = document()->toRawText();
        // Blocks in the raw text are joined by QChar::ParagraphSeparator; turning them into line
        // feeds makes the value match what Shift+Return inserted.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && event->modifiers().testFlag(Qt::ShiftModifier)) {
            // A line break inside the value; a plain line feed, so the value reads back as typed.
            textCursor().insertText(QStringLiteral("\n"));
            return;
        }
        // The keypad flag is masked out, so Enter on the number pad submits like Return. Return
        // with Ctrl, Alt or Meta falls through to the base class.
        if (isReturn && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (onSubmit)
                onSubmit();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        if (onFocusIn)
            onFocusIn();
    }

    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        fitHeight();
    }

    void changeEvent(QEvent* event) override {
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fitHeight();
    }

private:
    // The lines the text takes at the box's width, counted no further than the most that show.
    int wrappedLineCount() const {
        // Two pixels are taken off the viewport width, and the result is at least 1 so a
        // zero-width box still lays out lines.
        const qreal width = std::max(1, viewport()->width() - 2);
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid() && lines < maximumLines; block = block.next()) {
            QTextLayout layout(block.text(), font());
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            int blockLines = 0;
            // Lines stop being created once the running total reaches the maximum. For example, a
            // first block that wraps to 3 lines followed by one that would wrap to 4 counts 3 + 2
            // = 5.
            for (QTextLine line = layout.createLine(); line.isValid() && lines + blockLines < maximumLines;
                 line = layout.createLine()) {
                line.setLineWidth(width);
                ++blockLines;
            }
            layout.endLayout();
            // An empty block still takes one line, so an empty box is one line high.
            lines += std::max(1, blockLines);
        }
        return std::clamp(lines, 1, maximumLines);
    }

    void fitHeight() {
        const int lineHeight = fontMetrics().lineSpacing();
        // The count times the line spacing plus the vertical margins and one pixel. For example, 2
        // lines at a spacing of 17 with zero margins give 35.
        const int height = wrappedLineCount() * lineHeight + contentsMargins().top() + contentsMargins().bottom() + 1;
        // Only a changed height is set. setFixedHeight resizes the box, which calls fitHeight
        // again; that second call finds the height matching and stops.
        if (height != this->height() || minimumHeight() != height)
            setFixedHeight(height);
    }
};

// The rounded box behind the text, with its ring: the accent colour while the field is the focused
// one, a stronger edge while the pointer is over it, and otherwise the edge every text field has, seen
// at 3:1 around the box.
class VariableInputField::TextBoxFrame : public QWidget {
public:
    explicit TextBoxFrame(QWidget* parent)
        : QWidget(parent) {
        m_ring.setDuration(150);
        m_ring.setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(&m_ring, &QVariantAnimation::valueChanged, this, [this](const QVariant&) { update(); });
        // Start and end are both set so that currentRing has a colour, the unfocused, unhovered
        // tone, before any state change.
        m_ring.setStartValue(ringColor());
        m_ring.setEndValue(ringColor());
    }

    void setState(bool focused, bool animated) {
        m_focused = focused;
        moveRingTo(ringColor(), animated);
    }

    QColor currentRing() const {
        // While the ring is animating the colour in flight is used, so moveRingTo can start a new
        // transition from the colour on screen.
        return m_ring.state() == QAbstractAnimation::Running ? m_ring.currentValue().value<QColor>()
                                                             : m_ring.endValue().value<QColor>();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Each line lies on whole pixels: the edge on the outermost, the focus ring on the outer two.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        painter.fillPath(shape, palette().color(QPalette::Base));
        const QColor ring = currentRing();
        if (m_focused) {
            // When focus is lost the pen drops to 1 pixel at once, while only the colour eases
            // toward the resting tone. The corner radius is 0.5 smaller to stay concentric with
            // the background shape.
            painter.setPen(QPen(ring, 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius - 0.5, cornerRadius - 0.5);
        } else {
            painter.setPen(QPen(ring, 1));
            painter.drawPath(shape);
        }
    }

    void enterEvent(QEnterEvent* event) override {
        QWidget::enterEvent(event);
        m_hovered = true;
        moveRingTo(ringColor(), true);
    }

    void leaveEvent(QEvent* event) override {
        QWidget::leaveEvent(event);
        m_hovered = false;
        moveRingTo(ringColor(), true);
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // The tone colours come from the palette, so a palette change jumps straight to the new
        // colour without animating.
        if (event->type() == QEvent::PaletteChange)
            moveRingTo(ringColor(), false);
    }

private:
    QColor ringColor() const {
        if (m_focused)
            return toneColor(palette(), Tone::Accent);
        if (m_hovered)
            return toneColor(palette(), Tone::Secondary);
        return toneColor(palette(), Tone::Quaternary);
    }

    void moveRingTo(const QColor& target, bool animated) {
        const QColor from = currentRing();
        m_ring.stop();
        // Without animation the start equals the target, which makes currentRing return the target
        // immediately.
        m_ring.setStartValue(animated ? from : target);
        m_ring.setEndValue(target);
        if (animated && from != target)
            m_ring.start();
        update();
    }

    static constexpr qreal cornerRadius = 8;

    QVariantAnimation m_ring;
    bool m_focused = false;
    bool m_hovered = false;
};

VariableInputField::VariableInputField(const QString& variable, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_variable(variable)
    , m_checkMark(new CheckMark(this))
    , m_frame(new TextBoxFrame(this))
    , m_edit(new ValueEdit(m_frame)) {
    auto* symbol = new SymbolLabel(
        {QStringLiteral("curlybraces.square"), {}, TextStyle::Caption, QFont::Normal, Tone::AccentForeground}, this);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("variableName"));
    name->setTextFormat(Qt::PlainText);
    name->setText(variable);
    name->setFont(textStyleFont(font(), TextStyle::Body, QFont::Medium));
    m_checkMark->setObjectName(QStringLiteral("checkMark"));

    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(6);
    labelRow->addWidget(symbol, 0, Qt::AlignVCenter);
    labelRow->addWidget(name, 0, Qt::AlignVCenter);
    labelRow->addWidget(m_checkMark, 0, Qt::AlignVCenter);
    labelRow->addStretch();

    m_edit->setObjectName(QStringLiteral("valueEdit"));
    m_edit->setAccessibleName(variable);
    m_edit->setFont(textStyleFont(font(), TextStyle::Body));
    m_edit->setPlaceholderText(tr("Enter value for %1").arg(variable));
    // The initial text is set before textChanged is connected below, so it produces no valueEdited
    // and no animated check mark.
    m_edit->setPlainText(value);
    // The box's own base is clear: the frame paints the rounded background.
    QPalette clear;
    clear.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(clear);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(12, 12, 12, 12);
    frameLayout->addWidget(m_edit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(labelRow);
    layout->addWidget(m_frame);

    // The check mark's first state is applied without animation, so a field that opens with a
    // value shows its mark already in place.
    m_checkMark->setShown(!value.isEmpty(), false);

    m_edit->onSubmit = [this] { Q_EMIT submitted(); };
    m_edit->onFocusIn = [this] { Q_EMIT focusRequested(); };
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_edit->value();
        // The check mark follows every change, including one made by setValue; only the
        // valueEdited report is suppressed during setValue.
        showCheckMark(!text.isEmpty());
        if (!m_replacingValue)
            Q_EMIT valueEdited(text);
    });
}

void VariableInputField::setValue(const QString& value) {
    m_replacingValue = true;
    m_edit->setPlainText(value);
    m_replacingValue = false;
}

void VariableInputField::setFocused(bool focused) {
    if (focused != m_focused) {
        m_focused = focused;
        // The ring animates only when the focused state actually changes.
        m_frame->setState(focused, true);
    }
    // Also when it already was the focused name: the keyboard focus may have moved to a button.
    if (focused && !m_edit->hasFocus())
        KeyboardFocusInSight::moveKeyboardTo(m_edit);
}

bool VariableInputField::isCheckMarkShown() const {
    return m_checkMark->isShown();
}

QPlainTextEdit* VariableInputField::textBox() const {
    return m_edit;
}

void VariableInputField::showCheckMark(bool shown) {
    m_checkMark->setShown(shown, true);
}
