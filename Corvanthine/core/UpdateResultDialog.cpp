/*
 * Builds a fixed-size dialog from one UpdateCheckResult. The constructor picks the heading,
 * details and icon by outcome, sets the icon beside the texts, and adds a button row. Open
 * Download Page appears only for an available update that has a link; openLink closes the dialog
 * when a browser opens and otherwise keeps it up showing the address.
 */
#include "UpdateResultDialog.h"

#include "library/SemanticStyle.h"
#include "library/SheetWindow.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

UpdateResultDialog::UpdateResultDialog(const UpdateCheckResult& result, QWidget* parent)
    : QDialog(parent)
    , m_result(result)
    , m_heading(new QLabel(this))
    , m_details(new QLabel(this)) {
    makeSheetWindow(this);
    setWindowTitle(tr("Software Update"));

    QString heading;
    QString details;
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    // Failed shows the reason it carries as the details under a warning icon; the other outcomes
    // keep the information icon.
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
        heading = tr("Corvanthine is up to date.");
        details = tr("Version %1 is the newest version available.").arg(result.installedVersion);
        break;
    case UpdateCheckResult::Outcome::UpdateAvailable:
        heading = tr("A new version of Corvanthine is available.");
        details =
            tr("Corvanthine %1 is available. You have version %2.").arg(result.newVersion, result.installedVersion);
        // With no link there is no button to follow, so the text says why.
        if (result.link.isEmpty())
            details += QLatin1Char(' ') + tr("The update feed names no page to get it from.");
        break;
    case UpdateCheckResult::Outcome::Failed:
        heading = tr("Could not check for updates.");
        details = result.reason;
        icon = QStyle::SP_MessageBoxWarning;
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

    auto* iconLabel = new QLabel(this);
    // The style's message-box metric makes the icon match the size of the style's own message
    // boxes.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));
    iconLabel->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_heading);
    texts->addWidget(m_details);
    texts->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(iconLabel);
    body->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(this);
    // The Open button has the accept role, but accepted is left unconnected here, so a click only
    // runs openLink, which decides whether to close; Close emits rejected.
    if (result.outcome == UpdateCheckResult::Outcome::UpdateAvailable && !result.link.isEmpty()) {
        m_openButton = buttons->addButton(tr("Open Download Page"), QDialogButtonBox::AcceptRole);
        m_openButton->setObjectName(QStringLiteral("openLinkButton"));
        m_openButton->setDefault(true);
        buttons->addButton(QDialogButtonBox::Close);
        connect(m_openButton, &QPushButton::clicked, this, &UpdateResultDialog::openLink);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    } else {
        // Only one button here, so accepting and closing are the same thing.
        buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // With the details held to 320–420 px, long texts wrap rather than widen the fixed-size
    // window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_details->setMinimumWidth(320);
    m_details->setMaximumWidth(420);
}

void UpdateResultDialog::openLink() {
    if (QDesktopServices::openUrl(m_result.link)) {
        accept();
        return;
    }
    // Keep the dialog open with the address on show, so the user can still copy it.
    m_details->setText(tr("Could not open a browser. The page is at %1").arg(m_result.link.toString()));
}
