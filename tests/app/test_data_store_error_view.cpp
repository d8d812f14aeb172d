/*
 * Tests DataStoreErrorView on its own, built from a description, a technical text and a store
 * folder path, where an empty path means the folder is unknown. The checks cover the warning
 * symbol's pixels, the fixed texts and solution list, and the top-to-bottom layout. They also
 * cover how the details toggle behaves, that Escape and the Quit button emit quitRequested, and
 * that the folder button calls an injected opener only when a folder is known. The last test
 * routes file URLs through QDesktopServices to a FileUrlCatcher to see the default opener at work.
 */
#include "TestEnvironment.h"
#include "app/DataStoreErrorView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Passed as the description; the second constant is passed as the technical text and must come
// back unchanged in the technicalDetails label.
const QString missingFolderDescription = QStringLiteral("Cannot access the data folder");
const QString missingFolderCase = QStringLiteral("cannotAccessDataFolder");

// qFatal stops the whole test binary at once, naming the missing label, instead of letting a later
// null pointer crash it.
QLabel* label(const QWidget& view, const char* name) {
    auto* found = view.findChild<QLabel*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no label %s", name);
    return found;
}

QPushButton* button(const QWidget& view, const char* name) {
    auto* found = view.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no button %s", name);
    return found;
}

// Maps the widget's origin into the view's coordinates, so widgets with different parents can be
// compared by height on screen.
int top(const QWidget& view, const QWidget* part) {
    return part->mapTo(&view, QPoint(0, 0)).y();
}

} // namespace

// Stands in for the file browser when the desktop's own opener is used.
class FileUrlCatcher : public QObject {
    Q_OBJECT

public:
    // Filled by open, which QDesktopServices calls by its slot name once this object is registered
    // for file URLs.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class TestDataStoreErrorView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheFailureAndWhatToTry() {
        // An empty folder argument builds the view for the case where no data folder is known.
        DataStoreErrorView view(missingFolderDescription, missingFolderCase, QString());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QLabel* symbol = label(view, "symbol");
        QCOMPARE(symbol->property("symbolName").toString(), QStringLiteral("exclamationmark.triangle.fill"));
        QCOMPARE(symbol->size(), QSize(64, 64));
        // The pixmap may be larger than 64 by 64 on a high-density screen, so the sample point is
        // scaled by the pixmap's ratio: at ratio 2, (16, 50) becomes (32, 100).
        const QImage picture = symbol->pixmap().toImage();
        const qreal ratio = symbol->pixmap().devicePixelRatio();
        const QColor body = picture.pixelColor(QPoint(16, 50) * ratio); // inside the triangle, off the mark
        // Only a strongly red pixel passes; on failure, the pixel's colour name is printed.
        QVERIFY2(body.red() > 200 && body.green() < 100 && body.blue() < 100, qPrintable(body.name()));

        QCOMPARE(label(view, "title")->text(), QStringLiteral("Failed to Initialize Data Store"));
        QVERIFY(label(view, "title")->font().bold());
        QCOMPARE(label(view, "description")->text(), missingFolderDescription);
        QCOMPARE(label(view, "solutionsTitle")->text(), QStringLiteral("Possible Solutions:"));

        QStringList solutions;
        QStringList symbols;
        // The list comparison below also checks order, so the solutions must be found in the order
        // they are shown.
        for (QLabel* text : view.findChildren<QLabel*>(QStringLiteral("solution")))
            solutions << text->text();
        // Collects every label except the main symbol that carries a symbolName property, so each
        // solution's icon is checked along with its text.
        for (QLabel* any : view.findChildren<QLabel*>()) {
            if (any != symbol && any->property("symbolName").isValid())
                symbols << any->property("symbolName").toString();
        }
        QCOMPARE(solutions,
                 (QStringList{"Check disk permissions for the data folder", "Ensure sufficient disk space is available",
                              "Try restarting the application", "Contact support if the issue persists"}));
        QCOMPARE(symbols, (QStringList{"lock.open", "internaldrive", "arrow.clockwise", "questionmark.circle"}));

        QCOMPARE(button(view, "detailsButton")->text(), QStringLiteral("Show Technical Details"));
        QCOMPARE(button(view, "quitButton")->text(), QStringLiteral("Quit"));
        QCOMPARE(button(view, "openFolderButton")->text(), QStringLiteral("Open Data Folder"));
        // The details section starts hidden and the view reports that it is not showing the file
        // location.
        QVERIFY(!view.findChild<QWidget*>(QStringLiteral("details"))->isVisible());
        QVERIFY(!view.showingFileLocation());

        // Top to bottom: symbol, title, description, solutions, details button, the two buttons side by side.
        const QList<const QWidget*> order{symbol,
                                          label(view, "title"),
                                          label(view, "description"),
                                          view.findChild<QWidget*>(QStringLiteral("solutionsCard")),
                                          button(view, "detailsButton"),
                                          button(view, "quitButton")};
        // Each widget in the list must sit strictly lower than the one before it; a failure prints
        // the name of the widget that is out of place.
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY2(top(view, order[i - 1]) < top(view, order[i]), qPrintable(order[i]->objectName()));
        // Quit and Open Data Folder share a row, with Quit on the left.
        QCOMPARE(top(view, button(view, "openFolderButton")), top(view, button(view, "quitButton")));
        QVERIFY(button(view, "quitButton")->x() < button(view, "openFolderButton")->x());
    }

    void detailsButtonTogglesTheTechnicalText() {
        DataStoreErrorView view(missingFolderDescription, missingFolderCase, QString());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget* details = view.findChild<QWidget*>(QStringLiteral("details"));
        QPushButton* toggle = button(view, "detailsButton");

        // The first click shows the details and the second hides them again; the button text stays
        // the same in both states.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(view.showingFileLocation());
        QVERIFY(details->isVisible());
        QCOMPARE(label(view, "detailsTitle")->text(), QStringLiteral("Error Details:"));
        QCOMPARE(label(view, "technicalDetails")->text(), missingFolderCase);
        // The technical text must be selectable so it can be copied.
        QVERIFY(label(view, "technicalDetails")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(top(view, details) > top(view, toggle));
        QVERIFY(top(view, details) < top(view, button(view, "quitButton")));
        // The details must not widen the view beyond 600 pixels.
        QVERIFY(details->width() <= 600);
        QCOMPARE(toggle->text(), QStringLiteral("Show Technical Details"));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!view.showingFileLocation());
        QVERIFY(!details->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Show Technical Details"));
    }

    void quitAsksToEndTheApplication() {
        DataStoreErrorView view(missingFolderDescription, missingFolderCase, QString());
        QSignalSpy quit(&view, &DataStoreErrorView::quitRequested);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));

        // Through the window, where shortcuts are matched; the button then shows a brief press first.
        QTest::keyClick(view.windowHandle(), Qt::Key_Escape);
        // Polled because, per the comment above, the button briefly shows a press before the
        // signal is emitted.
        QTRY_COMPARE(quit.count(), 1);
        QTest::mouseClick(button(view, "quitButton"), Qt::LeftButton);
        // A direct mouse click emits without that delay, so the second emission is counted at
        // once.
        QCOMPARE(quit.count(), 2);
    }

    void openFolderOpensTheStoreFolderOnly_data() {
        QTest::addColumn<bool>("folderKnown");
        QTest::newRow("data folder known") << true;
        QTest::newRow("no data folder") << false;
    }

    void openFolderOpensTheStoreFolderOnly() {
        QFETCH(bool, folderKnown);
        QTemporaryDir dataHome;
        // The "no data folder" row passes an empty path, which is how the view learns the folder
        // is unknown.
        const QString storeFolder = folderKnown ? dataHome.filePath(QStringLiteral("app.Corvanthine")) : QString();
        DataStoreErrorView view(missingFolderDescription, missingFolderCase, storeFolder);
        QList<QUrl> opened;
        view.setFolderOpener([&opened](const QUrl& url) {
            opened.append(url);
            return false; // a failure to open changes nothing on screen
        });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QTest::mouseClick(button(view, "openFolderButton"), Qt::LeftButton);

        if (!folderKnown) {
            // With no folder known, the click must never reach the opener.
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(storeFolder)});
        QVERIFY(opened.first().toLocalFile().endsWith(QStringLiteral("/app.Corvanthine")));
        // The temporary directory never gets an app.Corvanthine subfolder, so its absence shows
        // the click did not create one.
        QVERIFY(!QDir(storeFolder).exists()); // opening never creates the folder
        QVERIFY(view.isVisible());
    }

    void desktopOpenerIsUsedByDefault() {
        FileUrlCatcher browser;
        // From here, any file URL the view opens goes to browser.open instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
        // A path under a folder that does not exist; only the URL handed to the opener is checked.
        const QString storeFolder = QDir::temp().filePath(QStringLiteral("somewhere/app.Corvanthine"));
        DataStoreErrorView view(missingFolderDescription, missingFolderCase, storeFolder);
        view.openApplicationSupportFolder();
        // The handler is removed before the check so a failing comparison cannot leave it
        // installed for other tests; the check relies on the call above having already reached the
        // handler.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl::fromLocalFile(storeFolder)});
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestDataStoreErrorView)
#include "test_data_store_error_view.moc"
