/*
 * Tests the dialog that reports an update check's result. It checks the heading, details, buttons
 * and symbol for each kind of result, and checks that the reason text is shown as plain text. It
 * also checks that the program's own symbols replace the style's stock button icons, that the open
 * button hands the download page to the URL handler and closes the dialog, and that Return closes
 * a failure report. UrlCatcher is installed as the https handler, so opening a page only records
 * the URL. Two static helpers read labels by object name and collect the button texts.
 */
#include "TestEnvironment.h"
#include "ui/updates/UpdateResultDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

// Stands in for the browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Must stay a slot: QDesktopServices::setUrlHandler calls it by name.
    void open(const QUrl& url) { opened.append(url); }
};

class TestUpdateResultDialog : public QObject {
    Q_OBJECT

    static QString text(const UpdateResultDialog& dialog, const char* name) {
        // Looks the label up by object name; a missing name gives a null pointer and the test
        // crashes rather than fails.
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    static QStringList buttonTexts(const UpdateResultDialog& dialog) {
        QStringList texts;
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
            texts << button->text().remove(QLatin1Char('&'));
        // Sorted, because the button box orders buttons by platform layout, not by insertion.
        texts.sort();
        return texts;
    }

private Q_SLOTS:
    void texts_data() {
        QTest::addColumn<UpdateCheckResult>("result");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("warning");

        QTest::newRow("up to date") << UpdateCheckResult::upToDate("1.0.0") << "Corvanthine is up to date."
                                    << "Version 1.0.0 is the newest version available." << QStringList{"OK"} << false;
        QTest::newRow("update with page")
            << UpdateCheckResult::updateAvailable("1.0.0", "1.4", QUrl("https://example.org/1.4"))
            << "A new version of Corvanthine is available."
            << "Corvanthine 1.4 is available. You have version 1.0.0." << QStringList{"Close", "Open Download Page"}
            << false;
        // With an empty URL there is no page to open, so only OK is offered and the details say
        // so.
        QTest::newRow("update without page")
            << UpdateCheckResult::updateAvailable("1.0.0", "1.4", QUrl())
            << "A new version of Corvanthine is available."
            << "Corvanthine 1.4 is available. You have version 1.0.0. The update feed names no page to get it from."
            << QStringList{"OK"} << false;
        // The markup in the reason must show literally; the textFormat check below makes sure it
        // is never rendered as HTML.
        QTest::newRow("failed, reason shown as written")
            << UpdateCheckResult::failed("1.0.0", "The update feed could not be read: <b>line 1</b>")
            << "Could not check for updates."
            << "The update feed could not be read: <b>line 1</b>" << QStringList{"OK"} << true;
    }

    void texts() {
        QFETCH(UpdateCheckResult, result);
        QFETCH(QString, heading);
        QFETCH(QString, details);
        QFETCH(QStringList, buttons);
        QFETCH(bool, warning);

        UpdateResultDialog dialog(result);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Software Update"));
        QCOMPARE(text(dialog, "heading"), heading);
        QCOMPARE(text(dialog, "details"), details);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("details"))->textFormat(), Qt::PlainText);
        QCOMPARE(buttonTexts(dialog), buttons);

        // The program's own symbols, not the style's stock pictures.
        QCOMPARE(dialog.symbol(), warning ? AlertSymbol::Warning : AlertSymbol::Information);
        // The symbol label must carry a real pixmap, not an empty one.
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("symbol"))->pixmap().isNull());
    }

    // Where the style puts pictures on dialog buttons, OK and Close show the program's symbols instead.
    void buttonsShowTheProgramsSymbols() {
        // A proxy style that reports dialog buttons as having icons, so the dialog's own icon
        // choice can be seen.
        class ButtonsWithIcons : public QProxyStyle {
        public:
            using QProxyStyle::QProxyStyle;
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returned) const override {
                if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
                    return 1;
                return QProxyStyle::styleHint(hint, option, widget, returned);
            }
        };
        // The name is kept so the original style can be restored at the end; QApplication takes
        // ownership of the style passed to setStyle.
        const QString styleName = QApplication::style()->name();
        QApplication::setStyle(new ButtonsWithIcons(QStyleFactory::create(styleName)));
        for (const UpdateCheckResult& result :
             {UpdateCheckResult::upToDate("1.0.0"),
              UpdateCheckResult::updateAvailable("1.0.0", "1.4", QUrl("https://example.org/1.4"))}) {
            UpdateResultDialog dialog(result);
            QDialogButtonBox* box = dialog.findChild<QDialogButtonBox*>();
            for (QAbstractButton* button : box->buttons()) {
                const QDialogButtonBox::StandardButton kind = box->standardButton(button);
                // Custom buttons such as Open Download Page have no standard kind and are skipped.
                if (kind == QDialogButtonBox::NoButton)
                    continue;
                const QStyle::StandardPixmap stock =
                    kind == QDialogButtonBox::Ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCloseButton;
                const QImage shown = button->icon().pixmap(16).toImage();
                QVERIFY(!shown.isNull());
                // The shown icon must differ from the style's stock picture for the same kind.
                QVERIFY(shown != dialog.style()->standardIcon(stock).pixmap(16).toImage());
            }
        }
        QApplication::setStyle(styleName);
    }

    void openButtonOpensThePageAndCloses() {
        UrlCatcher browser;
        // Routes https URLs to UrlCatcher::open, so the click opens no real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        UpdateResultDialog dialog(UpdateCheckResult::updateAvailable("1.0.0", "1.4", QUrl("https://example.org/1.4")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* open = dialog.findChild<QPushButton*>(QStringLiteral("openLinkButton"));
        // As the default button it is what Return would trigger.
        QVERIFY(open->isDefault());
        QTest::mouseClick(open, Qt::LeftButton);
        // Unset right after the click so the handler never outlives the local catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://example.org/1.4")});
        QVERIFY(!dialog.isVisible());
        // Opening the page counts as accepting the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void returnKeyClosesAFailure() {
        UpdateResultDialog dialog(UpdateCheckResult::failed("1.0.0", "No update feed is configured."));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With only OK on a failure report, Return must close the dialog.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestUpdateResultDialog)
#include "test_update_result_dialog.moc"
