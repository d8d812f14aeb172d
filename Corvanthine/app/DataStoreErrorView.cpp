/*
 * Builds the store-error screen as one centred column: the warning symbol, the title and
 * description, a card of fixed suggestions, a toggle for the technical details, and the Quit and
 * Open Data Folder buttons. The constructor only lays out widgets and keeps pointers to those
 * whose look depends on palette and font. applyAppearance then sets their fonts, colours and
 * pixmaps, and changeEvent runs it again when the palette, font or style changes. Opening the
 * folder goes through a replaceable FolderOpener, which by default hands the URL to
 * QDesktopServices. Quit only emits quitRequested, and whoever connects to it ends the
 * application.
 */
#include "app/DataStoreErrorView.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// These names are stored on the widgets as the "symbolName" property and also passed straight to
// SymbolImage, so each name must match in both places.
const QString warningSymbolName = QStringLiteral("exclamationmark.triangle.fill");
const QString detailsSymbolName = QStringLiteral("info.circle");
// The same number is the symbol label's fixed size and the pixmap size asked for, so the pixmap
// fills the label exactly.
constexpr int warningSymbolSize = 64;
// The details block is capped at this width, and the label inside its card at this width minus the
// padding on both sides: 600 - 2 * 12 = 576.
constexpr int detailsMaximumWidth = 600;
constexpr int technicalPadding = 12;
// Secondary text against primary: at this opacity it keeps a contrast of at least 4.5:1 on the window
// and on the cards in both the light and the dark appearance.
constexpr qreal secondaryOpacity = 0.7;
// This factor multiplies the alpha that is already reduced: an opaque text colour goes to 0.7 as
// secondary text and to 0.07 as card fill.
constexpr qreal panelOpacity = 0.1; // the cards: the secondary colour at this opacity

// `text` is the untranslated source string marked by QT_TR_NOOP and is only translated by tr()
// when its row is built. `symbol` is read as a Latin-1 symbol name.
struct Solution {
    const char* text;
    const char* symbol;
};

// The first line names the folder the store lives in as this desktop calls it.
constexpr Solution solutions[] = {
    {QT_TR_NOOP("Check disk permissions for the data folder"), "lock.open"},
    {QT_TR_NOOP("Ensure sufficient disk space is available"), "internaldrive"},
    {QT_TR_NOOP("Try restarting the application"), "arrow.clockwise"},
    {QT_TR_NOOP("Contact support if the issue persists"), "questionmark.circle"},
};

// The alpha is multiplied rather than set, so a text colour that is already translucent becomes
// more so: 0.5 becomes 0.35.
QColor secondaryColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(color.alphaF() * secondaryOpacity);
    return color;
}

// A role set on the label's own palette no longer follows its parent's palette, which is why
// applyAppearance sets these colours again on each palette change.
void setForeground(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

// A rounded card in the secondary colour at low opacity, with its content inset.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(qreal radius, QWidget* parent)
        : QWidget(parent)
        , m_radius(radius) {}

protected:
    // Only a borderless fill is drawn; the card's child widgets paint over it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is read from the current palette at paint time, so the cards follow a palette
        // change without any help from applyAppearance.
        QColor fill = secondaryColor(palette());
        fill.setAlphaF(fill.alphaF() * panelOpacity);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    qreal m_radius;
};

// A label that stays on one line while there is room and wraps when its column is narrower. Its
// height is measured at the width it will really get, which is never more than its maximum width.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The hint width is the text's unwrapped width plus the content margins, twice margin() and
    // one pixel. For a 400-pixel line with no margins that gives 401. The height comes from
    // heightForWidth at that width.
    QSize sizeHint() const override {
        const QMargins margins = contentsMargins();
        const int width = fontMetrics().size(0, text()).width() + margins.left() + margins.right() + 2 * margin() + 1;
        return QSize(width, heightForWidth(width));
    }

    // When the layout offers more than the maximum width, the height is measured at the maximum
    // instead. The technical-details label, capped at 576, is measured at 576 even when offered
    // 800.
    int heightForWidth(int width) const override { return QLabel::heightForWidth(qMin(width, maximumWidth())); }
};

// `wraps` picks both the wrapping subclass and word wrap, so a label never gets one without the
// other.
QLabel* makeLabel(const QString& text, const char* objectName, QWidget* parent, bool wraps = false) {
    QLabel* label = wraps ? new WrappingLabel(text, parent) : new QLabel(text, parent);
    label->setWordWrap(wraps);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText); // error texts come from the system and are shown as written
    return label;
}

} // namespace

DataStoreErrorView::DataStoreErrorView(const QString& description, const QString& technicalDetails,
                                       const QString& storeFolderPath, QWidget* parent)
    : QWidget(parent)
    , m_storeFolderPath(storeFolderPath)
    , m_openFolder([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    // Everything sits in one content widget, so the outer layout can centre it as a single block
    // inside its 48-pixel margins.
    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);

    // The warning symbol.
    m_symbol = new QLabel(content);
    m_symbol->setObjectName(QStringLiteral("symbol"));
    m_symbol->setProperty("symbolName", warningSymbolName);
    m_symbol->setFixedSize(warningSymbolSize, warningSymbolSize);
    stack->addWidget(m_symbol, 0, Qt::AlignHCenter);

    // What failed.
    auto* heading = new QVBoxLayout;
    heading->setSpacing(12);
    m_title = makeLabel(tr("Failed to Initialize Data Store"), "title", content);
    m_title->setAlignment(Qt::AlignHCenter);
    heading->addWidget(m_title, 0, Qt::AlignHCenter);
    m_description = makeLabel(description, "description", content, true);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setContentsMargins(32, 0, 32, 0);
    heading->addWidget(m_description);
    stack->addLayout(heading);

    // The solutions card.
    auto* solutionsCard = new RoundedPanel(12, content);
    solutionsCard->setObjectName(QStringLiteral("solutionsCard"));
    auto* cardLayout = new QVBoxLayout(solutionsCard);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(16);
    m_solutionsTitle = makeLabel(tr("Possible Solutions:"), "solutionsTitle", solutionsCard);
    cardLayout->addWidget(m_solutionsTitle, 0, Qt::AlignHCenter);
    auto* solutionList = new QVBoxLayout;
    solutionList->setSpacing(8);
    // Each suggestion adds its symbol and its text at the same index of the two lists.
    // applyAppearance relies on this when it pairs m_solutionTexts[i] with m_solutionSymbols[i].
    for (const Solution& solution : solutions) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* symbol = new QLabel(solutionsCard);
        symbol->setProperty("symbolName", QString::fromLatin1(solution.symbol));
        auto* text = makeLabel(tr(solution.text), "solution", solutionsCard);
        row->addWidget(symbol);
        row->addWidget(text);
        row->addStretch();
        solutionList->addLayout(row);
        m_solutionSymbols.append(symbol);
        m_solutionTexts.append(text);
    }
    cardLayout->addLayout(solutionList);
    stack->addWidget(solutionsCard, 0, Qt::AlignHCenter);

    // The details toggle; its label stays the same either way.
    m_detailsButton = new QPushButton(tr("Show Technical Details"), content);
    m_detailsButton->setObjectName(QStringLiteral("detailsButton"));
    m_detailsButton->setProperty("symbolName", detailsSymbolName);
    connect(m_detailsButton, &QPushButton::clicked, this, &DataStoreErrorView::toggleTechnicalDetails);
    stack->addWidget(m_detailsButton, 0, Qt::AlignHCenter);

    // The technical details, hidden until asked for.
    m_details = new QWidget(content);
    m_details->setObjectName(QStringLiteral("details"));
    m_details->setMaximumWidth(detailsMaximumWidth);
    auto* detailsLayout = new QVBoxLayout(m_details);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->setSpacing(8);
    m_detailsTitle = makeLabel(tr("Error Details:"), "detailsTitle", m_details);
    detailsLayout->addWidget(m_detailsTitle, 0, Qt::AlignLeft);
    auto* technicalCard = new RoundedPanel(8, m_details);
    auto* technicalLayout = new QVBoxLayout(technicalCard);
    technicalLayout->setContentsMargins(technicalPadding, technicalPadding, technicalPadding, technicalPadding);
    m_technicalDetails = makeLabel(technicalDetails, "technicalDetails", technicalCard, true);
    // Subtracting the padding on both sides keeps the card, label plus padding, within
    // detailsMaximumWidth.
    m_technicalDetails->setMaximumWidth(detailsMaximumWidth - 2 * technicalPadding);
    // Selectable so the user can copy the error text; the I-beam cursor shows that it can be
    // selected.
    m_technicalDetails->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_technicalDetails->setCursor(Qt::IBeamCursor);
    technicalLayout->addWidget(m_technicalDetails);
    detailsLayout->addWidget(technicalCard, 0, Qt::AlignLeft);
    // Hidden from the start, which matches m_showingFileLocation starting as false.
    m_details->hide();
    stack->addWidget(m_details, 0, Qt::AlignHCenter);

    // The ways out.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_quitButton = new QPushButton(tr("Quit"), content);
    m_quitButton->setObjectName(QStringLiteral("quitButton"));
    // Escape presses Quit, which emits quitRequested the same way a click does.
    m_quitButton->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_quitButton, &QPushButton::clicked, this, &DataStoreErrorView::quitRequested);
    // Named after what the folder is called here; it opens the store's own folder.
    m_openFolderButton = new QPushButton(tr("Open Data Folder"), content);
    m_openFolderButton->setObjectName(QStringLiteral("openFolderButton"));
    m_openFolderButton->setDefault(true);
    connect(m_openFolderButton, &QPushButton::clicked, this, &DataStoreErrorView::openApplicationSupportFolder);
    buttons->addWidget(m_quitButton);
    buttons->addWidget(m_openFolderButton);
    stack->addLayout(buttons);
    stack->setAlignment(buttons, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 48, 48, 48);
    outer->addWidget(content, 0, Qt::AlignCenter);

    // This must run last, because applyAppearance dereferences every widget pointer set above.
    applyAppearance();
}

void DataStoreErrorView::setFolderOpener(FolderOpener opener) {
    m_openFolder = std::move(opener);
}

void DataStoreErrorView::toggleTechnicalDetails() {
    // The flag and the visibility change together, so showingFileLocation() always reports what is
    // on screen.
    m_showingFileLocation = !m_showingFileLocation;
    m_details->setVisible(m_showingFileLocation);
}

void DataStoreErrorView::openApplicationSupportFolder() {
    // An empty path, or an empty function passed to setFolderOpener, makes the button do nothing.
    if (m_storeFolderPath.isEmpty() || !m_openFolder)
        return;
    // cleanPath resolves "." and ".." and drops a trailing separator before the path becomes a
    // file URL; the opener's result is ignored.
    m_openFolder(QUrl::fromLocalFile(QDir::cleanPath(m_storeFolderPath)));
}

void DataStoreErrorView::changeEvent(QEvent* event) {
    // The base handler runs first so that the widget's palette and font are already updated when
    // applyAppearance reads them.
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        applyAppearance();
        break;
    default:
        break;
    }
}

void DataStoreErrorView::applyAppearance() {
    const QFont body = font();
    const QPalette colors = palette();
    const QColor secondary = secondaryColor(colors);
    // The screen's pixel ratio is passed on, so the symbols are rendered sharply on high-density
    // displays.
    const qreal ratio = devicePixelRatioF();

    m_symbol->setPixmap(SymbolImage::pixmap(warningSymbolName, warningSymbolSize, QColor(0xFF, 0x3B, 0x30), ratio));

    m_title->setFont(textStyleFont(body, TextStyle::Title, QFont::Bold));
    m_description->setFont(textStyleFont(body, TextStyle::Body));
    setForeground(m_description, secondary);

    m_solutionsTitle->setFont(textStyleFont(body, TextStyle::Body, QFont::DemiBold));
    const QFont subheadline = textStyleFont(body, TextStyle::Caption);
    // The suggestion symbols are 1.2 times the caption line height, rounded: a 15-pixel line gives
    // 18-pixel symbols.
    const int solutionSymbolSize = qRound(QFontMetrics(subheadline).height() * 1.2);
    for (qsizetype i = 0; i < m_solutionTexts.size(); ++i) {
        m_solutionTexts[i]->setFont(subheadline);
        QLabel* symbol = m_solutionSymbols[i];
        symbol->setPixmap(SymbolImage::pixmap(symbol->property("symbolName").toString(), solutionSymbolSize,
                                              colors.color(QPalette::WindowText), ratio));
    }

    // The button's icon is as tall as one line of the button's own font.
    const int buttonSymbolSize = QFontMetrics(m_detailsButton->font()).height();
    m_detailsButton->setIcon(SymbolImage::icon(detailsSymbolName, colors.color(QPalette::ButtonText)));
    m_detailsButton->setIconSize(QSize(buttonSymbolSize, buttonSymbolSize));

    m_detailsTitle->setFont(textStyleFont(body, TextStyle::Caption, QFont::Bold));
    m_technicalDetails->setFont(textStyleFont(body, TextStyle::Caption));
    setForeground(m_technicalDetails, secondary);

    // The prominent button is filled with the accent colour.
    QPalette prominent = colors;
    prominent.setColor(QPalette::Button, colors.color(QPalette::Highlight));
    prominent.setColor(QPalette::ButtonText, colors.color(QPalette::HighlightedText));
    m_openFolderButton->setPalette(prominent);
}
