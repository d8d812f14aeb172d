/*
 * Checks that SymbolImage draws every symbol name the application uses in exactly the colour asked
 * for, through pixmap(), icon() and paint(). inkOf() reads an image pixel by pixel into an Ink
 * summary of its coverage and its off-colour pixels, and paintedOnto() gives paint() a transparent
 * canvas to draw on. Unknown names must give null pixmaps and icons and paint nothing. A disabled
 * colour, when given, must replace the one the style derives. Painting must follow the painter's
 * transform, down to fractions of a pixel.
 */
#include "TestEnvironment.h"
#include "ui/kit/SymbolImage.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <functional>

namespace {

// Every symbol name the application asks for.
const QStringList usedNames{
    QStringLiteral("arrow.clockwise"),
    QStringLiteral("arrow.counterclockwise"),
    QStringLiteral("arrow.left.arrow.right"),
    QStringLiteral("arrow.right.circle.fill"),
    QStringLiteral("arrow.triangle.2.circlepath"),
    QStringLiteral("brain"),
    QStringLiteral("checkmark"),
    QStringLiteral("checkmark.circle"),
    QStringLiteral("checkmark.circle.fill"),
    QStringLiteral("checkmark.seal.fill"),
    QStringLiteral("chevron.down"),
    QStringLiteral("chevron.up"),
    QStringLiteral("circle.dotted.circle.fill"),
    QStringLiteral("circle.fill"),
    QStringLiteral("circle.lefthalf.filled"),
    QStringLiteral("clock.arrow.circlepath"),
    QStringLiteral("curlybraces"),
    QStringLiteral("curlybraces.square"),
    QStringLiteral("curlybraces.square.fill"),
    QStringLiteral("doc.on.doc"),
    QStringLiteral("doc.text"),
    QStringLiteral("doc.text.magnifyingglass"),
    QStringLiteral("exclamationmark.triangle"),
    QStringLiteral("exclamationmark.triangle.fill"),
    QStringLiteral("eye"),
    QStringLiteral("eye.slash"),
    QStringLiteral("gear"),
    QStringLiteral("gearshape"),
    QStringLiteral("info.circle"),
    QStringLiteral("info.circle.fill"),
    QStringLiteral("internaldrive"),
    QStringLiteral("keyboard.fill"),
    QStringLiteral("lightbulb.fill"),
    QStringLiteral("lock.open"),
    QStringLiteral("lock.shield"),
    QStringLiteral("lock.shield.fill"),
    QStringLiteral("magnifyingglass"),
    QStringLiteral("moon.fill"),
    QStringLiteral("network"),
    QStringLiteral("pencil"),
    QStringLiteral("plus"),
    QStringLiteral("plus.circle"),
    QStringLiteral("questionmark.circle"),
    QStringLiteral("server.rack"),
    QStringLiteral("square.and.arrow.down"),
    QStringLiteral("square.and.arrow.up"),
    QStringLiteral("star"),
    QStringLiteral("star.fill"),
    QStringLiteral("star.slash"),
    QStringLiteral("stethoscope"),
    QStringLiteral("sun.max.fill"),
    QStringLiteral("text.badge.plus"),
    QStringLiteral("trash"),
    QStringLiteral("tray.fill"),
    QStringLiteral("wrench.and.screwdriver.fill"),
    QStringLiteral("x.squareroot"),
    QStringLiteral("xmark.circle"),
    QStringLiteral("xmark.circle.fill"),
};

// Filled in by inkOf: coverage counts, the well-covered pixels whose colour strays from the
// expected one, and the highest alpha seen.
struct Ink {
    int covered = 0; // pixels with any coverage
    int solid = 0;   // pixels fully covered
    // Pixels with an alpha of 128 or more whose red, green or blue differs from the expected
    // colour by more than 2.
    int offColour = 0;
    // The greatest alpha of any pixel, 0 to 255, so a translucent colour's own alpha can be
    // checked.
    int maxAlpha = 0;
};

// How much of the picture the symbol covers, and how many covered pixels are not in `colour`.
Ink inkOf(const QImage& picture, const QColor& colour) {
    // ARGB32 is not premultiplied, so the channels read below are the straight colour and can be
    // compared with `colour` at any alpha.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int alpha = qAlpha(pixel);
            ink.maxAlpha = std::max(ink.maxAlpha, alpha);
            // A transparent pixel counts toward nothing but maxAlpha.
            if (alpha == 0)
                continue;
            ++ink.covered;
            ink.solid += alpha == 255 ? 1 : 0;
            // Colours of faint edge pixels are rounded a lot; look at the well covered ones.
            const auto differs = [](int a, int b) { return std::abs(a - b) > 2; };
            // For example, a pixel of alpha 200 with red 0x7F against an expected 0x7C differs by
            // 3 and counts as off colour; the same pixel at alpha 100 is not judged.
            if (alpha >= 128 && (differs(qRed(pixel), colour.red()) || differs(qGreen(pixel), colour.green()) ||
                                 differs(qBlue(pixel), colour.blue())))
                ++ink.offColour;
        }
    }
    return ink;
}

QImage paintedOnto(const QSize& size, const std::function<void(QPainter&)>& draw) {
    // The canvas starts fully transparent, so every covered pixel comes from the drawing.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

} // namespace

class TestSymbolImage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyNameIsDrawnInTheRequestedColour_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : usedNames)
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyNameIsDrawnInTheRequestedColour() {
        QFETCH(QString, name);
        QVERIFY(SymbolImage::isKnown(name));
        // Any drawn pixel that strays from this colour shows the symbol did not use the colour it
        // was given.
        const QColor purple(0x7C, 0x5C, 0xFC);

        const QPixmap picture = SymbolImage::pixmap(name, 24, purple);
        QCOMPARE(picture.size(), QSize(24, 24));
        const Ink ink = inkOf(picture.toImage(), purple);
        // At least 6 fully covered pixels, and fewer covered pixels than all 576 of the 24 × 24
        // square.
        QVERIFY2(ink.solid >= 6, "a symbol, not a faint smudge");
        QVERIFY2(ink.covered < 24 * 24, "a shape, not a filled square");
        QCOMPARE(ink.offColour, 0);

        // Through an icon, sharp at twice the density, and in a colour that lets the background through.
        const QColor translucent(0x20, 0xA0, 0x40, 128);
        const QIcon icon = SymbolImage::icon(name, translucent);
        QVERIFY(!icon.isNull());
        // 16 × 16 at a device pixel ratio of 2 gives 32 × 32 device pixels.
        const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(sharp.size(), QSize(32, 32));
        const Ink translucentInk = inkOf(sharp.toImage(), translucent);
        QVERIFY(translucentInk.covered > 0);
        // The highest alpha is exactly 128: the symbol takes the colour's own alpha, and
        // overlapping strokes do not build up past it.
        QCOMPARE(translucentInk.maxAlpha, 128);
        QCOMPARE(translucentInk.offColour, 0);
    }

    void anUnknownNameDrawsNothing() {
        const QString name = QStringLiteral("no.such.symbol");
        QVERIFY(!SymbolImage::isKnown(name));
        QVERIFY(SymbolImage::icon(name, Qt::black).isNull());
        QVERIFY(SymbolImage::pixmap(name, 16, Qt::black).isNull());
        const QImage image = paintedOnto(QSize(16, 16), [&](QPainter& painter) {
            SymbolImage::paint(painter, QRectF(0, 0, 16, 16), name, Qt::black);
        });
        QCOMPARE(inkOf(image, Qt::black).covered, 0);
    }

    void aDisabledIconTakesItsOwnColourWhenGivenOne() {
        const QColor red(0xFF, 0x3B, 0x30);
        const QColor grey(0x80, 0x80, 0x80);
        const QIcon icon = SymbolImage::icon(QStringLiteral("trash"), red, grey);
        // The Normal mode is drawn in red and the Disabled mode in the grey that was given.
        QCOMPARE(inkOf(icon.pixmap(QSize(20, 20), QIcon::Normal).toImage(), red).offColour, 0);
        QCOMPARE(inkOf(icon.pixmap(QSize(20, 20), QIcon::Disabled).toImage(), grey).offColour, 0);
        // Without one, the style derives it, as for any icon made from a picture.
        const QIcon derived = SymbolImage::icon(QStringLiteral("trash"), red);
        // With no disabled colour given, the style alters the red for the disabled pixmap, so some
        // pixels are off red.
        QVERIFY(inkOf(derived.pixmap(QSize(20, 20), QIcon::Disabled).toImage(), red).offColour > 0);
    }

    // The symbol lands where the painter's coordinates put it, fractions of a pixel and all, in the
    // square centred in the rectangle it is given.
    void paintsInTheCentredSquareOfItsRectangle() {
        const QString name = QStringLiteral("circle.fill");
        // The square's side is the shorter side, 20, centred in the 40 across: x from 12.5 + 10 =
        // 22.5 to 42.5, and y from 8.5 to 28.5.
        const QImage direct = paintedOnto(QSize(60, 40), [&](QPainter& painter) {
            SymbolImage::paint(painter, QRectF(12.5, 8.5, 40, 20), name, Qt::black);
        });
        const QImage moved = paintedOnto(QSize(60, 40), [&](QPainter& painter) {
            // Translating by (10.5, 6) and scaling by 2 maps (1, 1.25, 20, 10) to (12.5, 8.5, 40,
            // 20), the same rectangle, so the two images must match pixel for pixel.
            painter.translate(10.5, 6);
            painter.scale(2, 2);
            SymbolImage::paint(painter, QRectF(1, 1.25, 20, 10), name, Qt::black);
        });
        QCOMPARE(moved, direct);

        // Inside the square from x = 22.5 to 42.5, y = 8.5 to 28.5, and nowhere else.
        QVERIFY(inkOf(direct, Qt::black).solid > 150);
        // Columns 0 to 21 and from 43 on, and rows 0 to 7 and from 29 on, lie wholly outside the
        // square. Column 22, column 42, row 8 and row 28 are only partly covered, so they are not
        // examined.
        QCOMPARE(inkOf(direct.copy(0, 0, 22, 40), Qt::black).covered, 0);
        QCOMPARE(inkOf(direct.copy(43, 0, 17, 40), Qt::black).covered, 0);
        QCOMPARE(inkOf(direct.copy(0, 0, 60, 8), Qt::black).covered, 0);
        QCOMPARE(inkOf(direct.copy(0, 29, 60, 11), Qt::black).covered, 0);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestSymbolImage)
#include "test_symbol_image.moc"
