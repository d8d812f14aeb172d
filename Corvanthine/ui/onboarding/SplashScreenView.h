#pragma once

#include <QPointer>
#include <QWidget>

class AccessibilityPermissionView;
class HotkeyManager;
class HotkeyRecorder;
class HotkeyRecorderView;
class PermissionManager;
class QBoxLayout;
class QPushButton;
class QScrollArea;
class ShortcutRecording;
class SpokenNotification;
class SplashScreenManager;
class UserDefaults;
struct MacKeyPress;

// The onboarding window's content, a rounded card: the welcome (which says where the application
// stays: in the system tray, or without one a second start that brings its window back, where Ctrl+Q
// quits), the quick-access shortcut with a recorder of its own ("Change"), the app's other shortcuts,
// a card that says why global shortcuts are off while they are, with "Show Me How" for the permission
// guide, and "Got it, let's go!". Everything above the button scrolls, so the button stays in reach
// however short the card gets.
//
// The recorder lets presses that do not qualify reach the application, stores a recorded shortcut
// and registers it at once, and shows "Shortcut saved!" for 3 s. The shortcut shown is read from
// the settings once, when the view is made. Finishing, or the window going away, ends a recording
// and gives the stored shortcut back its registration.
class SplashScreenView : public QWidget {
    Q_OBJECT

public:
    static constexpr int cornerRadius = 20;
    static constexpr int savedNoteMilliseconds = 3000;

    SplashScreenView(UserDefaults& defaults, SplashScreenManager& splash, HotkeyManager& hotkeys,
                     PermissionManager& permissions, bool hasSystemTray, QWidget* parent = nullptr);
    ~SplashScreenView() override;

    // The rows of "Other Shortcuts": title, description and keys.
    struct CommandRow {
        QString icon;
        QString title;
        QString description;
        QString shortcut;
    };
    static QList<CommandRow> otherShortcuts();

    HotkeyRecorder& recorder() const;
    HotkeyRecorderView* recorderView() const { return m_recorderView; }
    QWidget* savedNote() const { return m_savedNote; }
    // Tells a screen reader of the note as it shows.
    SpokenNotification* savedNews() const { return m_savedNews; }
    QWidget* accessibilityCard() const { return m_accessibilityCard; }
    // The permission guide while it is shown; null otherwise.
    AccessibilityPermissionView* permissionGuide() const;
    QPushButton* finishButton() const { return m_finishButton; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    // The card's height at `width` with everything in sight and no room left over.
    int fittingHeight(int width) const;

    void finishOnboarding();

Q_SIGNALS:
    // "Got it, let's go!" was pressed: the window is to close.
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader(bool hasSystemTray);
    QWidget* buildShortcutCard();
    QWidget* buildOtherShortcuts();
    QWidget* buildAccessibilityCard();
    void showSavedShortcut(const MacKeyPress& press);

    UserDefaults& m_defaults;
    SplashScreenManager& m_splash;
    PermissionManager& m_permissions;
    ShortcutRecording* m_recording;
    HotkeyRecorderView* m_recorderView = nullptr;
    QWidget* m_savedNote = nullptr;
    SpokenNotification* m_savedNews = nullptr;
    QWidget* m_accessibilityCard = nullptr;
    QPushButton* m_finishButton = nullptr;
    QBoxLayout* m_bottomBar = nullptr;
    QWidget* m_divider = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QPointer<AccessibilityPermissionView> m_guide;
};
