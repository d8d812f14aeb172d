/*
 * Builds the updates section from the update manager and keeps it in step with it. The constructor
 * creates the toggles, notes and check row, reads the stored flags, and only then connects its
 * signals. From then on, toggling automatic checks writes straight to the manager, the button
 * starts a check, and the manager's stateChanged refreshes the whole section through
 * showUpdaterState. readUpdaterFlags runs again on every show, so the toggles follow the manager
 * rather than what they last displayed.
 */
#include "ui/settings/UpdateSettingsView.h"

#include "logic/updates/UpdateManager.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/Card.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/settings/StatusMessageRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* makeNote(const QString& text, QWidget* parent) {
    auto* note = new TonedLabel(text, TextStyle::Caption, QFont::Normal, Tone::Secondary, parent);
    note->setWordWrap(true);
    return note;
}

} // namespace

UpdateSettingsView::UpdateSettingsView(UpdateManager& updaterManager, QWidget* parent)
    : QWidget(parent)
    , m_updaterManager(updaterManager) {
    setObjectName(QStringLiteral("updateSettings"));
    auto* title = new TonedLabel(tr("Updates"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);

    m_automaticChecks = new QCheckBox(tr("Automatically check for updates"), this);
    m_automaticChecks->setObjectName(QStringLiteral("automaticChecksToggle"));
    m_automaticChecks->setToolTip(tr("Check for updates automatically when the app starts"));
    m_automaticDownloads = new QCheckBox(tr("Automatically download updates"), this);
    m_automaticDownloads->setObjectName(QStringLiteral("automaticDownloadsToggle"));
    // Nothing here enables this toggle again; it only shows the stored choice.
    m_automaticDownloads->setEnabled(false);
    m_downloadsNote = makeNote(
        tr("Corvanthine shows a found update with a link to it; it never downloads or installs one by itself."), this);
    m_downloadsNote->setObjectName(QStringLiteral("downloadsNote"));
    m_noFeedNote = makeNote(tr("This build of Corvanthine has no update feed, so it does not look for updates."), this);
    m_noFeedNote->setObjectName(QStringLiteral("noFeedNote"));
    // The flags are read before the toggled connection exists, so setting the first state never
    // writes back to the manager.
    readUpdaterFlags();
    // The choice is stored at once, and the downloads row is shown or hidden to match it.
    connect(m_automaticChecks, &QCheckBox::toggled, this, [this](bool on) {
        m_updaterManager.setAutomaticallyChecksForUpdates(on);
        showAutomaticDownloads();
    });

    auto* checkNow = new QPushButton(tr("Check for Updates Now"), this);
    checkNow->setObjectName(QStringLiteral("checkNowButton"));
    m_checkNow = checkNow;
    // The button is wired straight to the manager. Whether it can be pressed is set by
    // canCheckForUpdates in showUpdaterState.
    connect(m_checkNow, &QAbstractButton::clicked, &m_updaterManager, &UpdateManager::checkForUpdates);
    m_spinner = new ActivityIndicator(16, 0.8, this);
    m_spinner->setObjectName(QStringLiteral("updateSpinner"));
    m_updateAvailable =
        new PaletteLabel(tr("Update Available!"), TextStyle::Caption, QFont::Normal, successColor, this);
    m_updateAvailable->setObjectName(QStringLiteral("updateAvailableLabel"));
    connect(&m_updaterManager, &UpdateManager::stateChanged, this, &UpdateSettingsView::showUpdaterState);

    auto* toggles = new QVBoxLayout;
    toggles->setSpacing(8);
    toggles->addWidget(m_noFeedNote);
    toggles->addWidget(m_automaticChecks);
    toggles->addWidget(m_automaticDownloads);
    toggles->addWidget(m_downloadsNote);
    toggles->addSpacing(4);
    toggles->addWidget(makeDivider(Qt::Horizontal, this));
    toggles->addSpacing(4);
    auto* checkRow = new QHBoxLayout;
    checkRow->setSpacing(8);
    checkRow->addWidget(m_checkNow);
    checkRow->addWidget(m_spinner);
    checkRow->addWidget(m_updateAvailable);
    checkRow->addStretch();
    toggles->addLayout(checkRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addLayout(toggles);
    layout->addStretch();
    // This runs last because it touches every widget built above.
    showUpdaterState();
}

void UpdateSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The updater's values win over what the toggles showed.
    readUpdaterFlags();
}

void UpdateSettingsView::readUpdaterFlags() {
    // Without the blocker, setChecked would emit toggled and write the same value back to the
    // manager. The downloads toggle has no connection, so it needs no blocker.
    const QSignalBlocker checksBlocker(m_automaticChecks);
    m_automaticChecks->setChecked(m_updaterManager.automaticallyChecksForUpdates());
    m_automaticDownloads->setChecked(m_updaterManager.automaticallyDownloadsUpdates());
    showAutomaticDownloads();
}

void UpdateSettingsView::showAutomaticDownloads() {
    // Shown with automatic checks, as the choice that would follow them; only the note is true of it.
    const bool shown = m_automaticChecks->isChecked();
    m_automaticDownloads->setVisible(shown);
    // Without a feed the no-feed note already explains the section, so the downloads note stays
    // hidden.
    m_downloadsNote->setVisible(shown && m_updaterManager.hasUpdateFeed());
}

void UpdateSettingsView::showUpdaterState() {
    // A missing feed disables the checks toggle but keeps its stored state. For example, with no
    // feed and checks stored on, the toggle is checked but disabled, the downloads row stays
    // visible, its note is hidden and the no-feed note is shown.
    const bool hasFeed = m_updaterManager.hasUpdateFeed();
    m_noFeedNote->setVisible(!hasFeed);
    m_automaticChecks->setEnabled(hasFeed);
    showAutomaticDownloads();
    m_checkNow->setEnabled(m_updaterManager.canCheckForUpdates());
    m_spinner->setVisible(m_updaterManager.isCheckingForUpdates());
    m_updateAvailable->setVisible(m_updaterManager.updateAvailable());
}
