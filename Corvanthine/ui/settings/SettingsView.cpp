/*
 * Runs the settings sheet: a title, a tab picker, the page of the selected tab, and Done. Only one
 * tab page exists at a time. buildTab deletes the current page and makes the one for m_selectedTab
 * whenever setSelectedTab changes the tab. The data export and import view model is made once for
 * the sheet and handed to each Advanced page, so its state outlives a switch of tabs. The Advanced
 * page's help request opens the log-export sheet, at most one at a time.
 */
#include "ui/settings/SettingsView.h"

#include "logic/backup/DataExportImportViewModel.h"
#include "ui/kit/Card.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/SegmentedTabBar.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/TextInputFocus.h"
#include "ui/settings/AdvancedSettingsTab.h"
#include "ui/settings/DebugLogsSettingsView.h"
#include "ui/settings/GeneralSettingsTab.h"
#include "ui/settings/LogExportHelpView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int sidePadding = 32;

// Puts `widget` last in its window's Tab order. A widget made after it joins the order behind it.
void keepLastInTabOrder(QWidget* widget) {
    // A window's previous widget in the focus chain is the last one of that chain. Walking back
    // past widgets that take no focus finds the last real Tab stop.
    QWidget* last = widget->window()->previousInFocusChain();
    while (last != widget && last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    // If that stop is the widget itself, it is already last; otherwise it moves behind that stop.
    // For a page made after Done, the chain ends with Done and then the page's controls, so Done
    // is moved behind the last of them.
    if (last != widget)
        QWidget::setTabOrder(last, widget);
}

} // namespace

SettingsView::SettingsView(const SettingsServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_dataExportImportSettings(new DataExportImportViewModel(services.backupTasks, this)) {
    setObjectName(QStringLiteral("settingsView"));
    setWindowTitle(tr("Settings"));
    makeSheetWindow(this);
    setFixedSize(sheetWidth, sheetHeight);

    auto* title = new QLabel(tr("Settings"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(textStyleFont(font(), TextStyle::Title, QFont::DemiBold));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(sidePadding, 32, sidePadding, 24);
    header->addWidget(title);
    header->addStretch();

    m_tabPicker = new SegmentedTabBar(this);
    m_tabPicker->setObjectName(QStringLiteral("tabPicker"));
    // Tabs are added in allSettingsTabs order, so a tab index and a position in that list name the
    // same tab.
    for (SettingsTab tab : allSettingsTabs)
        m_tabPicker->addTab(settingsTabRawValue(tab));
    connect(m_tabPicker, &QTabBar::currentChanged, this,
            [this](int index) { setSelectedTab(allSettingsTabs.at(std::size_t(index))); });
    auto* picker = new QHBoxLayout;
    picker->setContentsMargins(sidePadding, 0, sidePadding, 16);
    picker->addWidget(m_tabPicker);

    m_doneButton = new ProminentButton(tr("Done"), this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setDefault(true);
    m_doneButton->setMinimumWidth(80);
    connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottomBar = new QHBoxLayout;
    bottomBar->setContentsMargins(sidePadding, 20, sidePadding, 20);
    bottomBar->addStretch();
    bottomBar->addWidget(m_doneButton);

    auto* divider = new QHBoxLayout;
    divider->setContentsMargins(sidePadding, 0, sidePadding, 0);
    divider->addWidget(makeDivider(Qt::Horizontal, this));

    m_tabArea = new QVBoxLayout;
    m_tabArea->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addLayout(picker);
    layout->addLayout(m_tabArea, 1);
    layout->addLayout(divider);
    layout->addLayout(bottomBar);
    buildTab();
}

void SettingsView::setSelectedTab(SettingsTab tab) {
    const int index = int(std::find(allSettingsTabs.begin(), allSettingsTabs.end(), tab) - allSettingsTabs.begin());
    // The nested call builds the page. On return, the check below finds the tab already chosen and
    // stops, so a change made by code builds one page, not two.
    if (m_tabPicker->currentIndex() != index)
        m_tabPicker->setCurrentIndex(index); // comes back here through currentChanged
    // The m_tabPage test still builds a page when none exists yet.
    if (tab == m_selectedTab && m_tabPage)
        return;
    m_selectedTab = tab;
    buildTab();
}

void SettingsView::buildTab() {
    delete m_tabPage;
    if (m_selectedTab == SettingsTab::General) {
        m_tabPage = new GeneralSettingsTab(m_services, this);
    } else {
        auto* advanced = new AdvancedSettingsTab(m_services, *m_dataExportImportSettings, this);
        // Connected afresh for each new page; the old page's connection ends when that page is
        // deleted.
        connect(advanced->debugLogs(), &DebugLogsSettingsView::helpRequested, this,
                &SettingsView::presentLogExportHelp);
        m_tabPage = advanced;
    }
    // A push button in a dialog takes Return for itself once it has had the focus; here Return is Done's.
    for (QPushButton* button : m_tabPage->findChildren<QPushButton*>())
        button->setAutoDefault(false);
    m_tabArea->addWidget(m_tabPage);
    // Made after "Done", the page's controls would follow it under Tab; they are above it.
    keepLastInTabOrder(m_doneButton);
}

void SettingsView::keyPressEvent(QKeyEvent* event) {
    // A text field lets Return pass on (it has no use for it); it still ends its editing, not the sheet.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && isTextInput(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SettingsView::presentLogExportHelp() {
    // A second request while the help is open does nothing.
    if (m_logExportHelp)
        return;
    auto* help = new LogExportHelpView(this);
    m_logExportHelp = help;
    // On close, the pointer is cleared first so the next request opens a fresh sheet, and the
    // sheet is deleted once control returns to the event loop.
    connect(help, &QDialog::finished, this, [this, help] {
        m_logExportHelp = nullptr;
        help->deleteLater();
    });
    help->open();
}
