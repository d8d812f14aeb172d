/*
 * Checks where quickAccessPanelFrame puts the 712×552 panel. It is centred in the second rect of
 * the screen under the cursor, or else of the primary screen; with neither, it sits at the
 * top-left of the fallback rect passed in frame(). Each data row gives a cursor, the screens, an
 * optional primary and the expected frame.
 */
#include "TestEnvironment.h"
#include "logic/quickaccess/QuickAccessPlacement.h"

#include <QCoreApplication>

namespace {

const QSize panel(712, 552);
// Each ScreenArea here pairs a full geometry with a smaller second rect, and the expected frames
// are centred in that second rect; on the left screen it starts below a 30-pixel band.
const ScreenArea left{QRect(0, 0, 1920, 1080), QRect(0, 30, 1920, 1050)};
const ScreenArea right{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984)};

} // namespace

Q_DECLARE_METATYPE(ScreenArea)
Q_DECLARE_METATYPE(std::optional<ScreenArea>)

class TestQuickAccessPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frame_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QList<ScreenArea>>("screens");
        QTest::addColumn<std::optional<ScreenArea>>("primary");
        QTest::addColumn<QRect>("expected");
        const QList<ScreenArea> both{left, right};
        // x = 0 + (1920 − 712) / 2 = 604 and y = 30 + (1050 − 552) / 2 = 279.
        const QRect centredLeft(604, 279, 712, 552);
        // x = 1920 + (1280 − 712) / 2 = 2204 and y = 0 + (984 − 552) / 2 = 216.
        const QRect centredRight(2204, 216, 712, 552);
        QTest::newRow("mouse on the second screen") << QPoint(2500, 500) << both << std::optional(left) << centredRight;
        QTest::newRow("first pixel of the second screen")
            << QPoint(1920, 0) << both << std::optional(left) << centredRight;
        QTest::newRow("last pixel of the first screen")
            << QPoint(1919, 1079) << both << std::optional(right) << centredLeft;
        QTest::newRow("below every screen: the primary one")
            << QPoint(2500, 1050) << both << std::optional(left) << centredLeft;
        // With no screen found and no primary, only the fallback's corner (40, 50) is kept; its
        // 100×100 size gives way to the panel's.
        QTest::newRow("no screen under the mouse, no primary")
            << QPoint(-5, -5) << both << std::optional<ScreenArea>() << QRect(40, 50, 712, 552);
        QTest::newRow("no screens at all")
            << QPoint(10, 10) << QList<ScreenArea>() << std::optional<ScreenArea>() << QRect(40, 50, 712, 552);
        // (640 − 712) / 2 = −36 on both axes, so the frame starts off-screen rather than being
        // pushed back inside.
        QTest::newRow("screen smaller than the panel: not clamped")
            << QPoint(10, 10) << QList<ScreenArea>{{QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)}}
            << std::optional<ScreenArea>() << QRect(-36, -36, 712, 552);
    }

    void frame() {
        QFETCH(QPoint, cursor);
        QFETCH(QList<ScreenArea>, screens);
        QFETCH(std::optional<ScreenArea>, primary);
        QFETCH(QRect, expected);
        QCOMPARE(quickAccessPanelFrame(cursor, screens, primary, QRect(40, 50, 100, 100), panel), expected);
    }
};

CORVANTHINE_TEST_MAIN(TestQuickAccessPlacement)
#include "test_quick_access_placement.moc"
