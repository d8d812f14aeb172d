/*
 * Tests AnalysisPanelModel over a real PromptAnalysisManager whose provider is
 * ScriptedModelProvider, so the test sets both the answer and the moment it arrives through
 * ModelScript. Fixture builds settings in a temporary folder, then toasts, script, manager and
 * model in member order. Each member needs the ones before it: manager takes defaults and toasts,
 * and model takes manager. The free functions for the body state and the analyse button are
 * checked by table. The other tests follow a run from analyze to a queued or held answer,
 * including answers that come after the subject changed or the model was destroyed.
 */
#include "MemoryLogSink.h"
#include "ScriptedModelProvider.h"
#include "TestEnvironment.h"
#include "logic/analysis/AnalysisPanelModel.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"

#include <QCoreApplication>
#include <QSignalSpy>

// Registered so that QTest data columns can hold these types.
Q_DECLARE_METATYPE(AnalysisPanelBody)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString validAnswer =
    QStringLiteral(R"({"rating": 6, "maxRating": 10, "summary": "Fine.", "strengths": [], "recommendations": []})");

struct Fixture {
    QTemporaryDir folder;
    // Relies on folder being declared first, since its path is read here.
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    ModelScript script;
    PromptAnalysisManager manager{defaults, toasts};
    AnalysisPanelModel model{manager};

    Fixture() {
        // Every provider the manager makes from now on answers from this fixture's script, with
        // the valid answer as the default.
        manager.setProviderFactory(ScriptedModelProvider::factory(script));
        script.answer = validAnswer;
    }
};

} // namespace

class TestAnalysisPanelModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bodyState_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("analysis");
        QTest::addColumn<AnalysisPanelBody>("body");
        const std::optional<QString> none;
        const std::optional<QString> failure(QStringLiteral("Analysis failed: x"));
        // An engaged optional holding empty text; the row below shows that presence, not content,
        // makes the body an error.
        const std::optional<QString> emptyFailure(QString{});
        QTest::newRow("loading beats error and result") << true << failure << true << AnalysisPanelBody::Loading;
        QTest::newRow("error beats result") << false << failure << true << AnalysisPanelBody::Error;
        QTest::newRow("empty error text is an error") << false << emptyFailure << false << AnalysisPanelBody::Error;
        QTest::newRow("result") << false << none << true << AnalysisPanelBody::Analysis;
        QTest::newRow("nothing") << false << none << false << AnalysisPanelBody::Empty;
    }
    void bodyState() {
        QFETCH(bool, loading);
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, analysis);
        QFETCH(AnalysisPanelBody, body);
        QCOMPARE(analysisPanelBody(loading, error, analysis), body);
    }

    void analyzeButton() {
        // The button is enabled only when both flags are false, and either flag alone disables it.
        QVERIFY(analyzeButtonEnabled(false, false));
        QVERIFY(!analyzeButtonEnabled(true, false));
        QVERIFY(!analyzeButtonEnabled(false, true));
        QCOMPARE(analyzeButtonToolTip(true), QStringLiteral("Write a prompt to analyze"));
        QCOMPARE(analyzeButtonToolTip(false), QStringLiteral("Analyze prompt quality"));
    }

    void analysesTheTrimmedBody() {
        Fixture fixture;
        QSignalSpy changed(&fixture.model, &AnalysisPanelModel::changed);
        fixture.model.setPromptText(QStringLiteral("  \n Rate me \t\n"));
        QVERIFY(!fixture.model.isPromptEmpty());
        // Capturing starts here, so the first line caught belongs to this run.
        CapturedLog log;
        fixture.model.analyze();
        QVERIFY(fixture.model.isLoading());
        QTRY_VERIFY(fixture.model.analysis().has_value());
        QVERIFY(!fixture.model.isLoading());
        QVERIFY(!fixture.model.errorMessage());
        // The text sent is the fixed lead-in followed by the body with its surrounding white space
        // removed.
        QCOMPARE(fixture.script.prompts, QStringList{QStringLiteral("Analyze this prompt:\n\nRate me")});
        QCOMPARE(log.messages().first(), QStringLiteral("Starting prompt analysis"));
        QCOMPARE(log.messages().last(), QStringLiteral("Prompt analysis completed successfully"));
        QVERIFY(changed.size() >= 3);
    }

    void blankBodyIsOnlyLogged() {
        Fixture fixture;
        fixture.model.setPromptText(QStringLiteral(" \n\t "));
        QVERIFY(fixture.model.isPromptEmpty());
        CapturedLog log;
        fixture.model.analyze();
        QCOMPARE(log.messages(), QStringList{QStringLiteral("Cannot analyze empty prompt")});
        // No provider was requested, so a blank body never reaches the model.
        QVERIFY(fixture.script.providersMade.isEmpty());
        QVERIFY(!fixture.model.isLoading());
    }

    // A new run clears the former result first, and a failure leaves no result on screen.
    void failureReplacesTheResult() {
        Fixture fixture;
        fixture.model.setPromptText(QStringLiteral("p"));
        fixture.model.analyze();
        QTRY_VERIFY(fixture.model.analysis().has_value());
        fixture.script.answer = ModelProviderError{QStringLiteral("model gone")};
        // Holding the answer lets the test inspect the state between the start of the second run
        // and its failure.
        fixture.script.holdAnswer = true;
        CapturedLog log;
        fixture.model.analyze();
        // Starting the second run already cleared the first result, and no error is set until the
        // answer comes.
        QVERIFY(!fixture.model.analysis());
        QVERIFY(!fixture.model.errorMessage());
        fixture.script.release();
        QCOMPARE(fixture.model.errorMessage(), std::optional(QStringLiteral("Analysis failed: model gone")));
        QVERIFY(!fixture.model.analysis());
        QVERIFY(log.messages().contains(QStringLiteral("Data error in analyzing prompt: Analysis failed: model gone")));
    }

    // Turning to another prompt drops what belonged to the former one, also an answer still due.
    void anotherPromptDropsTheLateAnswer() {
        Fixture fixture;
        int first = 1;
        int second = 2;
        // Two local ints serve as two distinct subjects.
        fixture.model.setSubject(&first);
        fixture.model.setPromptText(QStringLiteral("p"));
        fixture.script.holdAnswer = true;
        fixture.model.analyze();
        fixture.model.setSubject(&second);
        // The held answer for the first subject arrives after the switch and must leave no result,
        // no error and no loading flag.
        fixture.script.release();
        QVERIFY(!fixture.model.analysis());
        QVERIFY(!fixture.model.errorMessage());
        QVERIFY(!fixture.model.isLoading());
    }

    void closedEditorDropsTheLateAnswer() {
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        ToastManager toasts;
        ModelScript script;
        script.answer = validAnswer;
        script.holdAnswer = true;
        PromptAnalysisManager manager(defaults, toasts);
        manager.setProviderFactory(ScriptedModelProvider::factory(script));
        auto model = std::make_unique<AnalysisPanelModel>(manager);
        model->setPromptText(QStringLiteral("p"));
        model->analyze();
        // The model is destroyed while the script still holds its answer.
        model.reset();
        script.release(); // would crash or write into the gone model if it were delivered
        // After the release the manager counts the run as finished, though the model that started
        // it is gone.
        QVERIFY(!manager.isAnalyzing());
    }

    void collapsing() {
        Fixture fixture;
        QSignalSpy changed(&fixture.model, &AnalysisPanelModel::changed);
        QVERIFY(!fixture.model.isCollapsed());
        fixture.model.setCollapsed(true);
        // Setting the same value twice emits changed only once.
        fixture.model.setCollapsed(true);
        QVERIFY(fixture.model.isCollapsed());
        QCOMPARE(changed.size(), 1);
    }
};

CORVANTHINE_TEST_MAIN(TestAnalysisPanelModel)
#include "test_analysis_panel_model.moc"
