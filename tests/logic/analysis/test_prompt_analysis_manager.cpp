/*
 * Tests PromptAnalysisManager with a scripted model provider in place of a real one. Fixture wires
 * the manager to settings in a temporary folder, a ToastManager and a ModelScript. Through the
 * script a test chooses the answer, holds it until release() and reads the prompts sent and the
 * provider types made. The tests cover the exact system and user prompts, how a fenced or wordy
 * answer is cleaned down to JSON, decoding and its log lines, refusing a second analysis while one
 * runs, and when a failure shows a toast. They also cover how the setting picks the provider and
 * that the real on-device provider reports itself unavailable.
 */
#include "MemoryLogSink.h"
#include "ScriptedModelProvider.h"
#include "TestEnvironment.h"
#include "logic/analysis/ModelProviderType.h"
#include "logic/analysis/OnDeviceModelProvider.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/log/Logger.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSignalSpy>

Q_DECLARE_METATYPE(ModelAnswer)
Q_DECLARE_METATYPE(ModelProviderType)

using Outcome = PromptAnalysisManager::Outcome;
using AnalysisError = PromptAnalysisManager::AnalysisError;

namespace {

// A complete answer that decodes with rating 7, used wherever a test needs a success.
const QString validAnswer = QStringLiteral(
    R"({"rating": 7, "maxRating": 10, "summary": "Clear.", "strengths": [{"name": "Goal", "description": "Stated."}],
        "recommendations": [{"name": "Examples", "description": "Add one.", "priority": "high"}]})");

// Members are built in declaration order, which matters: defaults needs folder's path, and manager
// takes defaults and toasts, so all three must exist before it.
struct Fixture {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    ModelScript script;
    PromptAnalysisManager manager{defaults, toasts};

    // The scripted factory replaces the real one, so every provider the manager makes answers from
    // `script`.
    Fixture() { manager.setProviderFactory(ScriptedModelProvider::factory(script)); }

    void chooseOllama() {
        // Writes the Ollama raw value into the setting the manager reads; without it the setting
        // is absent and the manager uses the on-device provider.
        defaults.setValue(SettingsKeys::selectedModelProvider, modelProviderTypeRawValue(ModelProviderType::Ollama));
    }

    // Starts an analysis; the outcome lands in `outcome` when it arrives.
    void start(const QString& text, std::optional<Outcome>& outcome, QObject* receiver = nullptr) {
        // `outcome` is captured by reference and must outlive the analysis; an optional receiver
        // ties delivery to that object's lifetime.
        manager.analyzePrompt(text, receiver, [&outcome](const Outcome& result) { outcome = result; });
    }

    Outcome analyze(const QString& text) {
        std::optional<Outcome> outcome;
        start(text, outcome);
        // QTRY_VERIFY returns from the enclosing function on failure, which cannot compile in a
        // function that returns Outcome, so it runs inside a void lambda.
        [&] { QTRY_VERIFY(outcome.has_value()); }();
        // The filler error is only used when the wait above has already failed the test.
        return outcome.value_or(AnalysisError::alreadyAnalyzing());
    }
};

// Returns an empty string for a successful outcome, so comparisons against error text fail
// clearly.
QString errorText(const Outcome& outcome) {
    const auto* error = std::get_if<AnalysisError>(&outcome);
    return error ? error->localizedDescription() : QString();
}

} // namespace

class TestPromptAnalysisManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemPromptIsExact() {
        const QString prompt = PromptAnalysisManager::analysisSystemPrompt();
        // 1521 UTF-16 units become 1535 UTF-8 bytes. Each of the 7 U+2013 dashes takes 3 bytes
        // instead of 1, which adds 7 × 2 = 14 bytes, so every other character is ASCII.
        QCOMPARE(prompt.size(), 1521);
        QCOMPARE(prompt.toUtf8().size(), 1535);
        QCOMPARE(prompt.count(QChar(0x2013)), 7);
        const QStringList lines = prompt.split(QLatin1Char('\n'));
        // 37 lines and no trailing line feed, so the last line is lines[36].
        QCOMPARE(lines.size(), 37);
        QVERIFY(!prompt.endsWith(QLatin1Char('\n')));
        QVERIFY(lines[26].startsWith(QStringLiteral("    { \"name\"")));
        QVERIFY(lines[29].startsWith(QStringLiteral("    { \"name\"")));
        QCOMPARE(lines[22], QStringLiteral("\"rating\": <integer 1-10>,"));
        QCOMPARE(lines[36], QStringLiteral("- No markdown or commentary"));
    }

    void sendsTheFixedMessages() {
        Fixture fixture;
        fixture.script.answer = validAnswer;
        fixture.analyze(QStringLiteral("Summarise {{text}}"));
        // The user prompt is the fixed prefix plus the text unchanged; "{{text}}" is not treated
        // as a placeholder.
        QCOMPARE(fixture.script.prompts, QStringList{QStringLiteral("Analyze this prompt:\n\nSummarise {{text}}")});
        QCOMPARE(fixture.script.systemPrompts, QStringList{PromptAnalysisManager::analysisSystemPrompt()});
    }

    void cleaning_data() {
        // Each row maps a raw model answer to the text cleanJSONResponse must return.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("cleaned");
        const QString object = QStringLiteral(R"({"a": {"b": 1}})");
        QTest::newRow("plain object") << object << object;
        // Blank space at both ends is trimmed.
        QTest::newRow("blanks around") << "\n  " + object + " \t\n" << object;
        // Fences are removed whatever word follows the opening backticks, or with no word, or all
        // on one line.
        QTest::newRow("json fence") << "```json\n" + object + "\n```" << object;
        QTest::newRow("fence with another word") << "```javascript\n" + object + "\n```" << object;
        QTest::newRow("bare fence") << "```\n" + object + "\n```" << object;
        QTest::newRow("one-line fence") << "```json " + object + " ```" << object;
        // Text after the closing fence is dropped before the braces are searched; otherwise the
        // last '}' would be the one in "{x}".
        QTest::newRow("text after the fence") << "```json\n" + object + "\n```\nHope this helps! {x}" << object;
        // A fence that is never closed still loses its opening line.
        QTest::newRow("unclosed fence") << "```json\n" + object << object;
        // Prose around an object is cut away, leaving the span from its first '{' to its last '}'.
        QTest::newRow("prose around") << "Here it is: " + object + " Enjoy." << object;
        // Without a usable pair of braces the text is returned only trimmed.
        QTest::newRow("no opening brace") << QStringLiteral("  no json here } ") << QStringLiteral("no json here }");
        QTest::newRow("no closing brace") << QStringLiteral("{ \"a\": 1") << QStringLiteral("{ \"a\": 1");
        QTest::newRow("closing before opening") << QStringLiteral("} then {") << QStringLiteral("} then {");
        // Two objects give one span from the first '{' to the last '}', with the words between
        // them, which later fails to decode.
        QTest::newRow("two objects") << QStringLiteral("{\"a\":1} and {\"b\":2}")
                                     << QStringLiteral("{\"a\":1} and {\"b\":2}");
        // CR LF is one character, no line feed: the fence is taken for a one-line fence.
        QTest::newRow("CR LF only, json fence") << "```json\r\n" + object + "\r\n```" << object;
        // The word after the fence is not split off at the CR LF, but the brace search still finds
        // the object.
        QTest::newRow("CR LF only, other word") << "```python\r\n" + object + "\r\n```" << object;
        QTest::newRow("CR LF only, no braces")
            << QStringLiteral("```python\r\nprint(1)\r\n```") << QStringLiteral("python\r\nprint(1)");
        // An empty answer cleans to an empty string.
        QTest::newRow("empty") << QString() << QString();
    }
    void cleaning() {
        QFETCH(QString, answer);
        QFETCH(QString, cleaned);
        QCOMPARE(PromptAnalysisManager::cleanJSONResponse(answer), cleaned);
    }

    void decoding_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("rating");
        QTest::addColumn<bool>("decodes");
        const QString rest = QStringLiteral(R"("summary": "s", "strengths": [], "recommendations": [])");
        // The manager adds no range check: 42 out of 7 is accepted as it stands.
        QTest::newRow("42 out of 7") << R"({"rating": 42, "maxRating": 7, )" + rest + "}" << qint64(42) << true;
        QTest::newRow("extra keys") << R"({"rating": 3, "maxRating": 10, "mood": "ok", )" + rest + "}" << qint64(3)
                                    << true;
        // Prose before a fence is removed along with the fence.
        QTest::newRow("fenced with prose") << "Sure!\n```json\n" + validAnswer + "\n```" << qint64(7) << true;
        QTest::newRow("missing key") << R"({"rating": 3, )" + rest + "}" << qint64(0) << false;
        QTest::newRow("rating as text") << R"({"rating": "7", "maxRating": 10, )" + rest + "}" << qint64(0) << false;
        QTest::newRow("no object") << QStringLiteral("I cannot rate this.") << qint64(0) << false;
        // Two valid objects joined by a space clean to text that is not one object, so decoding
        // fails.
        QTest::newRow("two objects") << validAnswer + " " + validAnswer << qint64(0) << false;
        QTest::newRow("empty answer") << QString() << qint64(0) << false;
        // A lone high surrogate put into the summary string just before the closing brace makes
        // decoding fail.
        QTest::newRow("lone surrogate") << validAnswer.left(validAnswer.size() - 1) + QChar(0xD800) + "}" << qint64(0)
                                        << false;
    }
    // The fixture leaves the provider setting unset, so failures are logged as coming from
    // On-Device.
    void decoding() {
        QFETCH(QString, answer);
        QFETCH(qint64, rating);
        QFETCH(bool, decodes);
        Fixture fixture;
        fixture.script.answer = answer;
        CapturedLog log;
        const Outcome outcome = fixture.analyze(QStringLiteral("p"));
        // Success or failure, the manager is no longer busy once the outcome arrives.
        QCOMPARE(fixture.manager.isAnalyzing(), false);
        if (decodes) {
            QVERIFY(std::holds_alternative<PromptAnalysis>(outcome));
            QCOMPARE(std::get<PromptAnalysis>(outcome).rating, rating);
            QVERIFY(log.messages().contains(QStringLiteral("Successfully parsed analysis")));
            return;
        }
        // Each decoding failure, whatever its cause, becomes the same user-facing text and log
        // line.
        QCOMPARE(errorText(outcome), QStringLiteral("Analysis failed: Failed to parse the analysis response"));
        QVERIFY(log.messages().contains(
            QStringLiteral("Data error in analyzing prompt with On-Device: Failed to parse the analysis response")));
        QVERIFY(!log.messages().contains(QStringLiteral("Successfully parsed analysis")));
    }

    void logsEachStepWithoutTheText() {
        Fixture fixture;
        fixture.script.answer = QStringLiteral("{oops}");
        CapturedLog log;
        fixture.analyze(QStringLiteral("secret prompt"));
        // The whole log, in order, with the prompt and the answer masked as "<private>"; the "..."
        // follows each prefix whether or not the text was cut.
        QCOMPARE(log.messages(),
                 (QStringList{QStringLiteral("Starting prompt analysis using <private>"),
                              QStringLiteral("Received analysis response: <private>..."),
                              QStringLiteral("Cleaned JSON: <private>..."),
                              QStringLiteral("JSON parsing error: <private>"), QStringLiteral("Failed JSON: <private>"),
                              QStringLiteral("Data error in analyzing prompt with On-Device: "
                                             "Failed to parse the analysis response")}));
        // The secret prompt text must appear nowhere in the log.
        for (const QString& line : log.messages())
            QVERIFY(!line.contains(QStringLiteral("secret")));
    }

    // With private text shown, the 200-character prefixes count characters, not code units.
    void logsAtMostTwoHundredCharacters() {
        Fixture fixture;
        // The family is 3 surrogate pairs and 2 joiners, 8 UTF-16 units in all. The answer is 199
        // + 8 + 4 = 211 units, and its first 200 characters are the 199 letters and the whole
        // family, which is the answer minus "tail". A cut at 200 units would split a surrogate
        // pair.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
        const QString answer = QString(199, QLatin1Char('a')) + family + QStringLiteral("tail");
        CapturedLog log;
        LogOutput::instance().setRevealPrivate(true);
        // Resets the global flag even when a check below fails, so later tests log masked text
        // again.
        const auto hideAgain = qScopeGuard([] { LogOutput::instance().setRevealPrivate(false); });
        fixture.script.answer = answer;
        fixture.analyze(QStringLiteral("p"));
        QVERIFY(log.messages().contains("Received analysis response: " + answer.chopped(4) + "..."));
        QVERIFY(log.messages().contains("Cleaned JSON: " + answer.chopped(4) + "..."));

        fixture.script.answer = QStringLiteral("short");
        fixture.analyze(QStringLiteral("p"));
        // A short answer is logged whole, still followed by "...".
        QVERIFY(log.messages().contains(QStringLiteral("Received analysis response: short...")));
    }

    void refusesASecondAnalysisWhileBusy() {
        Fixture fixture;
        fixture.script.answer = validAnswer;
        // The first answer is held until release(), so the manager stays busy during the second
        // call.
        fixture.script.holdAnswer = true;
        QSignalSpy busy(&fixture.manager, &PromptAnalysisManager::isAnalyzingChanged);
        std::optional<Outcome> first;
        fixture.start(QStringLiteral("first"), first);
        QVERIFY(fixture.manager.isAnalyzing());

        CapturedLog log;
        std::optional<Outcome> second;
        fixture.start(QStringLiteral("second"), second);
        // The refusal is delivered inside the call, without a turn of the event loop.
        QVERIFY(second.has_value()); // at once
        QCOMPARE(errorText(*second), QStringLiteral("An analysis is already in progress"));
        // A refused call logs nothing, shows no toast and makes no second provider; the first
        // analysis carries on.
        QVERIFY(log.messages().isEmpty());
        QCOMPARE(fixture.toasts.isShowing(), false);
        QVERIFY(fixture.manager.isAnalyzing());
        QCOMPARE(fixture.script.providersMade.size(), 1);

        fixture.script.release();
        // release() delivers the held answer inside the call, so no wait is needed before checking
        // it.
        QVERIFY(first.has_value());
        QVERIFY(std::holds_alternative<PromptAnalysis>(*first));
        QCOMPARE(fixture.manager.isAnalyzing(), false);
        // Two signals: busy going on at the first start and off at its end; the refused call
        // emitted none.
        QCOMPARE(busy.size(), 2);
    }

    void failureTellsTheToastOnlyForOllama_data() {
        QTest::addColumn<bool>("ollama");
        QTest::addColumn<ModelAnswer>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("toast");
        // Every Ollama toast ends with this pointer to the settings.
        const QString suffix = QStringLiteral(" Check the Ollama server in Settings → Advanced.");
        const ModelAnswer notFound = ModelProviderError::fromOllama(OllamaError::httpError(404));
        const ModelAnswer unreadable = ModelProviderError{QStringLiteral("reply unreadable")};
        // An error carrying an OllamaError shows that error's own description in the toast.
        QTest::newRow("Ollama error") << true << notFound
                                      << "Analysis failed: " + OllamaError::httpError(404).localizedDescription()
                                      << OllamaError::httpError(404).localizedDescription() + suffix;
        // Other failures while Ollama is selected, a plain provider error or an answer with no
        // analysis, show a generic connection message.
        QTest::newRow("Ollama reply unreadable")
            << true << unreadable << QStringLiteral("Analysis failed: reply unreadable")
            << "Ollama connection failed. Make sure Ollama is running." + suffix;
        QTest::newRow("Ollama answer no analysis")
            << true << ModelAnswer(QStringLiteral("no json"))
            << QStringLiteral("Analysis failed: Failed to parse the analysis response")
            << "Ollama connection failed. Make sure Ollama is running." + suffix;
        // With the on-device provider selected, failures show no toast at all.
        QTest::newRow("on-device") << false << ModelAnswer(ModelProviderError{QStringLiteral("unavailable")})
                                   << QStringLiteral("Analysis failed: unavailable") << QString();
    }
    void failureTellsTheToastOnlyForOllama() {
        QFETCH(bool, ollama);
        QFETCH(ModelAnswer, answer);
        QFETCH(QString, error);
        QFETCH(QString, toast);
        Fixture fixture;
        if (ollama)
            fixture.chooseOllama();
        fixture.script.answer = answer;
        const Outcome outcome = fixture.analyze(QStringLiteral("p"));
        QCOMPARE(errorText(outcome), error);
        QCOMPARE(fixture.toasts.isShowing(), !toast.isEmpty());
        if (!toast.isEmpty())
            QCOMPARE(fixture.toasts.message(), toast);
        QCOMPARE(fixture.manager.isAnalyzing(), false);
    }

    // The setting is read again when the failure is handled.
    void providerChangedDuringTheRequestDecidesTheToast() {
        Fixture fixture;
        fixture.chooseOllama();
        fixture.script.holdAnswer = true;
        // The held answer is an Ollama connection failure, but the setting is switched to
        // On-Device before it is released.
        fixture.script.answer = ModelProviderError::fromOllama(OllamaError::connectionFailed());
        std::optional<Outcome> outcome;
        fixture.start(QStringLiteral("p"), outcome);
        QCOMPARE(fixture.script.providersMade, QList<ModelProviderType>{ModelProviderType::Ollama});
        fixture.defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("On-Device"));
        CapturedLog log;
        fixture.script.release();
        QVERIFY(outcome.has_value());
        // The setting read at failure time, not the provider that made the request, decides both
        // the toast and the name in the log line.
        QCOMPARE(fixture.toasts.isShowing(), false);
        QVERIFY(log.messages().contains("Data error in analyzing prompt with On-Device: " +
                                        OllamaError::connectionFailed().localizedDescription()));
    }

    void dropsTheAnswerOfAGoneReceiverAndStillEnds() {
        Fixture fixture;
        fixture.script.answer = validAnswer;
        fixture.script.holdAnswer = true;
        auto receiver = std::make_unique<QObject>();
        std::optional<Outcome> outcome;
        fixture.start(QStringLiteral("p"), outcome, receiver.get());
        // The receiver is destroyed while the answer is still held.
        receiver.reset();
        fixture.script.release();
        // The answer for a destroyed receiver is dropped, yet the manager still clears its busy
        // state, so a new analysis succeeds.
        QVERIFY(!outcome.has_value());
        QCOMPARE(fixture.manager.isAnalyzing(), false);
        fixture.script.holdAnswer = false;
        QVERIFY(std::holds_alternative<PromptAnalysis>(fixture.analyze(QStringLiteral("again"))));
    }

    void providerFollowsTheSetting_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<ModelProviderType>("provider");
        // Anything but the exact raw value "Ollama" selects the on-device provider, including a
        // missing setting and a lower-case spelling.
        QTest::newRow("absent") << QVariant() << ModelProviderType::OnDevice;
        QTest::newRow("On-Device") << QVariant(QStringLiteral("On-Device")) << ModelProviderType::OnDevice;
        QTest::newRow("Ollama") << QVariant(QStringLiteral("Ollama")) << ModelProviderType::Ollama;
        QTest::newRow("lower case") << QVariant(QStringLiteral("ollama")) << ModelProviderType::OnDevice;
        QTest::newRow("another text") << QVariant(QStringLiteral("Apple")) << ModelProviderType::OnDevice;
    }
    void providerFollowsTheSetting() {
        QFETCH(QVariant, stored);
        QFETCH(ModelProviderType, provider);
        Fixture fixture;
        if (stored.isValid())
            fixture.defaults.setValue(SettingsKeys::selectedModelProvider, stored);
        QCOMPARE(fixture.manager.selectedProvider(), provider);
        // An empty factory makes the manager build real providers, so the type of the object it
        // returns can be checked.
        fixture.manager.setProviderFactory({});
        const std::unique_ptr<ModelProvider> made = fixture.manager.makeProvider();
        QCOMPARE(qobject_cast<OnDeviceModelProvider*>(made.get()) != nullptr, provider == ModelProviderType::OnDevice);
    }

    void providerTypesAndRawValues() {
        // Two provider types, with OnDevice listed first.
        QCOMPARE(allModelProviderTypes.size(), std::size_t(2));
        QCOMPARE(allModelProviderTypes[0], ModelProviderType::OnDevice);
        QCOMPARE(modelProviderTypeFromRawValue(QStringLiteral("Ollama")), std::optional(ModelProviderType::Ollama));
        QCOMPARE(modelProviderTypeFromRawValue(QStringLiteral("On-Device")),
                 std::optional(ModelProviderType::OnDevice));
        // Raw values match only in exact case, so "OLLAMA" maps to nothing.
        QVERIFY(!modelProviderTypeFromRawValue(QStringLiteral("OLLAMA")));
    }

    // The real on-device provider: unavailable here, said plainly, and no toast.
    void onDeviceModelIsUnavailable() {
        Fixture fixture;
        // The real on-device provider is used here, and it fails with its fixed unavailable text.
        fixture.manager.setProviderFactory({});
        const Outcome outcome = fixture.analyze(QStringLiteral("p"));
        QCOMPARE(errorText(outcome), "Analysis failed: " + OnDeviceModelProvider::unavailableDescription());
        // The unavailable text mentions Ollama as the way to get analyses.
        QVERIFY(OnDeviceModelProvider::unavailableDescription().contains(QStringLiteral("Ollama")));
        // The failure shows no toast, since only Ollama failures show one.
        QCOMPARE(fixture.toasts.isShowing(), false);
        QCOMPARE(fixture.manager.isAnalyzing(), false);
    }
};

CORVANTHINE_TEST_MAIN(TestPromptAnalysisManager)
#include "test_prompt_analysis_manager.moc"
