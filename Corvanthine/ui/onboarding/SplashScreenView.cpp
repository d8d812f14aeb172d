/*
 * Builds the welcome panel shown on first run: a header, a card for recording the quick-access
 * shortcut, a list of other shortcuts, a card about the accessibility permission, and a finish
 * button under a divider. The ShortcutRecording made in the constructor owns the recorder that the
 * shortcut card drives. When it reports a saved shortcut, showSavedShortcut updates the card,
 * shows a short-lived note and speaks it. Finishing stops the recorder, calls markShown and emits
 * dismissRequested; the destructor also stops the recorder. fittingHeight sizes the panel to its
 * content, and paintEvent draws the panel's rounded background.
 */
#include "ui/onboarding/SplashScreenView.h"

#include "logic/onboarding/SplashScreenManager.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyRecorder.h"
#include "logic/shortcut/PermissionManager.h"
#include "logic/shortcut/ShortcutRecording.h"
#include "logic/shortcut/ShortcutSettings.h"
#include "ui/accessibility/ReadAsOneText.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/kit/Card.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/quickaccess/QuickAccessStyle.h"
#include "ui/shortcut/AccessibilityPermissionView.h"
#include "ui/shortcut/HotkeyRecorderView.h"
#include "ui/shortcut/PermissionTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The keys of a shortcut in a small caption on a faint plate.
class ShortcutPlate : public TonedLabel {
public:
    ShortcutPlate(const QString& keys, QWidget* parent)
        : TonedLabel(keys, TextStyle::Caption, QFont::Normal, Tone::Secondary, parent) {
        // Room between the key text and the plate's edge. The plate is painted over the whole
        // widget, margins included.
        setContentsMargins(6, 3, 6, 3);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            const QWidget* host = parentWidget() ? parentWidget() : this;
            paintKeyPlate(painter, QRectF(rect()), 4, quaternaryFill(host->palette()));
        }
        TonedLabel::paintEvent(event);
    }
};

// Builds one row: a fixed icon column 20 wide so the titles line up from row to row, the title
// above its description, and the shortcut on a plate that the stretch pushes to the right edge.
QWidget* makeCommandRow(const SplashScreenView::CommandRow& command, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("commandRow"));
    // One item, read in the order shown, as the window is read when it appears.
    readAsOneText(row,
                  SplashScreenView::tr("%1, %2, press %3").arg(command.title, command.description, command.shortcut));
    auto* icon = new QWidget(row);
    icon->setFixedWidth(20);
    auto* iconLayout = new QHBoxLayout(icon);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(new SymbolIcon(command.icon, 16, paletteTone(Tone::Quaternary), icon), 0, Qt::AlignCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new TonedLabel(command.title, TextStyle::Body, QFont::Medium, Tone::Primary, row));
    texts->addWidget(new TonedLabel(command.description, TextStyle::Caption, QFont::Normal, Tone::Secondary, row));

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(icon);
    layout->addLayout(texts);
    layout->addStretch();
    auto* keys = new ShortcutPlate(command.shortcut, row);
    keys->setObjectName(QStringLiteral("commandShortcut"));
    layout->addWidget(keys, 0, Qt::AlignVCenter);
    return row;
}

// A symbol beside a text, both in one line.
QHBoxLayout* makeSymbolRow(QWidget* symbol, QWidget* text, int spacing) {
    // The text takes all the width left over (stretch 1), and both widgets are centred on the
    // line. The layout has no parent: the caller either adds it to a layout or sets it on a
    // widget, as the saved note does.
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

// A fixed list of two rows. Each has its symbol, title, description and the text that shortcutText
// makes from the command modifier and a key.
QList<SplashScreenView::CommandRow> SplashScreenView::otherShortcuts() {
    return {
        {QStringLiteral("plus.circle"), QStringLiteral("New Prompt"), QStringLiteral("Create a new prompt"),
         shortcutText(ModifierFlags::command, QStringLiteral("N"))},
        {QStringLiteral("gearshape"), QStringLiteral("Settings"), QStringLiteral("Configure preferences"),
         shortcutText(ModifierFlags::command, QStringLiteral(","))},
    };
}

// m_recording is made in the initialiser list, with this view as its parent, because
// buildShortcutCard in the body calls recorder(), which goes through it.
SplashScreenView::SplashScreenView(UserDefaults& defaults, SplashScreenManager& splash, HotkeyManager& hotkeys,
                                   PermissionManager& permissions, bool hasSystemTray, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_splash(splash)
    , m_permissions(permissions)
    , m_recording(new ShortcutRecording(defaults, hotkeys, HotkeyRecorder::Mode::Onboarding, this)) {
    setObjectName(QStringLiteral("splashScreenView"));

    // Made without a parent; setWidget below takes it into the scroll area. The sections are
    // stacked in the order they are built.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("splashContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(24);
    column->addWidget(buildHeader(hasSystemTray));
    column->addWidget(buildShortcutCard());
    column->addWidget(buildOtherShortcuts());
    column->addWidget(buildAccessibilityCard());
    // Keeps the sections at the top when the scroll area is taller than they are.
    column->addStretch();

    m_scrollArea = new ScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("splashScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    // Its buttons take the focus; the card itself is no stop of Tab (it scrolls to the focused button).
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The card shows through: the content draws no background of its own.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    m_scrollArea->setWidget(content);

    // The button sits outside the scroll area, so it stays in view however far the content is
    // scrolled.
    m_finishButton = new ProminentButton(tr("Got it, let's go!"), this);
    m_finishButton->setObjectName(QStringLiteral("finishButton"));
    m_finishButton->setMinimumHeight(40);
    QFont large = m_finishButton->font();
    large.setWeight(QFont::DemiBold);
    m_finishButton->setFont(large);
    connect(m_finishButton, &QPushButton::clicked, this, &SplashScreenView::finishOnboarding);
    // The bottom bar and the divider are kept as members because fittingHeight adds their heights.
    m_bottomBar = new QVBoxLayout;
    m_bottomBar->setContentsMargins(16, 16, 16, 16);
    m_bottomBar->addWidget(m_finishButton);
    m_divider = makeDivider(Qt::Horizontal, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the scroll area stretches. The divider and the bottom bar keep their natural heights,
    // and the bar's margins and the button's minimum make it at least 16 + 40 + 16 = 72 high.
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(m_divider);
    layout->addLayout(m_bottomBar);

    // Each shortcut the recording saves reaches the card through showSavedShortcut.
    connect(m_recording, &ShortcutRecording::saved, this, &SplashScreenView::showSavedShortcut);
}

SplashScreenView::~SplashScreenView() {
    // Stops any recording still in progress before QObject's destructor deletes the children,
    // m_recording among them. finishOnboarding does the same; this covers a view destroyed without
    // it.
    recorder().stopRecording();
}

// Reaches the recorder through m_recording, so the recorder is available from the initialiser list
// until the children are deleted.
HotkeyRecorder& SplashScreenView::recorder() const {
    return m_recording->recorder();
}

QWidget* SplashScreenView::buildHeader(bool hasSystemTray) {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(
        new SymbolIcon(QStringLiteral("circle.dotted.circle.fill"), 56, paletteTone(Tone::Quaternary), header), 0,
        Qt::AlignHCenter);
    auto* title =
        new TonedLabel(tr("Welcome to Corvanthine"), TextStyle::Title, QFont::DemiBold, Tone::Primary, header);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    // The application lives in the system tray where the desktop has one; elsewhere a second start
    // brings its window back, and the window's Ctrl+Q stands in for the tray's "Quit Corvanthine".
    const QString withoutTray = tr("Start Corvanthine again to bring its window back; %1 quits")
                                    .arg(shortcutText(ModifierFlags::command, QStringLiteral("Q")));
    auto* subtitle = new TonedLabel(hasSystemTray ? tr("Access your prompts from the system tray") : withoutTray,
                                    TextStyle::Body, QFont::Normal, Tone::Secondary, header);
    subtitle->setObjectName(QStringLiteral("welcomeSubtitle"));
    subtitle->setAlignment(Qt::AlignHCenter);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    return header;
}

QWidget* SplashScreenView::buildShortcutCard() {
    auto* card = new Card(Card::tinted(systemPurple));
    card->setObjectName(QStringLiteral("shortcutCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);

    layout->addLayout(makeSymbolRow(
        new SymbolIcon(QStringLiteral("keyboard.fill"), 18, systemPurple, card),
        new TonedLabel(tr("Set Your Quick Access Shortcut"), TextStyle::Body, QFont::DemiBold, Tone::Primary, card),
        8));
    auto* explanation = new TonedLabel(tr("Choose a keyboard shortcut to instantly access your prompts from anywhere."),
                                       TextStyle::Caption, QFont::Normal, Tone::Secondary, card);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_recorderView =
        new HotkeyRecorderView(recorder(), {tr("Change"), tr("Recording..."), systemPurple, 8, true}, card);
    // The stored shortcut is read once, at build time; from then on the recorder view changes only
    // through showSavedShortcut.
    const StoredShortcut stored = readStoredShortcut(m_defaults);
    m_recorderView->setShortcut(stored.modifierFlags, stored.keyCode);
    layout->addWidget(m_recorderView);

    // The note starts hidden. showSavedShortcut shows it, and a timer hides it again.
    m_savedNote = new QWidget(card);
    m_savedNote->setObjectName(QStringLiteral("savedNote"));
    auto* noteLayout = makeSymbolRow(
        new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 12, paletteTone(Tone::Green), m_savedNote),
        new TonedLabel(tr("Shortcut saved!"), TextStyle::Caption, QFont::Normal, Tone::Green, m_savedNote), 6);
    // Zero margins keep the note flush with the card's other content; setLayout gives the
    // parentless row to the note.
    noteLayout->setContentsMargins(0, 0, 0, 0);
    m_savedNote->setLayout(noteLayout);
    m_savedNote->hide();
    // Made on the note and used by showSavedShortcut to speak the note's text.
    m_savedNews = new SpokenNotification(m_savedNote);
    layout->addWidget(m_savedNote);
    return card;
}

QWidget* SplashScreenView::buildOtherShortcuts() {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new TonedLabel(tr("Other Shortcuts"), TextStyle::Body, QFont::Medium, Tone::Primary, section));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    // One row per entry of otherShortcuts, in the list's order.
    for (const CommandRow& command : otherShortcuts())
        rows->addWidget(makeCommandRow(command, section));
    layout->addLayout(rows);
    return section;
}

QWidget* SplashScreenView::buildAccessibilityCard() {
    auto* card = new Card(Card::tinted(systemOrange));
    m_accessibilityCard = card;
    card->setObjectName(QStringLiteral("accessibilityCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    layout->addLayout(makeSymbolRow(
        new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), 16, systemOrange, card),
        new TonedLabel(PermissionTexts::sessionRequired(), TextStyle::Body, QFont::Medium, Tone::Primary, card), 8));
    auto* explanation =
        new TonedLabel(tr("Required for global keyboard shortcuts to access your prompts from anywhere."),
                       TextStyle::Caption, QFont::Normal, Tone::Secondary, card);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* showHow = new ProminentButton(PermissionTexts::showHow(), card);
    showHow->setObjectName(QStringLiteral("showHowButton"));
    showHow->setFont(textStyleFont(showHow->font(), TextStyle::Body));
    showHow->setMinimumHeight(26);
    // Opens the permission guide over this view only while m_guide is null, so repeated clicks do
    // not stack guides.
    connect(showHow, &QPushButton::clicked, this, [this] {
        if (!m_guide)
            m_guide = AccessibilityPermissionView::openOver(m_permissions, this);
    });
    layout->addWidget(showHow, 0, Qt::AlignLeft);

    // The card is hidden while the permission is granted. Its visibility is set from the current
    // state now and then on every change; the connection's context is the card, so the connection
    // ends with the card.
    card->setVisible(!m_permissions.hasAccessibilityPermission());
    connect(&m_permissions, &PermissionManager::hasAccessibilityPermissionChanged, card,
            [card](bool granted) { card->setVisible(!granted); });
    return card;
}

// The height the whole panel needs at a given width. It adds the content's height at that width
// (or its size hint when its height does not depend on width), the divider and the bottom bar. For
// example, content needing 500, a divider of 1 and a bar of 72 give 573.
int SplashScreenView::fittingHeight(int width) const {
    const QWidget* content = m_scrollArea->widget();
    const int contentHeight =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // The divider's height is fixed, which gives it no size hint.
    return contentHeight + m_divider->minimumHeight() + m_bottomBar->totalSizeHint().height();
}

AccessibilityPermissionView* SplashScreenView::permissionGuide() const {
    return m_guide;
}

void SplashScreenView::showSavedShortcut(const MacKeyPress& press) {
    m_recorderView->setShortcut(press.modifierFlags, press.keyCode);
    // The note is shown again on every save. Each of the two timers below is tied to the notifier
    // or the note, so neither runs after its object is gone.
    m_savedNote->show();
    // After the recorder has told the shortcut it recorded, which the note is about.
    QTimer::singleShot(0, m_savedNews, [news = m_savedNews] { news->announce(tr("Shortcut saved!")); });
    // Each save hides the note 3 s later, also when a later save showed it again.
    QTimer::singleShot(savedNoteMilliseconds, m_savedNote, [note = m_savedNote] { note->hide(); });
}

void SplashScreenView::finishOnboarding() {
    // Recording stops first, so no key is captured while the panel goes away, and markShown runs
    // before the signal so it has happened before any listener reacts to dismissRequested.
    recorder().stopRecording();
    m_splash.markShown();
    Q_EMIT dismissRequested();
}

void SplashScreenView::paintEvent(QPaintEvent*) {
    // Draws the panel as a rounded card filled with the quick-access material and outlined in the
    // text colour at 10% opacity. The half-pixel inset keeps the 1-pixel outline on whole pixels.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(shape, QuickAccessStyle::regularMaterial(palette()));
    painter.setPen(QPen(withOpacity(palette().color(QPalette::WindowText), 0.1), 1));
    painter.drawPath(shape);
}
