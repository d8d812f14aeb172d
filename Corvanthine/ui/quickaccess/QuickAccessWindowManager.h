#pragma once

#include <QObject>
#include <memory>

class KeyboardFocusReports;
class LivePromptIndex;
class QuickAccessPanel;
class QuickAccessRowHeights;
class QuickAccessView;
class ToastManager;
class UserDefaults;

// Owns the quick-access panel: opens it centred on the screen under the mouse with a fresh view,
// closes it, and toggles between the two for the global shortcut and the menu. Nothing opens until
// the library (the application's shared prompt index) is handed over. The panel is made on the
// first opening and kept.
class QuickAccessWindowManager : public QObject {
    Q_OBJECT

public:
    QuickAccessWindowManager(UserDefaults& defaults, ToastManager& toasts, QObject* parent = nullptr);
    ~QuickAccessWindowManager() override;

    // Set by the start-up once the store has opened; the caller keeps it alive while it is set.
    void setLibrary(LivePromptIndex* library);
    LivePromptIndex* library() const { return m_library; }

    // Closes the panel when it is on screen, else opens it.
    void toggle();
    void show();
    // Hides the panel at once; it is kept for the next opening.
    void close();
    bool isVisible() const;

    // The panel, once made; and the view it hosts.
    QuickAccessPanel* panel() const { return m_panel.get(); }
    QuickAccessView* view() const;

private:
    void makePanel();

    UserDefaults& m_defaults;
    ToastManager& m_toasts;
    std::unique_ptr<KeyboardFocusReports> m_focusReports;
    LivePromptIndex* m_library = nullptr;
    // What the rows of the library measured, kept from one opening to the next.
    std::unique_ptr<QuickAccessRowHeights> m_rowHeights;
    std::unique_ptr<QuickAccessPanel> m_panel;
};
