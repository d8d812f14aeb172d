/*
 * Drives the prompt editor's analysis panel end to end against a local HTTP server that answers
 * the chat route with a canned JSON reply. Each test builds a Fixture, which points the settings
 * at that server with the Ollama provider, builds a PromptAnalysisManager on the same settings and
 * toasts, and shows a parent window. openEditor then opens an editor over that window with the
 * manager attached. Tests read the panel's state from the object name of the widget its scroll
 * area holds (emptyView, loadingView, analysisView, errorView), and read the request the server
 * recorded. Each test deletes its editor through a QPointer, so an editor that already deleted
 * itself is skipped.
 */
#include "LoopbackHttpServer.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/prompts/Prompt.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "ui/analysis/VodezoZaruzoPanel.h"
#include "ui/editor/PlaceholderPreviewCard.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/editor/TokenTextView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

using Response = LoopbackHttpServer::Response;

namespace {

// Wraps the text as a chat response, {"message":{"content":...}}, in compact JSON; the analysis
// JSON travels as a string inside content, so it is escaped once more here.
QByteArray chatReply(const QString& content) {
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), content}}}})
        .toJson(QJsonDocument::Compact);
}

// The answer the analysis parses; analyzeShowsTheResult expects its rating of 8 in ratingLabel, so
// changing the rating means changing that test.
const QString analysisAnswer = QStringLiteral(
    R"({"rating": 8, "maxRating": 10, "summary": "Asks for a haiku.", "strengths": [{"name": "Short", "description":
    "One line."}], "recommendations": [{"name": "Audience", "description": "Say who reads it.", "priority": "medium"}]})");

// The editor as the prompt list opens it, with the analysis against a stand-in model server.
struct Fixture {
    TemporaryStore store;
    QTemporaryDir folder;
    // The settings file lives inside folder, which is declared above because members are built in
    // declaration order.
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    LoopbackHttpServer server;
    // Built after defaults and toasts, which it is given, and so destroyed before them.
    PromptAnalysisManager manager{defaults, toasts};
    // Passed as the parent of every editor the fixture opens.
    QWidget opener;

    Fixture() {
        // In a lambda so a failed listen returns only from the lambda: the failure is recorded and
        // the rest of the constructor still runs.
        [this] { QVERIFY(server.listen()); }();
        defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        // The server's URL for an empty path becomes the Ollama base URL, so analysis requests
        // reach the /api/chat response set on the next line.
        defaults.setValue(SettingsKeys::ollamaBaseURL, server.url(QString()).toString());
        // Default answer is a successful reply carrying analysisAnswer; tests replace it with
        // answerAfter or a failing status before pressing Analyze.
        server.setResponse(QStringLiteral("/api/chat"), Response::ok(chatReply(analysisAnswer)));
        opener.resize(1200, 800);
        opener.show();
    }

    // The server takes `milliseconds` to answer.
    void answerAfter(int milliseconds) {
        // Same reply as the default, only held back by delayMs, which leaves a test time to act
        // while the manager is still analyzing.
        Response slow = Response::ok(chatReply(analysisAnswer));
        slow.delayMs = milliseconds;
        server.setResponse(QStringLiteral("/api/chat"), slow);
    }

    // A new prompt's editor, with a body typed and Analyze pressed.
    PromptEditorView* analyzeTypedBody() {
        // The body is typed before the click because Analyze stays disabled while the body is
        // blank (see analyzeWaitsForABody).
        PromptEditorView* editor = openEditor();
        auto* body = editor->findChild<TokenTextView*>(QStringLiteral("bodyEditor"));
        body->setFocus();
        QTest::keyClicks(body, QStringLiteral("Rate me"));
        QAbstractButton* analyze = editor->analysisPanel()->analyzeButton();
        // Nothing waits for the reply here, so the caller gets the panel still in its loading
        // state.
        QTest::mouseClick(analyze, Qt::LeftButton, {}, analyze->rect().center());
        return editor;
    }

    PromptEditorView* openEditor(PromptPtr prompt = nullptr) {
        auto* editor = new PromptEditorView(store.context(), defaults, toasts, std::move(prompt), &opener);
        // The fixture's manager is attached before open(), so Analyze in this editor goes through
        // it and its server.
        editor->setAnalysisManager(manager);
        editor->open();
        // The lambda keeps QVERIFY's bare return out of openEditor, which has to return a pointer;
        // waiting for exposure lets geometry checks see a laid-out window.
        [editor] { QVERIFY(QTest::qWaitForWindowExposed(editor)); }();
        return editor;
    }
};

// The panel swaps the widget held by its analysisScroll area as its state changes; that widget's
// object name tells which state shows. Assumes the scroll area exists and holds a widget.
QString bodyViewName(VodezoZaruzoPanel* panel) {
    return panel->findChild<QScrollArea*>(QStringLiteral("analysisScroll"))->widget()->objectName();
}

void click(QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// Types at the cursor without clearing, so a second call adds to what is there: "Rate me" then "
// please" gives "Rate me please".
void typeBody(PromptEditorView* editor, const QString& text) {
    auto* body = editor->findChild<TokenTextView*>(QStringLiteral("bodyEditor"));
    body->setFocus();
    QTest::keyClicks(body, text);
}

} // namespace

class TestEditorAnalysis : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelStandsAboveTheVariablesWhileEnabled() {
        Fixture fixture;
        QPointer<PromptEditorView> editor = fixture.openEditor();
        VodezoZaruzoPanel* panel = editor->analysisPanel();
        auto* variables = editor->findChild<PlaceholderPreviewCard*>(QStringLiteral("variablesCard"));
        QVERIFY(panel->isVisible());
        // Bottom above top means the panel sits above the card in the column, with no overlap.
        QVERIFY(panel->geometry().bottom() < variables->geometry().top());
        // Both expanded: about 70 % and 30 % of the column.
        QVERIFY(panel->height() > 2 * variables->height());

        // Turning the setting off while the editor is open hides the panel, and the card moves up
        // to the 12-pixel top margin.
        fixture.defaults.setValue(SettingsKeys::analysisEnabled, false);
        QVERIFY(!panel->isVisible());
        QCOMPARE(variables->y(), 12);
        fixture.defaults.setValue(SettingsKeys::analysisEnabled, true);
        QVERIFY(panel->isVisible());
        // Deleting through the QPointer: were the editor already gone, this deletes null, which
        // does nothing.
        delete editor;
    }

    void disabledSettingHidesThePanelFromTheStart() {
        Fixture fixture;
        // Set before the editor exists, so the panel starts hidden rather than being hidden later.
        fixture.defaults.setValue(SettingsKeys::analysisEnabled, false);
        QPointer<PromptEditorView> editor = fixture.openEditor();
        QVERIFY(!editor->analysisPanel()->isVisible());
        delete editor;
    }

    void analyzeWaitsForABody() {
        Fixture fixture;
        QPointer<PromptEditorView> editor = fixture.openEditor();
        QAbstractButton* analyze = editor->analysisPanel()->analyzeButton();
        QVERIFY(!analyze->isEnabled());
        QCOMPARE(analyze->toolTip(), QStringLiteral("Write a prompt to analyze"));
        // Whitespace alone counts as no body, so the button stays off and keeps its hint.
        typeBody(editor, QStringLiteral("   "));
        QVERIFY(!analyze->isEnabled());
        typeBody(editor, QStringLiteral("Write a haiku"));
        QVERIFY(analyze->isEnabled());
        QCOMPARE(analyze->toolTip(), QStringLiteral("Analyze prompt quality"));
        delete editor;
    }

    void analyzeShowsTheResult() {
        Fixture fixture;
        auto prompt =
            std::make_shared<Prompt>(QStringLiteral("Haiku"), QStringLiteral("  Write a haiku\n"), QList<TagPtr>{});
        fixture.store.context().insert(prompt);
        // save() yields a false value when the write succeeds, so the check is that no error came
        // back.
        QVERIFY(!fixture.store.context().save());
        QPointer<PromptEditorView> editor = fixture.openEditor(prompt);
        VodezoZaruzoPanel* panel = editor->analysisPanel();
        QCOMPARE(bodyViewName(panel), QStringLiteral("emptyView"));
        click(panel->analyzeButton());
        // The click switches at once to loadingView and disables Analyze until the reply is
        // handled.
        QCOMPARE(bodyViewName(panel), QStringLiteral("loadingView"));
        QVERIFY(!panel->analyzeButton()->isEnabled());
        // QTRY_COMPARE runs the event loop until the delayed network reply has been parsed and
        // shown.
        QTRY_COMPARE(bodyViewName(panel), QStringLiteral("analysisView"));
        QVERIFY(panel->analyzeButton()->isEnabled());
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("ratingLabel"))->text(), QStringLiteral("8"));

        // The first request the server recorded; the second entry of its messages array holds the
        // user text.
        const QJsonObject body = QJsonDocument::fromJson(fixture.server.requests().first().body).object();
        const QString user = body.value(QStringLiteral("messages"))
                                 .toArray()
                                 .at(1)
                                 .toObject()
                                 .value(QStringLiteral("content"))
                                 .toString();
        // A fixed lead-in, a blank line, then the trimmed body: "  Write a haiku\n" becomes "Write
        // a haiku".
        QCOMPARE(user, QStringLiteral("Analyze this prompt:\n\nWrite a haiku"));
        delete editor;
    }

    void failureShowsItsText() {
        Fixture fixture;
        // A 404 with an empty JSON body from the chat route; the expected text shows the manager
        // reads it as a missing model and names the pull command.
        fixture.server.setResponse(QStringLiteral("/api/chat"), Response::status(404, "{}"));
        QPointer<PromptEditorView> editor = fixture.analyzeTypedBody();
        QTRY_COMPARE(bodyViewName(editor->analysisPanel()), QStringLiteral("errorView"));
        QCOMPARE(editor->analysisPanel()->findChild<QLabel*>(QStringLiteral("errorDetailsText"))->text(),
                 QStringLiteral("Analysis failed: Ollama model not found. Download it with 'ollama pull llama3.2'."));
        // The same failure also goes to a toast, whose text starts without the "Analysis failed: "
        // lead-in.
        QVERIFY(fixture.toasts.isShowing());
        QVERIFY(fixture.toasts.message().startsWith(QStringLiteral("Ollama model not found.")));
        delete editor;
    }

    // The editor stays usable while the model thinks: typing goes on, and the body is still editable.
    void typingGoesOnWhileWaiting() {
        Fixture fixture;
        // 400 ms leaves room to type and check the panel before the reply lands.
        fixture.answerAfter(400);
        QPointer<PromptEditorView> editor = fixture.analyzeTypedBody();
        // Checked straight after the click, before any event loop turn could let the reply in.
        QVERIFY(fixture.manager.isAnalyzing());
        typeBody(editor, QStringLiteral(" please"));
        QCOMPARE(editor->findChild<TokenTextView*>(QStringLiteral("bodyEditor"))->toPlainText(),
                 QStringLiteral("Rate me please"));
        // Still loading after the typing: editing the body neither cancels nor restarts the
        // request.
        QCOMPARE(bodyViewName(editor->analysisPanel()), QStringLiteral("loadingView"));
        QTRY_COMPARE(bodyViewName(editor->analysisPanel()), QStringLiteral("analysisView"));
        delete editor;
    }

    // A result that arrives after the editor closed goes nowhere; the manager is free again.
    void closingWhileWaitingDropsTheResult() {
        Fixture fixture;
        fixture.answerAfter(300);
        QPointer<PromptEditorView> editor = fixture.analyzeTypedBody();
        // Waits until the request reaches the server, so the close comes while the reply is
        // pending, not before it is sent.
        QVERIFY(fixture.server.waitForRequests(1));
        editor->reject();
        // The editor deletes itself once closed; the QPointer turning null shows it.
        QTRY_VERIFY(!editor);
        // The manager must leave its busy state even though no editor is left to take the result.
        QTRY_VERIFY(!fixture.manager.isAnalyzing());

        QPointer<PromptEditorView> next = fixture.openEditor();
        // A new editor starts empty: the late result was not handed to the next editor.
        QCOMPARE(bodyViewName(next->analysisPanel()), QStringLiteral("emptyView"));
        delete next;
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestEditorAnalysis)
#include "test_editor_analysis.moc"
