/*
 * Shows one UpdateCheckResult, kept as a member copy, in a fixed-size sheet dialog. The
 * constructor chooses heading, details and symbol from the outcome, then adds either Open Download
 * Page with Close, only for an available update that has a link, or a single OK. The symbol pixmap
 * and the button symbols are set at construction and again on every palette change, so they follow
 * an appearance switch. openLink closes the dialog only when the desktop reports that it opened
 * the link.
 */
#include "ui/updates/UpdateResultDialog.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SheetWindow.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UpdateResultDialog::UpdateResultDialog(const UpdateCheckResult& result, QWidget* parent)
    : QDialog(parent)
    , m_result(result)
    , m_symbol(new QLabel(this))
    , m_buttons(new QDialogButtonBox(this))
    , m_heading(new QLabel(this))
    , m_details(new QLabel(this)) {
    makeSheetWindow(this);
    setWindowTitle(tr("Software Update"));

    QString heading;
    QString details;
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
        heading = tr("Corvanthine is up to date.");
        details = tr("Version %1 is the newest version available.").arg(result.installedVersion);
        break;
    case UpdateCheckResult::Outcome::UpdateAvailable:
        heading = tr("A new version of Corvanthine is available.");
        details =
            tr("Corvanthine %1 is available. You have version %2.").arg(result.newVersion, result.installedVersion);
        // With no link the note is added here and, by the check further down, the dialog offers
        // only OK.
        if (result.link.isEmpty())
            details += QLatin1Char(' ') + tr("The update feed names no page to get it from.");
        break;
    case UpdateCheckResult::Outcome::Failed:
        heading = tr("Could not check for updates.");
        details = result.reason;
        // Only a failure changes the symbol; the other outcomes keep the Information default.
        m_symbolKind = AlertSymbol::Warning;
        break;
    }

    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setText(heading);
    m_heading->setFont(textStyleFont(m_heading->font(), TextStyle::Title, QFont::Bold));

    m_details->setObjectName(QStringLiteral("details"));
    m_details->setTextFormat(Qt::PlainText); // reasons carry text from the network
    m_details->setText(details);
    m_details->setWordWrap(true);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_symbol->setObjectName(QStringLiteral("symbol"));
    m_symbol->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_heading);
    texts->addWidget(m_details);
    texts->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(m_symbol);
    body->addLayout(texts, 1);

    // Both conditions are needed: an update with an empty link gets the plain OK dialog.
    if (result.outcome == UpdateCheckResult::Outcome::UpdateAvailable && !result.link.isEmpty()) {
        // In this branch the box's accepted signal is not connected, so the open button closes the
        // dialog only through openLink's success.
        m_openButton = m_buttons->addButton(tr("Open Download Page"), QDialogButtonBox::AcceptRole);
        m_openButton->setObjectName(QStringLiteral("openLinkButton"));
        m_openButton->setDefault(true);
        m_buttons->addButton(QDialogButtonBox::Close);
        connect(m_openButton, &QPushButton::clicked, this, &UpdateResultDialog::openLink);
        // Close has the reject role, so it and Escape both end the dialog without opening
        // anything.
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    } else {
        m_buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addWidget(m_buttons);
    // The dialog's size follows the layout's size hint; the 320 to 420 px bounds on the details
    // label set where long text wraps.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_details->setMinimumWidth(320);
    m_details->setMaximumWidth(420);
    applySymbols();
}

void UpdateResultDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A palette change can switch between light and dark, so the symbols are drawn again in the
    // new colours.
    if (event->type() == QEvent::PaletteChange)
        applySymbols();
}

void UpdateResultDialog::applySymbols() {
    m_symbol->setPixmap(alertSymbolPixmap(m_symbolKind, this));
    useOwnButtonSymbols(m_buttons);
}

void UpdateResultDialog::openLink() {
    // openUrl's return value decides the result: true closes the dialog as accepted.
    if (QDesktopServices::openUrl(m_result.link)) {
        accept();
        return;
    }
    // Keep the dialog open with the address on show, so the user can still copy it.
    m_details->setText(tr("Could not open a browser. The page is at %1").arg(m_result.link.toString()));
}
