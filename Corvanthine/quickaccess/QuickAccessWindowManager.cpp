#include "QuickAccessWindowManager.h"

#include "QuickAccessPanel.h"
#include "QuickAccessPlacement.h"
#include "QuickAccessView.h"
#include "library/LivePromptIndex.h"
#include "platform/WindowTranslucency.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

QuickAccessWindowManager::QuickAccessWindowManager(UserDefaults& defaults, ToastManager& toasts, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_toasts(toasts) {
    // Like a floating panel of its kind, it goes away when the user turns to another program. Only
    // once it has had the focus: the news that the application lost the focus when the panel last
    // closed may arrive just after it was opened again.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_panel && m_panel->wasActivatedSinceShown())
            close();
    });
}

QuickAccessWindowManager::~QuickAccessWindowManager() = default;

void QuickAccessWindowManager::setLibrary(LivePromptIndex* library) {
    if (library == m_library)
        return;
    close();
    if (m_panel)
        m_panel->discardView(); // it reads the previous library

    m_library = library;
}

bool QuickAccessWindowManager::isVisible() const {
    return m_panel && m_panel->isVisible();
}

QuickAccessView* QuickAccessWindowManager::view() const {
    return m_panel ? m_panel->view() : nullptr;
}

void QuickAccessWindowManager::toggle() {
    if (isVisible())
        close();
    else
        show();
}

void QuickAccessWindowManager::close() {
    if (m_panel)
        m_panel->hide();
}

void QuickAccessWindowManager::makePanel() {
    if (m_panel)
        return;
    m_panel = std::make_unique<QuickAccessPanel>();
}

void QuickAccessWindowManager::show() {
    if (!m_library)
        return;
    makePanel();
    auto* view = new QuickAccessView(*m_library, m_defaults, m_toasts);
    connect(view, &QuickAccessView::closeRequested, this, &QuickAccessWindowManager::close);
    m_panel->setView(view);

    QList<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    std::optional<ScreenArea> primary;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        primary = ScreenArea{screen->geometry(), screen->availableGeometry()};
    m_panel->setGeometry(
        quickAccessPanelFrame(QCursor::pos(), screens, primary, m_panel->geometry(), QuickAccessPanel::contentSize));

    m_panel->setTranslucencyAvailable(WindowTranslucency::isAvailable());
    m_panel->setWindowOpacity(0.0);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    // A window hidden and shown again before the platform reported the focus as gone stays Qt's
    // focus window, so the activation changes nothing and the widgets never hear of it: the
    // search field would stay without the keyboard. Hand the activation over explicitly.
    if (QGuiApplication::focusWindow() == m_panel->windowHandle() && QApplication::activeWindow() != m_panel.get()) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(m_panel.get());
        QT_WARNING_POP
    }
    QTimer::singleShot(0, m_panel.get(), [panel = m_panel.get()] { panel->fadeIn(); });
}
