#pragma once

#include "platform/MacKeyCodes.h"

#include <QObject>
#include <optional>

class HotkeyManager;
class QKeyEvent;

// Records a new global shortcut from the next key press anywhere in the application. While it
// records, the global shortcut is unregistered (so the old one does not fire while the user types)
// and an event filter on the application sees every key press before any widget or in-app shortcut
// does. A press qualifies when it holds at least one of shift, control, option and command and its
// key is not the A key (key code 0, which is never recorded). Modifier keys pressed alone always pass.
//
// The shortcut pane and the onboarding window record by the same test and differ in two ways, set
// by the mode. The filter is removed whenever a recording ends, however it ends.
class HotkeyRecorder : public QObject {
    Q_OBJECT

public:
    enum class Mode {
        // Presses that do not qualify are swallowed; a recorded shortcut is registered once more
        // from the settings 0.1 s later.
        SettingsPane,
        // Presses that do not qualify reach the application; the owner registers a recorded
        // shortcut itself, and nothing more happens.
        Onboarding,
    };

    static constexpr int reregistrationDelayMs = 100;

    HotkeyRecorder(HotkeyManager& hotkeys, Mode mode, QObject* parent = nullptr);
    // A recording still running ends as if stopped, so the stored shortcut is registered again.
    ~HotkeyRecorder() override;

    bool isRecording() const { return m_recording; }
    // The press recorded by the last recording; none while a recording runs or before the first.
    const std::optional<MacKeyPress>& recorded() const { return m_recorded; }

    // The record button: starts a recording, or stops the running one.
    void toggleRecording();
    void startRecording();
    // Ends a recording without a new shortcut (the stop button, or its view going away): the
    // stored shortcut is registered again 0.1 s later. Does nothing while not recording.
    void stopRecording();

    // Whether a key press would be recorded.
    static bool qualifies(const MacKeyPress& press);

Q_SIGNALS:
    void recordingChanged(bool recording);
    // A qualifying press, emitted before the recording ends; the owner stores it.
    void keyRecorded(const MacKeyPress& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Verdict { Record, Swallow, Pass };
    Verdict judge(const QKeyEvent& event) const;
    void endRecording();
    void scheduleReregistration();

    HotkeyManager& m_hotkeys;
    Mode m_mode;
    bool m_recording = false;
    std::optional<MacKeyPress> m_recorded;
};
