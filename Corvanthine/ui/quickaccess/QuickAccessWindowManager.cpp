#include "ui/quickaccess/QuickAccessWindowManager.h"

#include "logic/quickaccess/QuickAccessPlacement.h"
#include "logic/search/LivePromptIndex.h"
#include "platform/KeyboardFocusReports.h"
#include "platform/WindowTranslucency.h"
#include "ui/quickaccess/QuickAccessPanel.h"
#include "ui/quickaccess/QuickAccessRowHeights.h"
#include "ui/quickaccess/QuickAccessView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <optional>

QuickAccessWindowManager::QuickAccessWindowManager(UserDefaults& defaults, ToastManager& toasts, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_toasts(toasts)
    , m_focusReports(KeyboardFocusReports::forThisSession()) {
    // Like a floating panel of its kind, it goes away when the user turns to another program. The
    // notice can be late: Qt reports a focus loss only after a grace period, so the loss caused by
    // the panel's own last closing may be reported after a quick press has opened it again.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_panel && m_panel->hasLostTheFocus())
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
    m_rowHeights = library ? std::make_unique<QuickAccessRowHeights>() : nullptr;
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
    // A compositing manager may have started or stopped since the panel was made, and whether the
    // window is see-through is settled when it is created: then it is made again, where it was.
    const bool translucent = WindowTranslucency::isAvailable();
    if (m_panel && m_panel->isTranslucent() == translucent)
        return;
    std::optional<QRect> previousFrame;
    if (m_panel)
        previousFrame = m_panel->geometry();
    m_panel = std::make_unique<QuickAccessPanel>(m_focusReports.get(), translucent);
    if (previousFrame)
        m_panel->setGeometry(*previousFrame);
}

void QuickAccessWindowManager::show() {
    if (!m_library)
        return;
    makePanel();
    auto* view = new QuickAccessView(*m_library, *m_rowHeights, m_defaults, m_toasts);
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

    m_panel->setWindowOpacity(0.0);
    m_panel->show();
    m_panel->takeKeyboardFocus();
    QTimer::singleShot(0, m_panel.get(), [panel = m_panel.get()] { panel->fadeIn(); });
}
