/*
 * Ties a recorder to its view: the object becomes the view's child, watches it for Hide, and saves
 * each recorded press.
 */
#include "logic/shortcut/ShortcutRecording.h"

#include "logic/shortcut/HotkeyManager.h"
#include "logic/shortcut/ShortcutSettings.h"

#include <QEvent>

ShortcutRecording::ShortcutRecording(UserDefaults& defaults, HotkeyManager& hotkeys, HotkeyRecorder::Mode mode,
                                     QObject* view, std::function<bool()> registersAtOnce)
    : QObject(view)
    , m_defaults(defaults)
    , m_hotkeys(hotkeys)
    , m_registersAtOnce(std::move(registersAtOnce))
    , m_recorder(new HotkeyRecorder(hotkeys, mode, this)) {
    connect(m_recorder, &HotkeyRecorder::keyRecorded, this, &ShortcutRecording::save);
    view->installEventFilter(this);
}

bool ShortcutRecording::eventFilter(QObject* watched, QEvent* event) {
    // stopRecording does nothing when no recording runs, so any hide is harmless.
    if (watched == parent() && event->type() == QEvent::Hide)
        m_recorder->stopRecording();
    return QObject::eventFilter(watched, event);
}

void ShortcutRecording::save(const MacKeyPress& press) {
    storeShortcut(m_defaults, press);
    // An empty callback counts as yes; one returning false leaves the press stored but not
    // registered now.
    if (!m_registersAtOnce || m_registersAtOnce())
        m_hotkeys.registerHotkey(press.keyCode, carbonModifiers(press.modifierFlags));
    Q_EMIT saved(press);
}
