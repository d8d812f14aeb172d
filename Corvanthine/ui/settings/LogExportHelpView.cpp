/*
 * Shows a help sheet with the log-export command, a copy button and notes on where the output
 * goes. The constructor stacks a fixed header holding Done over a scrolling page, whose tinted
 * card holds the command box. copyLogCommand puts the command on the clipboard and swaps the
 * button's symbol to a check mark through setShowCopied. It also announces the copy to screen
 * readers and schedules the swap back. m_showCopied mirrors the symbol shown, for
 * showsCopiedSymbol.
 */
#include "ui/settings/LogExportHelpView.h"

#include "ui/accessibility/ReadingStop.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/kit/Card.h"
#include "ui/kit/ProminentButton.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/SheetWindow.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/settings/StatusMessageRow.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Padding on all four sides of the header, the card and the page content.
constexpr int standardPadding = 16;

// A 5 % wash of the palette's success colour, so the card is only faintly tinted.
QColor commandCardFill(const QPalette& palette) {
    return withOpacity(successColor(palette), 0.05);
}

// The command in a box of the text background, scrolling sideways when it is wider than the box.
QWidget* commandBox(QWidget* parent) {
    auto* box =
        new Card(Card::filled([](const QPalette& palette) { return palette.color(QPalette::Base); }, 8), parent);
    box->setObjectName(QStringLiteral("commandBox"));
    auto* command = new QLabel(LogExportHelpView::logCommand);
    command->setObjectName(QStringLiteral("commandText"));
    // Plain text, so the quotes and the redirection sign of the command show as typed and are
    // never taken for markup.
    command->setTextFormat(Qt::PlainText);
    command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont monospace = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixed-pitch system font keeps its family but takes the box's point size, so the command
    // matches the surrounding text in size.
    monospace.setPointSizeF(box->font().pointSizeF());
    command->setFont(monospace);
    command->setContentsMargins(8, 8, 8, 8);

    auto* scroller = new ScrollArea(box);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(command);
    // The keyboard scrolls a command wider than the box.
    makeReadingStop(scroller, QObject::tr("Terminal command"));
    // Told with the name as the keyboard lands on the box, so the command is heard where it is.
    scroller->setAccessibleDescription(LogExportHelpView::logCommand);
    // The box's own fill shows behind the command, not the window's.
    command->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    // The scroller is exactly as tall as the command with its 8 pixel margins, so there is never
    // anything to scroll vertically.
    scroller->setFixedHeight(command->sizeHint().height());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
    return box;
}

} // namespace

LogExportHelpView::LogExportHelpView(QWidget* parent)
    : QDialog(parent)
    , m_copyButton(new SymbolButton({QStringLiteral("doc.on.doc"), {}, TextStyle::Body}, this)) {
    setObjectName(QStringLiteral("logExportHelpView"));
    setWindowTitle(tr("Export Debug Logs"));
    makeSheetWindow(this);
    // Only the width is fixed; the height is set by the resize at the end.
    setFixedWidth(sheetWidth);

    // The title bar.
    auto* header = new Card(Card::filled(thinMaterialColor, 0), this);
    auto* title = new TonedLabel(tr("Export Debug Logs"), TextStyle::Title, QFont::DemiBold, Tone::Primary, header);
    auto* done = new ProminentButton(tr("Done"), header);
    done->setObjectName(QStringLiteral("doneButton"));
    // As the default button, Done answers Return anywhere in the sheet and closes it through
    // accept.
    done->setDefault(true);
    done->setMinimumWidth(72);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* headerLayout = new QHBoxLayout(header);
    // The header shares the page's 16 pixel padding, so the title lines up with the content below.
    headerLayout->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    headerLayout->addWidget(done);

    // What to do, and the command.
    auto* content = new QWidget;
    // The intro is a layout of its own, with tighter 8 pixel spacing than the 24 between the
    // page's blocks.
    auto* intro = new QVBoxLayout;
    intro->setSpacing(8);
    intro->addWidget(new TonedLabel(tr("How to Export Logs"), TextStyle::Body, QFont::DemiBold, Tone::Primary));
    auto* explanation =
        new TonedLabel(tr("If you're experiencing issues, you can export debug logs to help diagnose the problem."),
                       TextStyle::Body, QFont::Normal, Tone::Secondary);
    explanation->setWordWrap(true);
    intro->addWidget(explanation);

    auto* card = new Card(Card::filled(commandCardFill, cardCornerRadius));
    card->setObjectName(QStringLiteral("commandCard"));
    auto* terminalTitle = new QHBoxLayout;
    terminalTitle->setSpacing(6);
    const QFont headline = textStyleFont(font(), TextStyle::Body, QFont::DemiBold);
    terminalTitle->addWidget(
        new SymbolIcon(QStringLiteral("circle.fill"), QFontMetrics(headline).height() / 2, successColor));
    terminalTitle->addWidget(new PaletteLabel(tr("Terminal"), TextStyle::Body, QFont::DemiBold, successColor));
    terminalTitle->addStretch();

    auto* instruction = new TonedLabel(tr("Copy and paste this command in a terminal to export the last hour of logs:"),
                                       TextStyle::Body, QFont::Normal, Tone::Secondary);
    instruction->setWordWrap(true);

    m_copyButton->setObjectName(QStringLiteral("copyCommandButton"));
    m_copyButton->setToolTip(tr("Copy to clipboard"));
    m_copyButton->setAccessibleName(tr("Copy to clipboard"));
    connect(m_copyButton, &QAbstractButton::clicked, this, &LogExportHelpView::copyLogCommand);
    m_copiedNews = new SpokenNotification(m_copyButton);
    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(8);
    // The box gets the stretch, so it takes all the width the copy button leaves, and a long
    // command scrolls inside it.
    commandRow->addWidget(commandBox(card), 1);
    commandRow->addWidget(m_copyButton);

    auto* savedTo = new TonedLabel(tr("The logs will be saved to your home folder as Corvanthine_logs.txt"),
                                   TextStyle::Caption, QFont::Normal, Tone::Secondary);
    savedTo->setWordWrap(true);
    auto* noJournal = new TonedLabel(tr("Where no systemd journal runs, Corvanthine writes these lines to its "
                                        "standard error instead; start it from a terminal to see them."),
                                     TextStyle::Caption, QFont::Normal, Tone::Secondary);
    // Unlike its neighbours, this note carries an object name that findChild can look up.
    noJournal->setObjectName(QStringLiteral("noJournalNote"));
    noJournal->setWordWrap(true);

    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    cardLayout->setSpacing(12);
    cardLayout->addLayout(terminalTitle);
    cardLayout->addWidget(instruction);
    cardLayout->addLayout(commandRow);
    cardLayout->addWidget(savedTo);
    cardLayout->addWidget(noJournal);

    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    contentLayout->setSpacing(24);
    contentLayout->addLayout(intro);
    contentLayout->addWidget(makeDivider(Qt::Horizontal));
    contentLayout->addWidget(card);
    contentLayout->addStretch();

    // Only the page below the header scrolls; the header and Done stay in place.
    auto* scroller = new ScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // widgetResizable lets the content follow the viewport's width, and with the horizontal bar
    // off, the word-wrapped labels wrap to the sheet's width.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its buttons take the focus; the page itself is no stop of Tab (it scrolls to the focused button).
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(content);
    scroller->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    layout->addWidget(scroller, 1);
    // Tall enough for everything without scrolling; the sheet scrolls when the screen is lower.
    resize(sheetWidth, header->sizeHint().height() + content->sizeHint().height() + 1);
}

void LogExportHelpView::copyLogCommand() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared first, so no other format from an earlier copy is left beside the text.
    clipboard->clear();
    clipboard->setText(logCommand);
    setShowCopied(true);
    // The check mark is for the eye; a screen reader hears what the program's other copies say.
    m_copiedNews->announce(tr("Copied to clipboard"));
    // Each copy turns the check mark back 2 s after itself, whatever copies followed.
    QTimer::singleShot(copiedSymbolMs, this, [this] { setShowCopied(false); });
}

void LogExportHelpView::setShowCopied(bool copied) {
    m_showCopied = copied;
    // Only the symbol changes; the copied content keeps the button's other fields, such as its
    // text style, as they were.
    SymbolContent content = m_copyButton->content();
    content.symbol = copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
    m_copyButton->setContent(content);
}
