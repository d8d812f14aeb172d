/*
 * Puts a shortcut field beside a record button and mirrors a HotkeyRecorder's state on them. The
 * button only toggles the recorder. The recorder's recordingChanged then drives both the look of
 * the field and button, through applyRecording, and a spoken status, through announceRecording, so
 * the view changes only after the recorder reports it. setShortcut is how the owner puts the
 * stored shortcut into the field.
 */
#include "ui/shortcut/HotkeyRecorderView.h"

#include "logic/shortcut/HotkeyRecorder.h"
#include "logic/shortcut/ShortcutSettings.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/TonedWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

HotkeyRecorderView::HotkeyRecorderView(HotkeyRecorder& recorder, Look look, QWidget* parent)
    : QWidget(parent)
    , m_recorder(recorder)
    , m_look(std::move(look)) {
    m_field = new Card({}, this);
    m_field->setObjectName(QStringLiteral("shortcutField"));
    m_text = new TonedLabel(QString(), TextStyle::Body, QFont::Normal, Tone::Secondary, m_field);
    m_text->setObjectName(QStringLiteral("shortcutText"));
    m_text->setFont(monospacedTextStyleFont(TextStyle::Body));
    auto* fieldLayout = new QHBoxLayout(m_field);
    fieldLayout->setContentsMargins(12, 10, 12, 10);
    fieldLayout->addWidget(m_text);

    m_button = new QPushButton(m_look.recordText, this);
    m_button->setObjectName(QStringLiteral("recordButton"));
    // Because it is not an auto-default button, it never takes Return in a dialog, even after it
    // has been clicked.
    m_button->setAutoDefault(false);
    connect(m_button, &QPushButton::clicked, &m_recorder, &HotkeyRecorder::toggleRecording);
    m_news = new SpokenNotification(this);
    connect(&m_recorder, &HotkeyRecorder::recordingChanged, this, [this](bool recording) {
        applyRecording(recording);
        announceRecording(recording);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_look.spacing);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    // The current state is applied without an announcement, so a view built mid-recording looks
    // right but says nothing.
    applyRecording(m_recorder.isRecording());
    tintButton();
}

void HotkeyRecorderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The tint is derived from the palette, so a palette change has to recompute it.
    if (event->type() == QEvent::PaletteChange)
        tintButton();
}

void HotkeyRecorderView::tintButton() {
    if (!m_look.tintsButton)
        return;
    // The button's own palette is copied and only ButtonText is changed, so its other colours stay
    // as they are.
    QPalette tinted = m_button->palette();
    tinted.setColor(QPalette::ButtonText, m_look.tint(palette()));
    m_button->setPalette(tinted);
}

void HotkeyRecorderView::setShortcut(quint64 modifierFlags, quint16 keyCode) {
    // The free function shortcutText turns the stored flags and key code into text.
    m_text->setText(::shortcutText(modifierFlags, keyCode));
    // The button is what the keyboard reaches: a screen reader says the shortcut with it.
    m_button->setAccessibleDescription(m_text->text());
}

QString HotkeyRecorderView::shortcutText() const {
    return m_text->text();
}

void HotkeyRecorderView::applyRecording(bool recording) {
    m_button->setText(recording ? m_look.stopText : m_look.recordText);
    const PaletteColor tint = m_look.tint;
    if (recording) {
        // While recording, the field is filled with the tint at 10% opacity and outlined in the
        // tint.
        m_field->setLook({[tint](const QPalette& palette) { return withOpacity(tint(palette), 0.1); }, tint, 8, 2});
    } else {
        // A clear outline keeps the text where the recording's outline puts it.
        m_field->setLook({[](const QPalette& palette) { return withOpacity(toneColor(palette, Tone::Primary), 0.05); },
                          [](const QPalette&) { return QColor(Qt::transparent); }, 8, 2});
    }
    // The text is in the primary tone during a recording and the secondary tone otherwise.
    m_text->setTone(recording ? Tone::Primary : Tone::Secondary);
}

void HotkeyRecorderView::announceRecording(bool recording) {
    // A recording that ends as its view goes away is nobody's news: the notification tells nothing then.
    if (recording) {
        m_news->announce(m_look.stopText);
        return;
    }
    // A recorded press in the field's words, whether or not its owner has shown it there yet.
    const std::optional<MacKeyPress>& recorded = m_recorder.recorded();
    // A recording that ended with a press speaks that shortcut; one stopped without a press speaks
    // the record button's text.
    m_news->announce(recorded ? ::shortcutText(recorded->modifierFlags, recorded->keyCode) : m_look.recordText);
}
