/*
 * Builds the settings pane for the global shortcut: a title, an explanation, a recorder view
 * driven by the ShortcutRecording's HotkeyRecorder, and a notice card whose button opens the
 * permission guide. The shortcut on display comes from showShortcut, which runs once at
 * construction, on every recordingChanged from the recorder and on a change to either stored
 * hotkey setting. The permission flag starts false and is refreshed from PermissionManager only in
 * showEvent. The notice's visibility follows that flag, and the recording helper reads it through
 * a callback each time it asks.
 */
#include "ui/shortcut/HotkeySettingsView.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyRecorder.h"
#include "logic/shortcut/PermissionManager.h"
#include "logic/shortcut/ShortcutRecording.h"
#include "logic/shortcut/ShortcutSettings.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/shortcut/AccessibilityPermissionView.h"
#include "ui/shortcut/HotkeyRecorderView.h"
#include "ui/shortcut/PermissionTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The callback given to ShortcutRecording reads m_hasAccessibilityPermission when it is called, so
// it sees each later refresh from checkAccessibilityPermission rather than the value at
// construction.
HotkeySettingsView::HotkeySettingsView(UserDefaults& defaults, HotkeyManager& hotkeys, PermissionManager& permissions,
                                       QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_permissions(permissions)
    , m_recording(new ShortcutRecording(defaults, hotkeys, HotkeyRecorder::Mode::SettingsPane, this,
                                        [this] { return m_hasAccessibilityPermission; })) {
    setObjectName(QStringLiteral("hotkeySettingsView"));

    auto* title = new TonedLabel(tr("Global Hotkey"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    auto* explanation = new TonedLabel(tr("Press a keyboard shortcut to quickly access your prompts from anywhere."),
                                       TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    explanation->setWordWrap(true);

    // recorder() dereferences m_recording, which the initializer list has already built by this
    // point.
    m_recorderView =
        new HotkeyRecorderView(recorder(), {tr("Record"), tr("Stop"), paletteTone(Tone::Accent), 12}, this);

    // The fill is computed from the palette it is handed: the accent colour at 10 % opacity.
    m_notice = new Card(
        {[](const QPalette& palette) { return withOpacity(toneColor(palette, Tone::Accent), 0.1); }, {}, 6, 1}, this);
    m_notice->setObjectName(QStringLiteral("permissionNotice"));
    auto* noticeText = new TonedLabel(PermissionTexts::paneNotice(), TextStyle::Caption, QFont::Normal,
                                      Tone::AccentForeground, m_notice);
    noticeText->setObjectName(QStringLiteral("permissionNoticeText"));
    auto* showHowButton = new SymbolButton(
        {{}, PermissionTexts::showHow(), TextStyle::Caption, QFont::Normal, Tone::AccentForeground}, m_notice);
    showHowButton->setObjectName(QStringLiteral("showHowButton"));
    // Clicking opens the guide only if none is showing; see presentPermissionGuide.
    connect(showHowButton, &QAbstractButton::clicked, this, &HotkeySettingsView::presentPermissionGuide);
    auto* noticeTexts = new QVBoxLayout;
    noticeTexts->setSpacing(4);
    noticeTexts->addWidget(noticeText);
    noticeTexts->addWidget(showHowButton, 0, Qt::AlignLeft);
    auto* noticeLayout = new QHBoxLayout(m_notice);
    noticeLayout->setContentsMargins(8, 8, 8, 8);
    noticeLayout->setSpacing(8);
    noticeLayout->addWidget(
        new SymbolIcon(QStringLiteral("info.circle.fill"), 16, paletteTone(Tone::AccentForeground), m_notice), 0,
        Qt::AlignVCenter);
    noticeLayout->addLayout(noticeTexts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(explanation);
    layout->addWidget(m_recorderView);
    layout->addWidget(m_notice);
    // The flag is still false here, so the notice starts visible until the first showEvent checks
    // the real answer.
    m_notice->setVisible(!m_hasAccessibilityPermission);

    // A fresh press is shown as soon as the recorder reports it, before it reaches the settings.
    connect(&recorder(), &HotkeyRecorder::recordingChanged, this, &HotkeySettingsView::showShortcut);
    // Only the two keys that make up the stored shortcut redraw the recorder; every other settings
    // change is ignored.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::globalHotkeyKeyCode || key == SettingsKeys::globalHotkeyModifiers)
            showShortcut();
    });
    showShortcut();
}

HotkeySettingsView::~HotkeySettingsView() {
    // Ends a recording now, while the pane is still whole; the recorder then re-registers the shortcut.
    recorder().stopRecording();
}

HotkeyRecorder& HotkeySettingsView::recorder() const {
    return m_recording->recorder();
}

AccessibilityPermissionView* HotkeySettingsView::permissionGuide() const {
    return m_guide;
}

// The permission is asked again on every show, so a change made while the pane was hidden appears
// the next time it opens.
void HotkeySettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    checkAccessibilityPermission();
}

void HotkeySettingsView::checkAccessibilityPermission() {
    m_hasAccessibilityPermission = m_permissions.isTrustedNow();
    m_notice->setVisible(!m_hasAccessibilityPermission);
}

void HotkeySettingsView::showShortcut() {
    // The press just recorded, else the stored shortcut.
    if (const std::optional<MacKeyPress>& recorded = recorder().recorded()) {
        m_recorderView->setShortcut(recorded->modifierFlags, recorded->keyCode);
        return;
    }
    // Reached when the recorder holds no press, for example before any recording or after one
    // ends.
    const StoredShortcut stored = readStoredShortcut(m_defaults);
    m_recorderView->setShortcut(stored.modifierFlags, stored.keyCode);
}

void HotkeySettingsView::presentPermissionGuide() {
    // m_guide is a QPointer, so it becomes null when the guide is destroyed; further clicks while
    // it is open do nothing, and the next click after it closes opens a new one.
    if (!m_guide)
        m_guide = AccessibilityPermissionView::openOver(m_permissions, this);
}
