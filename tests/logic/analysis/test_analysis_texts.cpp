/*
 * Table tests for the pure helpers behind the analysis texts. They cover score verdicts from a
 * rating and a maximum, labels and grey levels for verdicts and priorities, the chat endpoint
 * built from a server base, and the privacy texts for each provider. Each _data slot lists inputs
 * with expected outputs, and its paired slot fetches one row at a time and compares. The rows
 * include zero and negative maximums, odd case and spacing in priorities, and bases that are
 * empty, not HTTP, or not URLs.
 */
#include "TestEnvironment.h"
#include "logic/analysis/AnalysisPrivacy.h"
#include "logic/analysis/AnalysisScore.h"
#include "logic/analysis/OllamaEndpoint.h"

#include <QCoreApplication>

// Registered so that the enums can be used as QTest data columns.
Q_DECLARE_METATYPE(ScoreVerdict)
Q_DECLARE_METATYPE(ModelProviderType)

// The verdicts, priorities and privacy texts the analysis shows.
class TestAnalysisTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data() {
        QTest::addColumn<qint64>("rating");
        QTest::addColumn<qint64>("maxRating");
        QTest::addColumn<ScoreVerdict>("verdict");
        // These two rows sit on the boundaries: a ratio of exactly 0.7 is Good and exactly 0.4 is
        // Okay, so each threshold belongs to the higher verdict.
        QTest::newRow("7 of 10 is exactly 0.7") << qint64(7) << qint64(10) << ScoreVerdict::Good;
        QTest::newRow("4 of 10 is exactly 0.4") << qint64(4) << qint64(10) << ScoreVerdict::Okay;
        QTest::newRow("3 of 10") << qint64(3) << qint64(10) << ScoreVerdict::NeedsWork;
        QTest::newRow("10 of 10") << qint64(10) << qint64(10) << ScoreVerdict::Good;
        // A rating above the maximum stays Good, and a negative rating gives NeedsWork.
        QTest::newRow("12 of 10") << qint64(12) << qint64(10) << ScoreVerdict::Good;
        QTest::newRow("-1 of 10") << qint64(-1) << qint64(10) << ScoreVerdict::NeedsWork;
        // With a zero maximum, only the rating's sign decides in these rows: 5 gives Good, while 0
        // and -3 give NeedsWork.
        QTest::newRow("5 of 0") << qint64(5) << qint64(0) << ScoreVerdict::Good;
        QTest::newRow("0 of 0") << qint64(0) << qint64(0) << ScoreVerdict::NeedsWork;
        QTest::newRow("-3 of 0") << qint64(-3) << qint64(0) << ScoreVerdict::NeedsWork;
        // A negative maximum follows the plain ratio.
        QTest::newRow("-5 of -10 is 0.5") << qint64(-5) << qint64(-10) << ScoreVerdict::Okay;
        QTest::newRow("-7 of -10 is 0.7") << qint64(-7) << qint64(-10) << ScoreVerdict::Good;
        // 5 / -10 is -0.5 and 0 / -10 is 0, both below 0.4.
        QTest::newRow("5 of -10 is -0.5") << qint64(5) << qint64(-10) << ScoreVerdict::NeedsWork;
        QTest::newRow("0 of -10") << qint64(0) << qint64(-10) << ScoreVerdict::NeedsWork;
        // 42 / 7 is 6, far above 1, and still counts as Good.
        QTest::newRow("42 of 7") << qint64(42) << qint64(7) << ScoreVerdict::Good;
    }
    void verdicts() {
        QFETCH(qint64, rating);
        QFETCH(qint64, maxRating);
        QFETCH(ScoreVerdict, verdict);
        QCOMPARE(scoreVerdict(rating, maxRating), verdict);
    }

    void verdictLooks() {
        QCOMPARE(scoreLabel(ScoreVerdict::Good), QStringLiteral("Good"));
        QCOMPARE(scoreLabel(ScoreVerdict::Okay), QStringLiteral("Okay"));
        QCOMPARE(scoreLabel(ScoreVerdict::NeedsWork), QStringLiteral("Needs Work"));
        // Better verdicts get lower grey levels, from 0.4 for Good to 0.6 for NeedsWork.
        QCOMPARE(scoreGreyLevel(ScoreVerdict::Good), 0.4);
        QCOMPARE(scoreGreyLevel(ScoreVerdict::Okay), 0.5);
        QCOMPARE(scoreGreyLevel(ScoreVerdict::NeedsWork), 0.6);
    }

    void priorities_data() {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<double>("grey");
        QTest::addColumn<QString>("badge");
        QTest::newRow("high") << QStringLiteral("high") << 0.4 << QStringLiteral("High");
        // Matching ignores case, and the badge is rewritten with a capital first letter and a
        // lower-case rest.
        QTest::newRow("HIGH") << QStringLiteral("HIGH") << 0.4 << QStringLiteral("High");
        QTest::newRow("Medium") << QStringLiteral("Medium") << 0.5 << QStringLiteral("Medium");
        QTest::newRow("low") << QStringLiteral("low") << 0.6 << QStringLiteral("Low");
        // An unknown priority falls back to 0.6 but still gets a badge.
        QTest::newRow("critical") << QStringLiteral("critical") << 0.6 << QStringLiteral("Critical");
        // The blank is not trimmed, so " high" does not match. In the badge each word after white
        // space is capitalised, while a hyphen does not start a new word: "MUST-have" becomes
        // "Must-have".
        QTest::newRow("leading blank") << QStringLiteral(" high") << 0.6 << QStringLiteral(" High");
        QTest::newRow("two words") << QStringLiteral("very high") << 0.6 << QStringLiteral("Very High");
        QTest::newRow("hyphen") << QStringLiteral("MUST-have") << 0.6 << QStringLiteral("Must-have");
        // An empty priority gives the fallback grey and an empty badge.
        QTest::newRow("empty") << QString() << 0.6 << QString();
    }
    void priorities() {
        QFETCH(QString, priority);
        QFETCH(double, grey);
        QFETCH(QString, badge);
        QCOMPARE(priorityGreyLevel(priority), grey);
        QCOMPARE(priorityDotGreyLevel(priority), grey);
        QCOMPARE(priorityBadgeText(priority), badge);
    }

    // A missing priority gets the same 0.6 dot as an unknown one.
    void missingPriorityDot() { QCOMPARE(priorityDotGreyLevel(std::nullopt), 0.6); }

    void endpoints_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loopback");
        const int usable = int(OllamaEndpoint::Status::Usable);
        const int unsupported = int(OllamaEndpoint::Status::Unsupported);
        const int notURL = int(OllamaEndpoint::Status::NotAURL);
        QTest::newRow("default") << QStringLiteral("http://localhost:11434") << usable
                                 << QStringLiteral("http://localhost:11434/api/chat") << true;
        // "/api/chat" is appended to the base as text, so a trailing slash produces a double slash
        // instead of being merged.
        QTest::newRow("trailing slash") << QStringLiteral("http://127.0.0.1:11434/") << usable
                                        << QStringLiteral("http://127.0.0.1:11434//api/chat") << true;
        // Any 127.x.x.x address counts as loopback, and so does ::1.
        QTest::newRow("other loopback") << QStringLiteral("http://127.1.2.3") << usable
                                        << QStringLiteral("http://127.1.2.3/api/chat") << true;
        QTest::newRow("IPv6 loopback") << QStringLiteral("http://[::1]:11434") << usable
                                       << QStringLiteral("http://[::1]:11434/api/chat") << true;
        QTest::newRow("https elsewhere") << QStringLiteral("https://models.example.net") << usable
                                         << QStringLiteral("https://models.example.net/api/chat") << false;
        // A host that only ends in "localhost" is not a loopback address.
        QTest::newRow("name ending in localhost") << QStringLiteral("http://evil.localhost") << usable
                                                  << QStringLiteral("http://evil.localhost/api/chat") << false;
        // An empty base or a file URL is Unsupported, yet its URL still carries the appended path;
        // a base that fails to parse gives an empty URL.
        QTest::newRow("empty") << QString() << unsupported << QStringLiteral("/api/chat") << false;
        QTest::newRow("file") << QStringLiteral("file://") << unsupported << QStringLiteral("file:///api/chat")
                              << false;
        QTest::newRow("space in host") << QStringLiteral("http://local host") << notURL << QString() << false;
    }
    void endpoints() {
        QFETCH(QString, base);
        QFETCH(int, status);
        QFETCH(QString, url);
        QFETCH(bool, loopback);
        const OllamaEndpoint endpoint = ollamaChatEndpoint(base);
        QCOMPARE(int(endpoint.status), status);
        QCOMPARE(endpoint.url.toString(), url);
        QCOMPARE(endpoint.isLoopback(), loopback);
    }

    // Each text says where prompts go, naming the address and whether it is a loopback one.
    void privacyTexts_data() {
        QTest::addColumn<ModelProviderType>("provider");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("note");
        QTest::addColumn<QStringList>("footer");
        // For the on-device provider the texts say no model is available, whatever base is given.
        QTest::newRow("on-device") << ModelProviderType::OnDevice << QStringLiteral("http://10.0.0.5:11434")
                                   << QStringList{QStringLiteral("No on-device model"), QStringLiteral("Choose Ollama")}
                                   << QStringList{QStringLiteral("None is available on Linux")};
        QTest::newRow("loopback") << ModelProviderType::Ollama << QStringLiteral("http://localhost:11434")
                                  << QStringList{QStringLiteral("http://localhost:11434, a loopback address"),
                                                 QStringLiteral("stay on this computer")}
                                  << QStringList{QStringLiteral("http://localhost:11434, a loopback address")};
        QTest::newRow("elsewhere") << ModelProviderType::Ollama << QStringLiteral("http://10.0.0.5:11434")
                                   << QStringList{QStringLiteral("http://10.0.0.5:11434, which is not a loopback"),
                                                  QStringLiteral("sent to that server")}
                                   << QStringList{QStringLiteral("http://10.0.0.5:11434, which is not a loopback")};
        // An empty base gives an unusable endpoint, and the texts say nothing is sent until a
        // server URL is set.
        QTest::newRow("unusable") << ModelProviderType::Ollama << QString()
                                  << QStringList{QStringLiteral("nothing is sent anywhere")}
                                  << QStringList{QStringLiteral("once the Server URL below")};
    }
    void privacyTexts() {
        QFETCH(ModelProviderType, provider);
        QFETCH(QString, base);
        QFETCH(QStringList, note);
        QFETCH(QStringList, footer);
        const QString noteText = analysisPrivacyText(provider, base);
        // Only fragments are checked, so the wording around them can change without breaking the
        // test.
        for (const QString& part : note)
            QVERIFY2(noteText.contains(part), qPrintable(noteText));
        const QString footerText = modelProviderFooterText(provider, base);
        for (const QString& part : footer)
            QVERIFY2(footerText.contains(part), qPrintable(footerText));
        // Neither text may contain these two platform-specific words.
        QVERIFY(!noteText.contains(QStringLiteral("Apple")) && !footerText.contains(QStringLiteral("Mac")));
    }
};

CORVANTHINE_TEST_MAIN(TestAnalysisTexts)
#include "test_analysis_texts.moc"
