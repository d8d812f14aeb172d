/*
 * A fixed-size sheet dialog: a title, a tab bar, one stacked page for each entry in
 * allSettingsTabs, a divider and a Done button. The bar and the stack are created in the same
 * order, so an index means the same tab in both, and setSelectedTab keeps them in step.
 * addSettingsCard gives a page its column layout on the first card it adds. setShortcutPane puts a
 * pane above whatever the first page already holds.
 */
#include "SettingsView.h"

#include "analysis/ModelProviderSettingsView.h"
#include "analysis/VodezoZaruzoSettingsView.h"
#include "backup/DataExportImportView.h"
#include "backup/DataExportImportViewModel.h"
#include "library/FilledShape.h"
#include "library/SemanticStyle.h"
#include "library/SheetWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// Shared by the header, the tab picker, the page columns, the divider and the bottom bar, so all
// their edges line up.
constexpr int sidePadding = 32;

// A 1-pixel line painted in the separator colour of the current palette each time, so it follows
// palette changes.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), separatorColor(palette()));
    }
};

// Adds a settings card to a tab: the section on a rounded control background, padded 20.
void addSettingsCard(QWidget* tab, QWidget* section) {
    // The first card creates the page's column with a trailing stretch; later cards reuse that
    // column.
    auto* layout = qobject_cast<QVBoxLayout*>(tab->layout());
    if (!layout) {
        layout = new QVBoxLayout(tab);
        layout->setContentsMargins(sidePadding, 0, sidePadding, 40);
        layout->setSpacing(24);
        layout->addStretch();
    }
    auto* card = new FilledShape([](const QPalette& palette) { return palette.color(QPalette::Base); }, 12, tab);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 20, 20, 20);
    cardLayout->addWidget(section);
    // Inserted before the trailing stretch, so cards keep their order at the top of the page.
    layout->insertWidget(layout->count() - 1, card);
}

} // namespace

SettingsView::SettingsView(UserDefaults& defaults, UpdateManager& updaterManager, ModelContext& context,
                           QWidget* parent)
    : QDialog(parent)
    , m_defaults(defaults)
    , m_updaterManager(updaterManager)
    , m_dataExportImportSettings(new DataExportImportViewModel(this)) {
    setObjectName(QStringLiteral("settingsView"));
    setWindowTitle(tr("Settings"));
    makeSheetWindow(this);
    setFixedSize(sheetWidth, sheetHeight);

    auto* title = new QLabel(tr("Settings"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setFont(textStyleFont(font(), TextStyle::LargeTitle, QFont::DemiBold));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(sidePadding, 32, sidePadding, 24);
    header->addWidget(title);
    header->addStretch();

    m_tabPicker = new QTabBar(this);
    m_tabPicker->setObjectName(QStringLiteral("tabPicker"));
    m_tabPicker->setExpanding(true);
    m_tabPicker->setDocumentMode(true);
    m_tabContent = new QStackedWidget(this);
    m_tabContent->setObjectName(QStringLiteral("tabContent"));
    // Tabs and pages are added in the same order, so tab index i shows page i.
    for (SettingsTab tab : allSettingsTabs) {
        m_tabPicker->addTab(settingsTabRawValue(tab));
        // Each tab is a column of settings cards.
        auto* page = new QWidget(m_tabContent);
        page->setObjectName(tab == SettingsTab::General ? QStringLiteral("generalTab") : QStringLiteral("advancedTab"));
        m_tabContent->addWidget(page);
    }
    // Pages are addressed by index: 0 and 1 are the first two entries of allSettingsTabs.
    addSettingsCard(m_tabContent->widget(0), new VodezoZaruzoSettingsView(m_defaults));
    addSettingsCard(m_tabContent->widget(1), new ModelProviderSettingsView(m_defaults));
    addSettingsCard(m_tabContent->widget(1),
                    new DataExportImportView(context, *m_dataExportImportSettings, {}, m_tabContent->widget(1)));
    // Any change of tab in the bar, by the user or by code, goes through setSelectedTab.
    connect(m_tabPicker, &QTabBar::currentChanged, this,
            [this](int index) { setSelectedTab(allSettingsTabs.at(std::size_t(index))); });
    auto* picker = new QHBoxLayout;
    picker->setContentsMargins(sidePadding, 0, sidePadding, 16);
    picker->addWidget(m_tabPicker);

    auto* doneButton = new QPushButton(tr("Done"), this);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    // As the default button, Done is also triggered by Enter and accepts the dialog.
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottomBar = new QHBoxLayout;
    bottomBar->setContentsMargins(sidePadding, 20, sidePadding, 20);
    bottomBar->addStretch();
    bottomBar->addWidget(doneButton);

    auto* divider = new QHBoxLayout;
    divider->setContentsMargins(sidePadding, 0, sidePadding, 0);
    divider->addWidget(new Divider(this));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addLayout(picker);
    // A stretch factor of 1 gives the pages all the height that the header, picker and bottom bar
    // leave over.
    layout->addWidget(m_tabContent, 1);
    layout->addLayout(divider);
    layout->addLayout(bottomBar);
}

void SettingsView::setSelectedTab(SettingsTab tab) {
    m_selectedTab = tab;
    const int index = int(std::find(allSettingsTabs.begin(), allSettingsTabs.end(), tab) - allSettingsTabs.begin());
    // The guard avoids a second currentChanged. When this call comes from that signal, the bar
    // already shows the index, so nothing is re-entered.
    if (m_tabPicker->currentIndex() != index)
        m_tabPicker->setCurrentIndex(index);
    // The stack is set on every call, so it follows even when the bar was already on that index.
    m_tabContent->setCurrentIndex(index);
}

// Inserts the pane at index 0 of the first page, above its cards and not wrapped in a card. If the
// page has no column yet, one with a trailing stretch is created first.
void SettingsView::setShortcutPane(QWidget* pane) {
    QWidget* general = m_tabContent->widget(0);
    auto* column = qobject_cast<QVBoxLayout*>(general->layout());
    if (!column) {
        column = new QVBoxLayout(general);
        column->setContentsMargins(sidePadding, 8, sidePadding, 8);
        column->addStretch();
    }
    column->insertWidget(0, pane);
    m_shortcutPane = pane;
}
