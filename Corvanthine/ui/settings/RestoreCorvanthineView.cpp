/*
 * Builds the factory-reset section and routes a reset through a confirmation. A click on the
 * button opens a ConfirmationAlert, whose queued confirmed signal runs
 * FactoryReset::performRestore. The outcome, if any, shows in the message row, which stays hidden
 * until then. FactoryReset reports its running state through isRestoringChanged, and showRestoring
 * relabels and disables the button for as long as it runs.
 */
#include "ui/settings/RestoreCorvanthineView.h"

#include "logic/settings/FactoryReset.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/settings/StatusMessageRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

RestoreCorvanthineView::RestoreCorvanthineView(ModelContext& context, UserDefaults& defaults, HotkeyManager& hotkeys,
                                               QWidget* parent)
    : QWidget(parent)
    , m_reset(new FactoryReset(context, defaults, hotkeys, this))
    , m_button(new ProminentButton(this))
    , m_message(new StatusMessageRow({QStringLiteral("checkmark.circle.fill"),
                                      QStringLiteral("exclamationmark.triangle.fill"), TextStyle::Caption, 8, 0},
                                     this)) {
    setObjectName(QStringLiteral("restoreSettings"));
    auto* symbol = new SymbolIcon(QStringLiteral("arrow.counterclockwise"), 28, paletteTone(Tone::Accent), this);
    auto* title = new TonedLabel(tr("Restore Corvanthine"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    auto* description = new TonedLabel(tr("Delete every prompt, tag, version, and reset all settings back to the "
                                          "fresh install defaults. This action cannot be undone."),
                                       TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    description->setWordWrap(true);

    m_message->setObjectName(QStringLiteral("restoreMessage"));
    // Hidden until a reset gives an outcome, so the section shows no empty row at first.
    m_message->hide();
    m_button->setObjectName(QStringLiteral("restoreButton"));
    m_button->setFill(errorColor);
    QFont buttonFont = textStyleFont(font(), TextStyle::Body, QFont::DemiBold);
    m_button->setFont(buttonFont);
    // Eighteen pixels above one line of the button font; a 16 pixel line gives a 34 pixel button.
    m_button->setMinimumHeight(QFontMetrics(buttonFont).height() + 18);
    // Expanding horizontally, so the button spans the section's width.
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, &RestoreCorvanthineView::confirmRestore);
    connect(m_reset, &FactoryReset::isRestoringChanged, this, &RestoreCorvanthineView::showRestoring);
    // Sets the idle label and enables the button before any signal has arrived.
    showRestoring(false);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(title);
    texts->addWidget(description);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(symbol, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addWidget(m_message);
    layout->addWidget(m_button);
}

void RestoreCorvanthineView::confirmRestore() {
    // No second alert while one is still shown, and none while a reset runs. m_confirmation is a
    // QPointer, so it turns null once the alert is destroyed.
    if (m_confirmation || m_reset->isRestoring())
        return;
    auto* alert = new ConfirmationAlert(tr("Restore Corvanthine?"),
                                        tr("All prompts, tags, versions, and settings will be permanently removed."),
                                        tr("Restore"), this);
    alert->setObjectName(QStringLiteral("restoreConfirmation"));
    alert->setSymbol(AlertSymbol::Warning);
    alert->actionButton()->setObjectName(QStringLiteral("confirmRestoreButton"));
    alert->cancelButton()->setObjectName(QStringLiteral("cancelRestoreButton"));
    // After the alert has gone, so nothing of it is left over the emptied library.
    connect(alert, &ConfirmationAlert::confirmed, this, &RestoreCorvanthineView::performRestore, Qt::QueuedConnection);
    m_confirmation = alert;
    alert->open();
}

void RestoreCorvanthineView::performRestore() {
    // With no outcome, the row keeps whatever it showed, and stays hidden if nothing has been
    // shown yet.
    if (const std::optional<StatusMessage> outcome = m_reset->performRestore()) {
        m_message->setMessage(outcome);
        m_message->show();
    }
}

void RestoreCorvanthineView::showRestoring(bool restoring) {
    // The label states the reason while the button is disabled, so a disabled button always reads
    // as a reset in progress.
    m_button->setText(restoring ? tr("Restoring...") : tr("Restore Corvanthine"));
    m_button->setEnabled(!restoring);
}
