/*
 * Builds the menu shown when no window is open and keeps two of its items current. The constructor
 * creates four actions, wires three of them to this object's signals and the update action
 * straight to the updater, then fills the two changing labels. Later changes to either hotkey
 * setting relabel Quick Access, and each updater state change relabels and enables or disables
 * Check for Updates.
 */
#include "app/MenuBarContent.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/updates/UpdateManager.h"

#include <QMenu>

// The order of the addAction calls is the order of the items in the menu, with a separator after
// each of the first three.
MenuBarContent::MenuBarContent(UserDefaults& defaults, UpdateManager& updater, ShortcutText shortcutText,
                               QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_updater(updater)
    , m_shortcutText(std::move(shortcutText))
    , m_menu(std::make_unique<QMenu>()) {
    m_menu->setObjectName(QStringLiteral("menuBarContent"));

    // Created with no text; updateQuickAccessItem at the end of the constructor gives it its
    // label.
    m_quickAccess = m_menu->addAction(QString());
    m_quickAccess->setObjectName(QStringLiteral("quickAccessAction"));
    connect(m_quickAccess, &QAction::triggered, this, &MenuBarContent::quickAccessRequested);
    m_menu->addSeparator();

    m_openMainWindow = m_menu->addAction(tr("Open Corvanthine"));
    m_openMainWindow->setObjectName(QStringLiteral("openMainWindowAction"));
    connect(m_openMainWindow, &QAction::triggered, this, &MenuBarContent::openMainWindowRequested);
    m_menu->addSeparator();

    m_checkForUpdates = m_menu->addAction(QString());
    m_checkForUpdates->setObjectName(QStringLiteral("checkForUpdatesAction"));
    // Goes to the updater directly, with no signal of this class in between.
    connect(m_checkForUpdates, &QAction::triggered, &m_updater, &UpdateManager::checkForUpdates);
    m_menu->addSeparator();

    m_quit = m_menu->addAction(tr("Quit Corvanthine"));
    m_quit->setObjectName(QStringLiteral("quitAction"));
    connect(m_quit, &QAction::triggered, this, &MenuBarContent::quitRequested);

    // Any other setting that changes leaves the menu alone.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::globalHotkeyModifiers || key == SettingsKeys::globalHotkeyKeyCode)
            updateQuickAccessItem();
    });
    connect(&m_updater, &UpdateManager::stateChanged, this, &MenuBarContent::updateUpdatesItem);

    // Both labels depend on state that only exists once the actions do, so they are filled last.
    updateQuickAccessItem();
    updateUpdatesItem();
}

MenuBarContent::~MenuBarContent() = default;

QString MenuBarContent::hotkeyDisplayString() const {
    const qint64 modifiers =
        m_defaults.integerValue(SettingsKeys::globalHotkeyModifiers, SettingsDefaults::globalHotkeyModifiers);
    const qint64 keyCode =
        m_defaults.integerValue(SettingsKeys::globalHotkeyKeyCode, SettingsDefaults::globalHotkeyKeyCode);
    // With no formatter the shortcut part is empty, and the item reads "Quick Access ()".
    return m_shortcutText ? m_shortcutText(modifiers, keyCode) : QString();
}

void MenuBarContent::updateQuickAccessItem() {
    // A menu reads "&" as the mark of a mnemonic; the shortcut's key may be that character itself.
    QString shortcut = hotkeyDisplayString();
    // For example "Ctrl+&" becomes "Ctrl+&&", which the menu shows as "Ctrl+&" with no mnemonic.
    shortcut.replace(QLatin1Char('&'), QLatin1String("&&"));
    m_quickAccess->setText(tr("Quick Access (") + shortcut + QLatin1Char(')'));
}

void MenuBarContent::updateUpdatesItem() {
    QString title = tr("Check for Updates");
    // The suffix is added to the translated title, giving "Check for Updates (Available!)".
    if (m_updater.updateAvailable())
        title += tr(" (Available!)");
    m_checkForUpdates->setText(title);
    // Disabled while a check runs, and where there is no update feed to check.
    m_checkForUpdates->setEnabled(m_updater.canCheckForUpdates());
}
