/*
 * Draws the warning strip that sits above the library when nothing is being saved, and opens the
 * data folder on request. The two factories fill the shared constructor with the title and text
 * for a damaged store or a read-only library. The constructor builds symbol, texts and button, and
 * applyAppearance sizes fonts and symbol then and again on every palette or font change.
 * paintEvent draws its own tinted background and bottom line beneath the frame.
 */
#include "app/StoreNoticeBanner.h"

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

const QString symbolName = QStringLiteral("exclamationmark.triangle.fill");
// The one colour used for the tint, the bottom line and the symbol.
const QColor warningOrange(0xFF, 0x9F, 0x0A);
constexpr qreal tintOpacity = 0.18;

} // namespace

// The damage details do not go into the visible text; they end up as the banner's tooltip.
StoreNoticeBanner* StoreNoticeBanner::damaged(const StoreError& damage, const QString& storeFolderPath) {
    auto* banner = new StoreNoticeBanner(
        tr("The library's store file is damaged"),
        tr("Corvanthine has stopped writing to it so that the file stays as it is: changes made now are not saved. "
           "Keep a copy of the data folder before you repair or replace the file."),
        damage.details(), storeFolderPath);
    banner->setObjectName(QStringLiteral("storeDamagedBanner"));
    return banner;
}

// The reason becomes the title, and with no details the tooltip is empty.
StoreNoticeBanner* StoreNoticeBanner::readOnly(const QString& reason, const QString& storeFolderPath) {
    auto* banner = new StoreNoticeBanner(
        reason,
        tr("Your library is open for reading only: you can read, copy and export your prompts, but changes are not "
           "saved until Corvanthine starts again. Once that is put right, quit Corvanthine and start it again."),
        QString(), storeFolderPath);
    banner->setObjectName(QStringLiteral("storeReadOnlyBanner"));
    return banner;
}

StoreNoticeBanner::StoreNoticeBanner(const QString& title, const QString& text, const QString& details,
                                     const QString& storeFolderPath, QWidget* parent)
    : QFrame(parent)
    , m_storeFolderPath(storeFolderPath)
    , m_openFolder([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    // The tooltip covers the whole banner, so the details show wherever the pointer rests on it.
    setToolTip(details);

    m_symbol = new QLabel(this);
    m_symbol->setProperty("symbolName", symbolName);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("title"));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    // Plain text, so a reason containing "<" or "&" is shown exactly as written rather than read
    // as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_text->setTextFormat(Qt::PlainText);
    m_openFolderButton = new QPushButton(tr("Open Data Folder"), this);
    m_openFolderButton->setObjectName(QStringLiteral("openDataFolderButton"));
    connect(m_openFolderButton, &QPushButton::clicked, this, &StoreNoticeBanner::openDataFolder);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    // Top-aligned so the symbol stays beside the title when the text wraps over several lines.
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addWidget(m_openFolderButton, 0, Qt::AlignVCenter);
    applyAppearance();
}

void StoreNoticeBanner::setFolderOpener(FolderOpener opener) {
    m_openFolder = std::move(opener);
}

void StoreNoticeBanner::openDataFolder() {
    // Nothing happens when there is no folder path or the opener was cleared with an empty
    // function.
    if (m_storeFolderPath.isEmpty() || !m_openFolder)
        return;
    // cleanPath tidies the path first, for example "/data/app/../app.Corvanthine/" becomes
    // "/data/app.Corvanthine".
    m_openFolder(QUrl::fromLocalFile(QDir::cleanPath(m_storeFolderPath)));
}

void StoreNoticeBanner::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The base class handles the event first; only palette and font changes redo the fonts and the
    // symbol.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyAppearance();
}

void StoreNoticeBanner::paintEvent(QPaintEvent* event) {
    // The orange laid over the window colour, so the banner stands out in both appearances.
    QPainter painter(this);
    // The opaque window colour goes down first, so the translucent orange on top looks the same
    // over any window behind.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), withOpacity(warningOrange, tintOpacity));
    // A one-pixel line along the bottom edge, in a stronger orange, separates the banner from the
    // content below.
    painter.fillRect(QRect(0, height() - 1, width(), 1), withOpacity(warningOrange, 0.6));
    // The base class paints last, so the frame's own drawing sits over the tint.
    QFrame::paintEvent(event);
}

void StoreNoticeBanner::applyAppearance() {
    const QFont base = font();
    m_title->setFont(textStyleFont(base, TextStyle::Body, QFont::DemiBold));
    m_text->setFont(textStyleFont(base, TextStyle::Body));
    // The symbol follows the title's line height: a title line of 16 pixels gives a 20-pixel
    // symbol.
    const int size = QFontMetrics(m_title->font()).height() + 4;
    // Passing the device pixel ratio keeps the symbol sharp on high-density screens.
    m_symbol->setPixmap(SymbolImage::pixmap(symbolName, size, warningOrange, devicePixelRatioF()));
}
