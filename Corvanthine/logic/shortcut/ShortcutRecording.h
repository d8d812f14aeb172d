#pragma once

#include "logic/shortcut/HotkeyRecorder.h"

#include <QObject>
#include <functional>

class HotkeyManager;
class UserDefaults;

// The recorder of a view that sets the global shortcut (the shortcut pane, the onboarding window),
// wired as both need it: each recorded press is stored as the shortcut and, when `registersAtOnce`
// says so at that moment (always when not given), registered at once; saved() then tells the view.
// A recording ends when the view hides, which gives the stored shortcut back its registration.
class ShortcutRecording : public QObject {
    Q_OBJECT

public:
    ShortcutRecording(UserDefaults& defaults, HotkeyManager& hotkeys, HotkeyRecorder::Mode mode, QObject* view,
                      std::function<bool()> registersAtOnce = {});

    HotkeyRecorder& recorder() const { return *m_recorder; }

Q_SIGNALS:
    void saved(const MacKeyPress& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save(const MacKeyPress& press);

    UserDefaults& m_defaults;
    HotkeyManager& m_hotkeys;
    std::function<bool()> m_registersAtOnce;
    HotkeyRecorder* m_recorder;
};
