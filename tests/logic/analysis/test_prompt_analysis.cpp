/*
 * Tests PromptAnalysis::fromJson and toJson, the decoder and encoder for the rating, summary,
 * strengths and recommendations a model returns. The rows set the decoder's rules: extra keys and
 * key order are ignored, rating must be a whole number that fits in qint64, keys match only in
 * their exact case, and a failure names the failing key or array path in quotes in the error text.
 * The last test checks that encoding and decoding again gives back the same object, including the
 * largest qint64 rating.
 */
#include "TestEnvironment.h"
#include "logic/analysis/PromptAnalysis.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

// A valid answer with the given JSON text as its rating.
QByteArray answerWithRating(const QByteArray& rating) {
    // The rating is spliced in as raw JSON text, so callers can pass forms such as "7.0", "7e0", a
    // quoted string or null. The rest of the object stays valid.
    return R"({"rating": )" + rating + R"(, "maxRating": 10, "summary": "Clear and short.", "strengths": [],
        "recommendations": [
            {"name": "Add context", "description": "Say who reads it.", "priority": "high"},
            {"name": "Give an example", "description": "Show one output.", "priority": "low"}]})";
}

} // namespace

class TestPromptAnalysis : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesSample() {
        QString error;
        const std::optional<PromptAnalysis> analysis = PromptAnalysis::fromJson(answerWithRating("7"), &error);
        // On failure, the decoder's error text becomes the test message.
        QVERIFY2(analysis, qPrintable(error));
        QCOMPARE(analysis->rating, 7);
        QCOMPARE(analysis->maxRating, 10);
        QCOMPARE(analysis->summary, QStringLiteral("Clear and short."));
        // An empty strengths array is valid, while recommendations holds two entries kept in their
        // given order.
        QVERIFY(analysis->strengths.isEmpty());
        QCOMPARE(analysis->recommendations.size(), 2);
        QCOMPARE(analysis->recommendations[0].name, QStringLiteral("Add context"));
        QCOMPARE(analysis->recommendations[0].description, QStringLiteral("Say who reads it."));
        QCOMPARE(analysis->recommendations[0].priority, QStringLiteral("high"));
        QCOMPARE(analysis->recommendations[1].name, QStringLiteral("Give an example"));
    }

    // failingKey is empty for answers that decode; otherwise the error must name that key.
    void decoding_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failingKey");
        QTest::addColumn<qint64>("rating");

        // Unknown keys are ignored at the top level and inside strengths and recommendations,
        // including a null value in an unknown key.
        QTest::newRow("extra keys at every level") << QByteArray(R"({"rating": 3, "maxRating": 10, "summary": "s",
            "confidence": 0.9, "strengths": [{"name": "n", "description": "d", "score": 5}],
            "recommendations": [{"name": "n", "description": "d", "priority": "medium", "extra": null}],
            "notes": {"a": 1}})") << QString() << qint64(3);
        QTest::newRow("key order does not matter") << QByteArray(R"({"recommendations": [], "summary": "s",
            "strengths": [{"description": "d", "name": "n"}], "maxRating": 10, "rating": 4})")
                                                   << QString() << qint64(4);
        // No range check ties rating to maxRating, and maxRating may be negative.
        QTest::newRow("rating above maxRating, negative maxRating")
            << QByteArray(R"({"rating": 42, "maxRating": -1, "summary": "", "strengths": [], "recommendations": []})")
            << QString() << qint64(42);
        // A number with a zero fraction or an exponent is accepted as long as its value is whole:
        // 7.0 and 7e0 both decode to 7.
        QTest::newRow("whole number with zero fraction") << answerWithRating("7.0") << QString() << qint64(7);
        QTest::newRow("whole number with exponent") << answerWithRating("7e0") << QString() << qint64(7);
        // Both ends of the qint64 range decode exactly, so the rating is not squeezed through a
        // double that would round 2^63 − 1.
        QTest::newRow("largest 64-bit integer")
            << answerWithRating("9223372036854775807") << QString() << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest 64-bit integer")
            << answerWithRating("-9223372036854775808") << QString() << std::numeric_limits<qint64>::min();

        // These rows must fail, and the error must contain the failing key in double quotes.
        QTest::newRow("missing maxRating") << QByteArray(R"({"rating": 7, "summary": "s", "strengths": [],
            "recommendations": []})") << "maxRating"
                                           << qint64(0);
        QTest::newRow("rating as string") << answerWithRating(R"("7")") << "rating" << qint64(0);
        QTest::newRow("rating null") << answerWithRating("null") << "rating" << qint64(0);
        // 7.5 is not whole, and 9223372036854775808 is 2^63, one past the qint64 maximum, so both
        // are rejected.
        QTest::newRow("rating with fraction") << answerWithRating("7.5") << "rating" << qint64(0);
        QTest::newRow("rating 2^63") << answerWithRating("9223372036854775808") << "rating" << qint64(0);
        QTest::newRow("rating true") << answerWithRating("true") << "rating" << qint64(0);
        QTest::newRow("summary as number") << QByteArray(R"({"rating": 1, "maxRating": 10, "summary": 5,
            "strengths": [], "recommendations": []})")
                                           << "summary" << qint64(0);
        // The first recommendation is complete; the second lacks priority, so the error path gives
        // the array index: recommendations[1].priority.
        QTest::newRow("missing priority") << QByteArray(R"({"rating": 7, "maxRating": 10, "summary": "s",
            "strengths": [{"name": "n", "description": "d"}],
            "recommendations": [{"name": "a", "description": "b", "priority": "low"},
                                {"name": "a", "description": "b"}]})")
                                          << "recommendations[1].priority" << qint64(0);
        QTest::newRow("strength description null") << QByteArray(R"({"rating": 7, "maxRating": 10, "summary": "s",
            "strengths": [{"name": "n", "description": null}], "recommendations": []})")
                                                   << "strengths[0].description" << qint64(0);
        // Type checks apply to containers too: strengths must be an array, and each element must
        // be an object.
        QTest::newRow("strengths not an array") << QByteArray(R"({"rating": 7, "maxRating": 10, "summary": "s",
            "strengths": {"name": "n", "description": "d"}, "recommendations": []})")
                                                << "strengths" << qint64(0);
        QTest::newRow("strength not an object") << QByteArray(R"({"rating": 7, "maxRating": 10, "summary": "s",
            "strengths": ["good"], "recommendations": []})")
                                                << "strengths[0]" << qint64(0);
        // Keys match only in exact case: "Rating" is ignored beside the correct "rating", and
        // "maxrating" does not count, so the error names "maxRating".
        QTest::newRow("key with other case") << QByteArray(R"({"Rating": 7, "rating": 7, "maxrating": 10,
            "summary": "s", "strengths": [], "recommendations": []})")
                                             << "maxRating" << qint64(0);
    }

    // An empty failingKey means the row must decode to the given rating; otherwise decoding must
    // fail and name the key.
    void decoding() {
        QFETCH(QByteArray, json);
        QFETCH(QString, failingKey);
        QFETCH(qint64, rating);

        QString error;
        const std::optional<PromptAnalysis> analysis = PromptAnalysis::fromJson(json, &error);
        if (failingKey.isEmpty()) {
            QVERIFY2(analysis, qPrintable(error));
            QCOMPARE(analysis->rating, rating);
        } else {
            QVERIFY(!analysis);
            // Matching the key with its quotes stops "rating" from matching inside "maxRating".
            QVERIFY2(error.contains(QLatin1Char('"') + failingKey + QLatin1Char('"')), qPrintable(error));
        }
    }

    // Input that does not parse as a JSON object fails: a top-level array, truncated JSON, empty
    // bytes and plain prose.
    void rejectsWhatIsNoObject_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("array") << QByteArray(R"([{"rating": 7}])");
        QTest::newRow("invalid JSON") << QByteArray(R"({"rating": 7,)");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("prose") << QByteArray("Here is my analysis: great prompt.");
    }

    void rejectsWhatIsNoObject() {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!PromptAnalysis::fromJson(json, &error));
        // Each rejection has to fill the error out-parameter with some text.
        QVERIFY(!error.isEmpty());
    }

    void priorityKeepsItsCase() {
        QByteArray json = answerWithRating("7");
        // Priority is taken as text, not folded to an enum, so "HIGH" survives unchanged.
        json.replace(R"("priority": "high")", R"("priority": "HIGH")");
        // The error out-parameter can be left out when the caller only needs the result.
        const std::optional<PromptAnalysis> analysis = PromptAnalysis::fromJson(json);
        QVERIFY(analysis);
        QCOMPARE(analysis->recommendations[0].priority, QStringLiteral("HIGH"));
    }

    // Encoding then decoding gives back the same object, including a rating at the qint64 maximum
    // and a priority with a capital letter.
    void encodesWhatItDecodes() {
        PromptAnalysis analysis;
        analysis.rating = std::numeric_limits<qint64>::max();
        analysis.maxRating = 10;
        analysis.summary = QStringLiteral("Good.");
        analysis.strengths = {{QStringLiteral("Clear"), QStringLiteral("Easy to follow.")}};
        analysis.recommendations = {
            {QStringLiteral("Shorter"), QStringLiteral("Cut the intro."), QStringLiteral("Low")}};

        const QJsonObject encoded = analysis.toJson();
        // keys() comes back sorted, so this checks that toJson writes exactly these five keys and
        // nothing more.
        QCOMPARE(encoded.keys(), (QStringList{"maxRating", "rating", "recommendations", "strengths", "summary"}));
        const std::optional<PromptAnalysis> decoded =
            PromptAnalysis::fromJson(QJsonDocument(encoded).toJson(QJsonDocument::Compact));
        QVERIFY(decoded);
        // Re-encoding the decoded value must equal the first encoding, so no field is lost or
        // changed in either direction.
        QCOMPARE(decoded->toJson(), encoded);
        QCOMPARE(decoded->rating, analysis.rating);
        QCOMPARE(decoded->recommendations[0].priority, QStringLiteral("Low"));
    }
};

CORVANTHINE_TEST_MAIN(TestPromptAnalysis)
#include "test_prompt_analysis.moc"
