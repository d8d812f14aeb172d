/*
 * Draws SVG symbols from the resources in one colour, both for icons and for direct calls. A map
 * at file scope keeps one renderer per name, loaded on first use. tinted renders a symbol into a
 * transparent image, recolours what it covers and caches the pixmap under a key built from every
 * input. The engine's paint and pixmap both go through scaledPixmap. It either tints with the
 * disabled colour, or tints with the normal colour and lets the style derive the other modes,
 * caching that result too.
 */
#include "ui/kit/SymbolIconEngine.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>
#include <unordered_map>

namespace {

// Each file is read once, when its symbol is first drawn; a name without a file is remembered as such.
QSvgRenderer* renderer(const QString& name) {
    static std::unordered_map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    auto found = renderers.find(name);
    if (found == renderers.end()) {
        std::unique_ptr<QSvgRenderer> loaded;
        const QString file = QStringLiteral(":/symbols/%1.svg").arg(name);
        // An empty name is never looked for, and a file that fails to parse is stored as null, so
        // exists reports it as missing.
        if (!name.isEmpty() && QFile::exists(file)) {
            loaded = std::make_unique<QSvgRenderer>(file);
            if (!loaded->isValid())
                loaded.reset();
        }
        found = renderers.emplace(name, std::move(loaded)).first;
    }
    return found->second.get();
}

QString number(qreal value) {
    // Three decimals, so rectangles that differ by less than a thousandth of a pixel share a cache
    // entry.
    return QString::number(value, 'f', 3);
}

} // namespace

SymbolIconEngine::SymbolIconEngine(const QString& name, const QColor& color, const QColor& disabledColor)
    : m_name(name)
    , m_color(color)
    , m_disabledColor(disabledColor) {}

bool SymbolIconEngine::exists(const QString& name) {
    return renderer(name) != nullptr;
}

QPixmap SymbolIconEngine::tinted(const QString& name, const QColor& color, const QSize& pixels, const QRectF& target,
                                 qreal devicePixelRatio) {
    QSvgRenderer* svg = renderer(name);
    if (!svg || pixels.isEmpty() || target.isEmpty())
        return {};
    const QString key = QLatin1String("symbol:") + name + QLatin1Char(':') + QString::number(color.rgba(), 16) +
                        QLatin1Char(':') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height()) + QLatin1Char(':') + number(target.x()) + QLatin1Char(',') +
                        number(target.y()) + QLatin1Char(',') + number(target.width()) + QLatin1Char(',') +
                        number(target.height()) + QLatin1Char('@') + number(devicePixelRatio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;

    // Premultiplied ARGB with a transparent fill, so only the drawn shape has coverage for the
    // SourceIn fill to colour.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, target);
    // Only the shape's coverage is kept from the file; the colour comes from the caller.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();

    picture = QPixmap::fromImage(std::move(image));
    // The ratio makes a 28-pixel picture at ratio 2 lay out as 14 logical pixels.
    picture.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, picture);
    return picture;
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // The rect is logical; scaling it by the device's ratio asks for device pixels, e.g. 16×16 at
    // ratio 1.5 gives 24×24, which drawPixmap fits back into rect.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QPixmap picture = scaledPixmap(rect.size() * ratio, mode, state, ratio);
    painter->drawPixmap(rect, picture);
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // No ratio is known here, so the size is taken as device pixels at ratio 1.
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) {
    const QRectF whole(QPointF(0, 0), size);
    // A disabled colour of its own replaces the style's derived disabled look.
    if (mode == QIcon::Disabled && m_disabledColor.isValid())
        return tinted(m_name, m_disabledColor, size, whole, scale);
    const QPixmap normal = tinted(m_name, m_color, size, whole, scale);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Normal mode, a missing symbol, or no widget application (and so no style) all return the
    // plain tint.
    if (mode == QIcon::Normal || normal.isNull() || !application)
        return normal;
    // As for an icon made from a picture: the style makes the disabled, active and selected looks.
    const QString key = QStringLiteral("symbol-mode:%1:%2").arg(normal.cacheKey()).arg(int(mode));
    QPixmap generated;
    if (QPixmapCache::find(key, &generated))
        return generated;
    QStyleOption option;
    // The application's palette, not a widget's, is handed to the style.
    option.palette = QGuiApplication::palette();
    generated = QApplication::style()->generatedIconPixmap(mode, normal, &option);
    QPixmapCache::insert(key, generated);
    return generated;
}

QIconEngine* SymbolIconEngine::clone() const {
    // Copies the name and both colours; renderers stay in the shared map.
    return new SymbolIconEngine(*this);
}

QString SymbolIconEngine::key() const {
    return QStringLiteral("SymbolIconEngine");
}
