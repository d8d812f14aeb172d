/*
 * Runs one recording at a time. startRecording clears the last press, releases the global shortcut
 * and installs an application-wide filter; eventFilter sorts each key press through judge, and
 * either a recorded press or stopRecording ends the recording through endRecording.
 * Re-registration from the settings is queued on a timer owned by the hot-key manager.
 */
#include "logic/shortcut/HotkeyRecorder.h"

#include "logic/shortcut/HotkeyManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

HotkeyRecorder::HotkeyRecorder(HotkeyManager& hotkeys, Mode mode, QObject* parent)
    : QObject(parent)
    , m_hotkeys(hotkeys)
    , m_mode(mode) {}

HotkeyRecorder::~HotkeyRecorder() {
    stopRecording();
}

bool HotkeyRecorder::qualifies(const MacKeyPress& press) {
    // Shift alone with a nonzero key code qualifies; the same key with no modifier flags does not,
    // and key code 0 never does.
    return (press.modifierFlags & ModifierFlags::shortcutMask) != 0 && press.keyCode != 0;
}

void HotkeyRecorder::toggleRecording() {
    if (m_recording)
        stopRecording();
    else
        startRecording();
}

void HotkeyRecorder::startRecording() {
    if (m_recording)
        return;
    // Cleared at the start so recorded() reads empty for as long as the recording runs.
    m_recorded.reset();
    m_hotkeys.unregisterHotkey();
    QCoreApplication::instance()->installEventFilter(this);
    m_recording = true;
    Q_EMIT recordingChanged(true);
}

void HotkeyRecorder::stopRecording() {
    if (!m_recording)
        return;
    // endRecording only removes the filter and notifies; the re-registration is added here, and by
    // eventFilter in the settings-pane mode.
    endRecording();
    scheduleReregistration();
}

void HotkeyRecorder::endRecording() {
    QCoreApplication::instance()->removeEventFilter(this);
    m_recording = false;
    Q_EMIT recordingChanged(false);
}

void HotkeyRecorder::scheduleReregistration() {
    // Tied to the hot-key manager, which outlives the view that recorded: a sheet closed at once
    // still gets its shortcut back.
    HotkeyManager* hotkeys = &m_hotkeys;
    // The timer's context is the manager, not the recorder: if the manager is destroyed first the
    // call is dropped, and the recorder may be gone before it fires.
    QTimer::singleShot(reregistrationDelayMs, hotkeys, [hotkeys] { hotkeys->registerHotkey(); });
}

HotkeyRecorder::Verdict HotkeyRecorder::judge(const QKeyEvent& event) const {
    // A modifier pressed alone neither ends the recording nor is swallowed, so a combination can
    // still be built up.
    if (MacKeyCodes::isModifierKey(event.key()))
        return Verdict::Pass;
    const std::optional<MacKeyPress> press = MacKeyCodes::fromKeyEvent(event);
    if (press && qualifies(*press))
        return Verdict::Record;
    return m_mode == Mode::SettingsPane ? Verdict::Swallow : Verdict::Pass;
}

bool HotkeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!m_recording || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    const Verdict verdict = judge(*key);
    if (verdict == Verdict::Pass)
        return false;
    // For both Record and Swallow, the override is accepted and consumed so that the key press
    // that follows reaches this filter.
    if (type == QEvent::ShortcutOverride) {
        // Claiming the press keeps the application's own shortcuts (Ctrl+, and the like) from
        // taking it first; it then arrives here as a key press.
        key->accept();
        return true;
    }
    if (verdict == Verdict::Record) {
        // judge only returns Record when fromKeyEvent produced a press, so this dereference has a
        // value.
        const MacKeyPress press = *MacKeyCodes::fromKeyEvent(*key);
        m_recorded = press;
        Q_EMIT keyRecorded(press);
        // keyRecorded is emitted first, so the owner stores the press before
        // recordingChanged(false).
        endRecording();
        if (m_mode == Mode::SettingsPane)
            scheduleReregistration();
    }
    // Record and Swallow both consume the key press.
    return true;
}
