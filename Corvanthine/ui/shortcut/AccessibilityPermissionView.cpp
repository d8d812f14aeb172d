/*
 * Builds the permission guide with both outcomes laid out at once, and applyState chooses which
 * half is visible. The granted icon and text, and the required icon, text and numbered steps box,
 * all sit in one centred column. m_hasPermission starts false, so the guide shows the required
 * state until showEvent rechecks through the manager. openOver is the convenient entry point: it
 * opens the dialog and arranges for it to delete itself when it finishes.
 */
#include "ui/shortcut/AccessibilityPermissionView.h"

#include "logic/shortcut/PermissionManager.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/shortcut/PermissionTexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TonedLabel* makeExplanation(const QString& text, QWidget* parent) {
    auto* label = new TonedLabel(text, TextStyle::Body, QFont::Normal, Tone::Secondary, parent);
    // The explanations are centred and wrapped, so long text breaks within the fixed width.
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

QColor stepsBoxFill(const QPalette& palette) {
    // The steps box is filled with the quaternary fill at half its opacity.
    return withOpacity(quaternaryFill(palette), 0.5);
}

} // namespace

AccessibilityPermissionView* AccessibilityPermissionView::openOver(PermissionManager& permissions, QWidget* parent) {
    auto* guide = new AccessibilityPermissionView(permissions, parent);
    // The dialog is deleted after it finishes, so the returned pointer is good only until then.
    connect(guide, &QDialog::finished, guide, &QObject::deleteLater);
    // open() shows the dialog window-modally and returns at once, without waiting for an answer.
    guide->open();
    return guide;
}

AccessibilityPermissionView::AccessibilityPermissionView(PermissionManager& permissions, QWidget* parent)
    : QDialog(parent)
    , m_permissions(permissions) {
    setObjectName(QStringLiteral("accessibilityPermissionView"));
    setWindowTitle(tr("Global Shortcuts"));
    makeSheetWindow(this);
    // With a fixed width, adjustSize in applyState can change only the height.
    setFixedWidth(sheetWidth);

    m_grantedIcon = new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 60, paletteTone(Tone::Green), this);
    m_requiredIcon = new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), 60, systemOrange, this);
    m_title = new TonedLabel(QString(), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_grantedText = makeExplanation(tr("Global hotkeys are now enabled. You can use your configured shortcut to "
                                       "quickly access prompts from anywhere."),
                                    this);
    m_requiredText =
        makeExplanation(tr("Corvanthine needs an X11 session to register global keyboard shortcuts."), this);
    m_requiredText->setObjectName(QStringLiteral("requiredText"));

    m_steps = new Card({stepsBoxFill, {}, cardCornerRadius, 1}, this);
    m_steps->setObjectName(QStringLiteral("stepsBox"));
    auto* stepsLayout = new QVBoxLayout(m_steps);
    stepsLayout->setContentsMargins(16, 16, 16, 16);
    stepsLayout->setSpacing(12);
    // Labels made without a parent are reparented onto the steps box by its layout.
    stepsLayout->addWidget(new TonedLabel(tr("To enable:"), TextStyle::Body, QFont::DemiBold, Tone::Primary));
    auto* stepRows = new QVBoxLayout;
    stepRows->setSpacing(8);
    const QStringList stepTexts = PermissionTexts::steps();
    for (int i = 0; i < stepTexts.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(
            new TonedLabel(QStringLiteral("%1.").arg(i + 1), TextStyle::Caption, QFont::Normal, Tone::Primary), 0,
            Qt::AlignTop);
        auto* text = new TonedLabel(stepTexts.at(i), TextStyle::Caption, QFont::Normal, Tone::Primary);
        text->setObjectName(QStringLiteral("stepText"));
        text->setWordWrap(true);
        // The text takes the rest of the row and wraps within it, and AlignTop keeps each number
        // beside the first line of its text.
        row->addWidget(text, 1, Qt::AlignTop);
        stepRows->addLayout(row);
    }
    stepsLayout->addLayout(stepRows);

    m_doneButton = new ProminentButton(tr("Done"), this);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    m_doneButton->setMinimumHeight(32);
    // As the default button, Done is pressed by Return.
    m_doneButton->setDefault(true);
    connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(m_doneButton);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(20);
    layout->addWidget(m_grantedIcon, 0, Qt::AlignHCenter);
    layout->addWidget(m_requiredIcon, 0, Qt::AlignHCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_grantedText);
    layout->addWidget(m_requiredText);
    layout->addWidget(m_steps);
    layout->addLayout(buttons);
    // The state is applied once here so the dialog has the right height and contents before its
    // first show.
    applyState();
}

void AccessibilityPermissionView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The check runs on every show, including when the dialog is reopened, not just when it is
    // built.
    recheckPermission();
}

void AccessibilityPermissionView::recheckPermission() {
    // The manager both performs the check and holds its result; here the dialog only copies it.
    m_hasPermission = m_permissions.recheckPermission();
    applyState();
}

void AccessibilityPermissionView::applyState() {
    m_grantedIcon->setVisible(m_hasPermission);
    m_requiredIcon->setVisible(!m_hasPermission);
    m_title->setText(m_hasPermission ? tr("Global Shortcuts Enabled") : PermissionTexts::sessionRequired());
    m_grantedText->setVisible(m_hasPermission);
    m_requiredText->setVisible(!m_hasPermission);
    // The steps are shown only when permission is missing, so the dialog is resized to fit
    // whichever half is visible.
    m_steps->setVisible(!m_hasPermission);
    // As tall as what it shows now, at its fixed width.
    adjustSize();
}
