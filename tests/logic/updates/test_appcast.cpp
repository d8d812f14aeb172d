/*
 * Tests for the update feed logic, in three parts. compareVersions and compareReleases order
 * version strings. AppcastParser reads an RSS document into items and picks the newest one.
 * UpdateFeedAddress chooses between the configured and built-in feed URLs and rejects unusable
 * ones. Every check is table-driven: each data function lists inputs with their expected results,
 * and the matching test runs the code once per row. The feed() helper wraps item markup in a
 * minimal RSS channel whose u: prefix is bound to a custom namespace URI.
 */
#include "TestEnvironment.h"
#include "logic/updates/AppcastParser.h"
#include "logic/updates/UpdateFeedAddress.h"
#include "logic/updates/VersionComparison.h"

#include <QCoreApplication>

namespace {

// The items go between the channel header and the closing tags, so an empty argument still yields
// a well-formed channel with no items.
QByteArray feed(const QByteArray& items) {
    // The release fields may come in any namespace.
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<rss version='2.0' xmlns:u='urn:corvanthine:updates'>\n"
           "<channel><title>Corvanthine</title><link>https://example.org/</link>\n" +
           items + "\n</channel></rss>\n";
}

} // namespace

class TestAppcast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // expected is only the sign of the comparison: 1, 0 or -1.
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3" << 0;
        QTest::newRow("missing component is zero") << "1.2"
                                                   << "1.2.0.0" << 0;
        // Components compare as integers: 10 > 9, although "1.10" sorts before "1.9" as text.
        QTest::newRow("numeric, not textual") << "1.10"
                                              << "1.9" << 1;
        QTest::newRow("leading zeros") << "1.02"
                                       << "1.2" << 0;
        QTest::newRow("major wins") << "2.0"
                                    << "1.99.99" << 1;
        QTest::newRow("longer and greater") << "1.2.1"
                                            << "1.2" << 1;
        // A version with a pre-release tag ranks below the same version without one.
        QTest::newRow("release beats pre-release") << "2.0"
                                                   << "2.0b1" << 1;
        // Numbers after a tag compare numerically too: b10 > b9.
        QTest::newRow("pre-release numbers") << "2.0b10"
                                             << "2.0b9" << 1;
        QTest::newRow("pre-release tags by name") << "2.0rc1"
                                                  << "2.0beta3" << 1;
        QTest::newRow("case of tags ignored") << "2.0RC1"
                                              << "2.0rc1" << 0;
        // A hyphen before the tag is accepted, so "1.4-beta" ranks below "1.4".
        QTest::newRow("hyphenated pre-release") << "1.4-beta"
                                                << "1.4" << -1;
        // At the same position a numeric component outranks a word: "1" beats "beta".
        QTest::newRow("number beats word") << "1.2.1"
                                           << "1.2.beta" << 1;
        QTest::newRow("v prefix") << "v1.3"
                                  << "1.3.0" << 0;
        QTest::newRow("surrounding blanks") << " 1.3 "
                                            << "1.3" << 0;
        // This component does not fit in a 64-bit integer, yet it must still rank above 99.
        QTest::newRow("huge component") << "1.123456789012345678901234567890"
                                        << "1.99" << 1;
        // An empty string compares like zeroes: equal to "0.0" and below "0.1".
        QTest::newRow("empty is zero") << ""
                                       << "0.0" << 0;
        QTest::newRow("anything beats empty") << "0.1"
                                              << "" << 1;
    }

    void versionOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        // Turns any positive or negative return into 1 or -1, so the test fixes only the direction
        // of compareVersions and not its magnitude.
        const auto sign = [](int n) { return (n > 0) - (n < 0); };
        QCOMPARE(sign(compareVersions(a, b)), expected);
        QCOMPARE(sign(compareVersions(b, a)), -expected); // the order is antisymmetric
    }

    void buildBreaksOnlyATie() {
        // Same version, so the build number decides: 2 > 1.
        QVERIFY(compareReleases({"1.0.0", "2"}, {"1.0.0", "1"}) > 0);
        // The version decides before the build: 1.0.1 with build 1 beats 1.0.0 with build 9.
        QVERIFY(compareReleases({"1.0.1", "1"}, {"1.0.0", "9"}) > 0);
        // An empty build on one side leaves the tie unbroken: the result is 0, not "less".
        QCOMPARE(compareReleases({"1.0.0", ""}, {"1.0.0", "7"}), 0);
    }

    void parse_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("versions"); // display versions, in feed order
        QTest::addColumn<QString>("newest");

        // u:version holds the build ("14") and shortVersionString the display form, so
        // displayVersion gives "1.4".
        QTest::newRow("elements") << feed("<item><title>Version 1.4</title>"
                                          "<u:version>14</u:version><u:shortVersionString>1.4</u:shortVersionString>"
                                          "<link>https://example.org/releases/1.4</link>"
                                          "<enclosure url='https://example.org/Corvanthine-1.4.tar.xz' length='10'/>"
                                          "</item>")
                                  << true << QStringList{"1.4"} << "1.4";
        // The same fields are also read from attributes of the enclosure element.
        QTest::newRow("enclosure attributes") << feed("<item><enclosure url='https://example.org/c.tar.xz' "
                                                      "u:version='7' u:shortVersionString='2.1'/></item>")
                                              << true << QStringList{"2.1"} << "2.1";
        // With no shortVersionString, displayVersion gives the u:version text. The newest is 1.10,
        // because it compares numerically above 1.9 and ranks above its own pre-release 1.10b2,
        // even though it is not first in the feed.
        QTest::newRow("several items, newest not first")
            << feed("<item><u:version>1.9</u:version></item><item><u:version>1.10</u:version></item>"
                    "<item><u:version>1.10b2</u:version></item>")
            << true << QStringList{"1.9", "1.10", "1.10b2"} << "1.10";
        // An item without a version is skipped without failing the parse.
        QTest::newRow("item without a version is left out")
            << feed("<item><title>notes</title></item><item><u:version>3</u:version></item>") << true
            << QStringList{"3"} << "3";
        // A channel with no items parses successfully, with nothing in it.
        QTest::newRow("empty feed") << feed("") << true << QStringList{} << "";
        // Items that are all skipped count as a failure, unlike an empty channel.
        QTest::newRow("only items without version")
            << feed("<item><title>x</title></item>") << false << QStringList{} << "";
        // Binary bytes followed by stray markup must give a failure, not a crash or partial items.
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n garbage <<<") << false << QStringList{} << "";
        QTest::newRow("empty document") << QByteArray() << false << QStringList{} << "";
        // The XML breaks after a complete item. The whole parse fails and that item is not
        // returned either.
        QTest::newRow("broken after the items")
            << QByteArray("<rss><channel><item><u:version xmlns:u='urn:x'>9</u:version></item>") << false
            << QStringList{} << "";
        // Well-formed XML that is not RSS fails as well.
        QTest::newRow("html page") << QByteArray("<html><body>Sign in to the network</body></html>") << false
                                   << QStringList{} << "";
        QTest::newRow("rss without channel") << QByteArray("<rss version=\"2.0\"/>") << false << QStringList{} << "";
    }

    void parse() {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        QFETCH(QStringList, versions);
        QFETCH(QString, newest);

        const AppcastParseResult result = AppcastParser::parse(document);
        QCOMPARE(result.ok(), ok);
        // ok() and an empty error must agree, so every failure carries a message.
        QCOMPARE(result.error.isEmpty(), ok);
        QStringList found;
        for (const AppcastItem& item : result.items)
            found << item.displayVersion();
        QCOMPARE(found, versions);
        // newest() returns a pointer that is null when there are no items; the empty string stands
        // for that case in the comparison.
        const AppcastItem* newestItem = AppcastParser::newest(result.items);
        QCOMPARE(newestItem ? newestItem->displayVersion() : QString(), newest);
    }

    void itemFields() {
        // The title's surrounding spaces must be trimmed. The enclosure's u:version='99' is there
        // to clash with the element value.
        const AppcastParseResult result =
            AppcastParser::parse(feed("<item><title> Version 1.4 </title>"
                                      "<u:releaseNotesLink>https://example.org/notes/1.4.html</u:releaseNotesLink>"
                                      "<u:version>14</u:version><u:shortVersionString>1.4</u:shortVersionString>"
                                      "<enclosure url='https://example.org/c.tar.xz' u:version='99'/></item>"));
        QVERIFY(result.ok());
        QCOMPARE(result.items.size(), 1);
        const AppcastItem& item = result.items.first();
        QCOMPARE(item.title, QStringLiteral("Version 1.4"));
        QCOMPARE(item.version, QStringLiteral("14")); // the element wins over the enclosure's attribute
        QCOMPARE(item.shortVersion, QStringLiteral("1.4"));
        QCOMPARE(item.releaseNotesLink, QUrl("https://example.org/notes/1.4.html"));
        QCOMPARE(item.enclosureUrl, QUrl("https://example.org/c.tar.xz"));
        // With release notes present and no link, pageToOpen chooses the release notes.
        QCOMPARE(item.pageToOpen(), QUrl("https://example.org/notes/1.4.html"));
    }

    // The link is opened by the desktop, so only web addresses are kept.
    void linksOtherThanWebAreDropped() {
        const AppcastParseResult result =
            AppcastParser::parse(feed("<item><u:version>2</u:version><link>file:///usr/bin/xterm</link>"
                                      "<u:releaseNotesLink>javascript:alert(1)</u:releaseNotesLink>"
                                      "<enclosure url='https://example.org/c.tar.xz'/></item>"));
        QVERIFY(result.ok());
        const AppcastItem& item = result.items.first();
        QVERIFY(item.link.isEmpty());
        QVERIFY(item.releaseNotesLink.isEmpty());
        // With both other links dropped, pageToOpen falls back to the enclosure URL.
        QCOMPARE(item.pageToOpen(), QUrl("https://example.org/c.tar.xz"));
    }

    void feedAddress_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("builtIn");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");
        QTest::newRow("built in") << ""
                                  << "https://example.org/updater/appcast.xml"
                                  << "https://example.org/updater/appcast.xml"
                                  << "";
        // A configured address wins over the built-in one, and blanks around it are trimmed.
        QTest::newRow("setting overrides build") << " https://mirror.example.net/a.xml "
                                                 << "https://example.org/x"
                                                 << "https://mirror.example.net/a.xml"
                                                 << "";
        // With neither address set, the result is an error message and an empty URL.
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "No update feed is configured for this build of Corvanthine.";
        QTest::newRow("plain http refused") << "http://example.org/appcast.xml"
                                            << ""
                                            << ""
                                            << "The update feed address must use HTTPS: http://example.org/appcast.xml";
        QTest::newRow("other scheme refused") << "file:///tmp/appcast.xml"
                                              << ""
                                              << ""
                                              << "The update feed address must use HTTPS: file:///tmp/appcast.xml";
        QTest::newRow("ftp refused") << "ftp://example.org/a.xml"
                                     << ""
                                     << ""
                                     << "The update feed address must use HTTPS: ftp://example.org/a.xml";
        // HTTPS with no host is invalid, which is a different error from a wrong scheme.
        QTest::newRow("no host") << "https:///appcast.xml"
                                 << ""
                                 << ""
                                 << "The update feed address is not valid: https:///appcast.xml";
        // Text without a scheme is reported as not valid rather than as not HTTPS.
        QTest::newRow("not an address") << "example.org/appcast.xml"
                                        << ""
                                        << ""
                                        << "The update feed address is not valid: example.org/appcast.xml";
        QTest::newRow("http on loopback") << "http://127.0.0.1:8080/a.xml"
                                          << ""
                                          << "http://127.0.0.1:8080/a.xml"
                                          << "";
        QTest::newRow("http on localhost") << "http://localhost/a.xml"
                                           << ""
                                           << "http://localhost/a.xml"
                                           << "";
        QTest::newRow("http on look-alike")
            << "http://127.0.0.1.example.org/a.xml"
            << ""
            << ""
            << "The update feed address must use HTTPS: http://127.0.0.1.example.org/a.xml";
    }

    void feedAddress() {
        QFETCH(QString, configured);
        QFETCH(QString, builtIn);
        QFETCH(QString, url);
        QFETCH(QString, error);
        const UpdateFeedAddress address = UpdateFeedAddress::resolve(configured, builtIn);
        QCOMPARE(address.error, error);
        // An empty expected url stands for QUrl(); the resolved url must be empty on every row
        // that has an error.
        QCOMPARE(address.url, url.isEmpty() ? QUrl() : QUrl(url));
    }
};

CORVANTHINE_TEST_MAIN(TestAppcast)
#include "test_appcast.moc"
