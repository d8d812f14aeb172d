#include "ui/settings/LaunchAtLoginSettingsView.h"

#include "logic/settings/LaunchAtLoginSwitch.h"
#include "ui/kit/ToggleSwitch.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/settings/StatusMessageRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LaunchAtLoginSettingsView::LaunchAtLoginSettingsView(LoginItemService& service, QWidget* parent)
    : QWidget(parent)
    , m_model(new LaunchAtLoginSwitch(service, this))
    , m_toggle(new ToggleSwitch(this))
    , m_message(new StatusMessageRow(
          {QStringLiteral("checkmark.circle"), QStringLiteral("exclamationmark.triangle"), TextStyle::Caption, 6, 22},
          this)) {
    setObjectName(QStringLiteral("launchAtLoginSettings"));
    auto* title = new TonedLabel(tr("Launch at Login"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    auto* description = new TonedLabel(tr("Keep Corvanthine ready the moment you log in. You can always open the "
                                          "main window later from the tray icon, or by starting Corvanthine again."),
                                       TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    description->setWordWrap(true);

    m_toggle->setObjectName(QStringLiteral("launchAtLoginToggle"));
    m_toggle->setAccessibleName(tr("Launch at Login"));
    m_message->setObjectName(QStringLiteral("launchAtLoginMessage"));
    // Only a change the user makes with the switch registers anything.
    connect(m_toggle, &ToggleSwitch::switchedByUser, m_model, &LaunchAtLoginSwitch::userChanged);
    connect(m_model, &LaunchAtLoginSwitch::changed, this, &LaunchAtLoginSettingsView::showModel);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(title);
    texts->addWidget(description);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addLayout(texts, 1);
    top->addWidget(m_toggle, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(m_message);
    layout->addStretch();
    showModel();
}

void LaunchAtLoginSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model->refreshStatus();
}

void LaunchAtLoginSettingsView::showModel() {
    m_toggle->setCheckedQuietly(m_model->launchAtLogin());
    // The switch stays enabled while a change is applied: the entry is written within the click or key
    // press that asked for it, so nothing could reach the switch meanwhile, and the model ignores a
    // change made then. Disabling it would only send the keyboard focus on to the next control.
    m_message->setMessage(m_model->feedbackMessage());
}
