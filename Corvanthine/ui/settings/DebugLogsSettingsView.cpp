/*
 * Builds the debug-logs section: a title row with a symbol, a caption on what the logs hold, and a
 * help button. The view opens nothing itself. A click is only forwarded as helpRequested, which
 * the owner must connect to show the help.
 */
#include "ui/settings/DebugLogsSettingsView.h"

#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DebugLogsSettingsView::DebugLogsSettingsView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("debugLogsSettings"));
    auto* title = new TonedLabel(tr("Debug Logs"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    // The symbol is as tall as one line of the title's font, so it lines up with the title text.
    const int symbolSide = QFontMetrics(title->font()).height();
    auto* symbol = new SymbolIcon(QStringLiteral("doc.text.magnifyingglass"), symbolSide, systemPurple, this);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(symbol);
    titleRow->addWidget(title);
    titleRow->addStretch();

    auto* description = new TonedLabel(tr("Export debug logs to help diagnose issues. Logs contain app events and "
                                          "errors but not your prompt content."),
                                       TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    description->setWordWrap(true);

    m_helpButton = new SymbolPushButton(QStringLiteral("info.circle"), tr("How to Export Logs"), this);
    m_helpButton->setObjectName(QStringLiteral("exportLogsHelpButton"));
    connect(m_helpButton, &QAbstractButton::clicked, this, &DebugLogsSettingsView::helpRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(titleRow);
    layout->addWidget(description);
    // Aligned left, so the button keeps its own width instead of stretching across the column.
    layout->addWidget(m_helpButton, 0, Qt::AlignLeft);
}
