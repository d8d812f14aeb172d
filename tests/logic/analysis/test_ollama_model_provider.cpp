/*
 * Drives OllamaModelProvider against a LoopbackHttpServer on the local machine. It checks the chat
 * request the provider sends, and how each kind of reply, failure, redirect and cancellation
 * becomes a ModelAnswer. Each test gives the server a Response for a path, takes the base address
 * from the server's URL and calls ask(). ask() builds a provider on the shared
 * QNetworkAccessManager, starts generate() and runs the event loop until the callback fires.
 * ollamaError() then pulls the structured OllamaError out of a ModelProviderError, and CapturedLog
 * collects log lines for tests that check logging. The last test runs the same path through
 * PromptAnalysisManager, configured by UserDefaults in a temporary folder.
 */
#include "LoopbackHttpServer.h"
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/analysis/OllamaModelProvider.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

// Both types are used as QTest data columns and in QCOMPARE, so they must be registered as
// metatypes.
Q_DECLARE_METATYPE(LoopbackHttpServer::Response)
Q_DECLARE_METATYPE(OllamaError)

using namespace std::chrono_literals;
using Response = LoopbackHttpServer::Response;

namespace {

// Builds the body of a successful non-streamed chat reply, with `content` under message.content.
// It is serialised compactly, so it has no line feeds.
QByteArray chatReply(const QString& content) {
    const QJsonObject reply{
        {QStringLiteral("model"), QStringLiteral("llama3.2")},
        {QStringLiteral("message"),
         QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}}},
        {QStringLiteral("done"), true}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// A port on which nothing listens: one a server just gave up.
quint16 closedPort() {
    // The server is destroyed when this function returns, which releases the port it just bound.
    // If listening fails, port 9 is used instead.
    LoopbackHttpServer server;
    // The port is read while the server still holds it; destruction happens only after the return
    // value is computed.
    return server.listen() ? server.port() : 9;
}

} // namespace

class TestOllamaModelProvider : public QObject {
    Q_OBJECT

private:
    // One manager is shared by every test; providers and the manager in the last test borrow it by
    // reference rather than owning it.
    QNetworkAccessManager m_network;

    // Asks `baseURL` and waits for the answer.
    ModelAnswer ask(const QString& baseURL, std::chrono::milliseconds timeout = 5s,
                    const QString& model = QStringLiteral("llama3.2")) {
        // The provider lives only for this call. Destroying it is expected to cancel any request
        // still running, as destroyingCancels checks.
        OllamaModelProvider provider(baseURL, model, m_network);
        provider.setTransferTimeout(timeout);
        std::optional<ModelAnswer> answer;
        provider.generate(QStringLiteral("user text"), QStringLiteral("system text"),
                          [&answer](const ModelAnswer& result) { answer = result; });
        // QTRY_* macros `return;` from the enclosing function on failure, which cannot compile in
        // a function returning ModelAnswer, so the check runs inside a void lambda. The 15 s wait
        // is longer than the 5 s default transfer timeout, so a timeout error still has time to
        // arrive.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 15000); }();
        // Reached with no value only when the wait above failed; the filler error lets the caller
        // carry on while the test is already marked failed.
        return answer.value_or(ModelProviderError{QStringLiteral("no answer")});
    }

    // Returns nullopt both for a successful answer and for a ModelProviderError that carries no
    // Ollama detail, such as a decoding error.
    static std::optional<OllamaError> ollamaError(const ModelAnswer& answer) {
        const auto* error = std::get_if<ModelProviderError>(&answer);
        return error ? error->ollamaError : std::nullopt;
    }

private Q_SLOTS:
    void sendsOneChatRequest() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/api/chat"),
                           Response::ok(chatReply(QStringLiteral("{}")), "application/json"));
        const QString base = server.url(QString()).toString();
        const ModelAnswer answer = ask(base);
        QCOMPARE(std::get<QString>(answer), QStringLiteral("{}"));

        // Exactly one request: the provider neither retries nor sends a probe before the chat
        // call.
        QCOMPARE(server.requests().size(), 1);
        const LoopbackHttpServer::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/chat"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // The body is expected to be compact JSON, so a line feed anywhere means indented output.
        QVERIFY(!request.body.contains('\n')); // compact
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // QJsonObject::keys() returns keys in sorted order, so this checks the exact key set, with
        // no extra fields, rather than the order the provider wrote them in.
        QCOMPARE(body.keys(),
                 (QStringList{QStringLiteral("messages"), QStringLiteral("model"), QStringLiteral("stream")}));
        QCOMPARE(body.value(QStringLiteral("model")).toString(), QStringLiteral("llama3.2"));
        // stream must be the JSON literal false, not absent, so the server answers with one object
        // instead of a stream.
        QCOMPARE(body.value(QStringLiteral("stream")), QJsonValue(false));
        const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
        QCOMPARE(messages.size(), 2);
        // The system message must come first and the user message second; the provider swaps
        // nothing and adds no other messages.
        QCOMPARE(messages[0].toObject(), (QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                                      {QStringLiteral("content"), QStringLiteral("system text")}}));
        QCOMPARE(messages[1].toObject(), (QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                      {QStringLiteral("content"), QStringLiteral("user text")}}));
    }

    // The address is formed as typed ("//api/chat"); the HTTP transport sends its path normalised.
    void trailingSlashStillReachesTheEndpoint() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/api/chat"), Response::ok(chatReply(QStringLiteral("x"))));
        // The base given here ends in "/", so appending "/api/chat" gives a doubled slash before
        // the transport normalises the path.
        const ModelAnswer answer = ask(server.url(QStringLiteral("/")).toString());
        QVERIFY(std::holds_alternative<QString>(answer));
        // The reply counts as content only if the server matched its "/api/chat" route, and one
        // request shows no retry was needed.
        QCOMPARE(server.requests().size(), 1);
    }

    // A reply gives its content, a decoding error (no Ollama error) or an Ollama error.
    void serverReplies_data() {
        // Every row fills all five columns. Unused ones hold empty strings or 0, and an empty
        // logLine means no log line is checked.
        QTest::addColumn<Response>("response");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("errorKind"); // -1: a decoding error; -2: the content
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logLine");
        const int content = -2;
        const int decoding = -1;
        // Turns an OllamaError::Case into the int stored in errorKind, so the two negative markers
        // and real cases share one column.
        const auto kind = [](OllamaError::Case c) { return int(c); };
        QTest::newRow("200 with content")
            << Response::ok(chatReply(QStringLiteral("the answer"))) << "the answer" << content << 0 << QString();
        // An empty content string is still a valid answer, not an error.
        QTest::newRow("200 with empty content")
            << Response::ok(chatReply(QString())) << QString() << content << 0 << QString();
        // Well-formed JSON that lacks message, lacks message.content or has a non-string content
        // is a decoding error rather than an Ollama error.
        QTest::newRow("200 without message")
            << Response::ok(R"({"model":"m","done":true})") << QString() << decoding << 0 << QString();
        QTest::newRow("200 without content")
            << Response::ok(R"({"message":{"role":"assistant"}})") << QString() << decoding << 0 << QString();
        QTest::newRow("200 with content not text")
            << Response::ok(R"({"message":{"content":7}})") << QString() << decoding << 0 << QString();
        // A body that is not JSON at all is also only a decoding error, even with status 200.
        QTest::newRow("200 not JSON") << Response::ok("<html>hello</html>") << QString() << decoding << 0 << QString();
        // Any status other than 200, including the success code 201 with a valid chat body, is
        // reported as HttpError carrying that code, and the code is logged.
        QTest::newRow("404") << Response::status(404, R"({"error":"model not found"})") << QString()
                             << kind(OllamaError::Case::HttpError) << 404 << "Ollama returned status code: 404";
        QTest::newRow("500") << Response::status(500, "boom") << QString() << kind(OllamaError::Case::HttpError) << 500
                             << "Ollama returned status code: 500";
        QTest::newRow("201") << Response::status(201, chatReply(QStringLiteral("x"))) << QString()
                             << kind(OllamaError::Case::HttpError) << 201 << "Ollama returned status code: 201";
        // The server sends raw bytes that are not an HTTP response; the transport fails, which
        // surfaces as ConnectionFailed, and the network error text is logged masked as
        // "<private>".
        QTest::newRow("garbage bytes") << Response::raw(QByteArrayLiteral("\x01\x02garbage\xff\xfe\r\n\r\nmore"))
                                       << QString() << kind(OllamaError::Case::ConnectionFailed) << 0
                                       << "Ollama network error: <private>";
        // 20 × 1024 × 1024 = 20,971,520 bytes of 'a', sent as a normal 200 with a length, must be
        // rejected as InvalidResponse rather than read into memory and decoded.
        Response huge = Response::ok(QByteArray(20 * 1024 * 1024, 'a'));
        QTest::newRow("20 MiB reply") << huge << QString() << kind(OllamaError::Case::InvalidResponse) << 0
                                      << QString();
        // The same size with no Content-Length and the connection closed at the end must also be
        // rejected, so the size check cannot rely on the announced length alone.
        Response unannounced =
            Response::raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(20 * 1024 * 1024, 'b'));
        QTest::newRow("20 MiB without length")
            << unannounced << QString() << kind(OllamaError::Case::InvalidResponse) << 0 << QString();
    }
    // Branches on errorKind: -2 expects the content string, -1 expects a decoding error without
    // Ollama detail, and any other value expects that OllamaError case with its status and
    // optional log line.
    void serverReplies() {
        QFETCH(Response, response);
        QFETCH(QString, content);
        QFETCH(int, errorKind);
        QFETCH(int, status);
        QFETCH(QString, logLine);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/api/chat"), response);
        // Created before ask() so it captures every line the provider logs during the request.
        CapturedLog log;
        const ModelAnswer answer = ask(server.url(QString()).toString());
        if (errorKind == -2) {
            QVERIFY(std::holds_alternative<QString>(answer));
            QCOMPARE(std::get<QString>(answer), content);
            return;
        }
        QVERIFY(std::holds_alternative<ModelProviderError>(answer));
        const std::optional<OllamaError> error = ollamaError(answer);
        if (errorKind == -1) {
            QVERIFY(!error);
            // A decoding error still has to explain itself through its description, since it has
            // no OllamaError to describe it.
            QVERIFY(!std::get<ModelProviderError>(answer).description.isEmpty());
            return;
        }
        QVERIFY(error);
        // On mismatch the captured log is printed, which shows the network error behind an
        // unexpected case.
        QVERIFY2(int(error->kind) == errorKind, qPrintable(log.messages().join('\n')));
        QCOMPARE(error->statusCode, status);
        if (!logLine.isEmpty())
            QVERIFY2(log.messages().contains(logLine), qPrintable(log.messages().join('\n')));
    }

    // Each row pairs an OllamaError with the exact user-facing text of localizedDescription().
    void failureTexts_data() {
        QTest::addColumn<OllamaError>("error");
        QTest::addColumn<QString>("text");
        // For a 404 the model name given to httpError is put into the pull advice, so two models
        // give two texts.
        QTest::newRow("404") << OllamaError::httpError(404, QStringLiteral("llama3.2"))
                             << "Ollama model not found. Download it with 'ollama pull llama3.2'.";
        QTest::newRow("404, another model") << OllamaError::httpError(404, QStringLiteral("qwen2.5:7b"))
                                            << "Ollama model not found. Download it with 'ollama pull qwen2.5:7b'.";
        // Without a model name, httpError(500) gives generic advice that contains the status code.
        QTest::newRow("500") << OllamaError::httpError(500) << "Ollama error (500). Check that the service is running.";
        QTest::newRow("no connection") << OllamaError::connectionFailed()
                                       << "Can't connect to Ollama. Make sure Ollama is running (try 'ollama serve').";
        QTest::newRow("no answer in time")
            << OllamaError::timedOut()
            << "Ollama did not answer in time. The model may still be loading or be too slow; try again, or choose a "
               "smaller model.";
        QTest::newRow("redirected elsewhere")
            << OllamaError::redirectRefused()
            << "Ollama redirected the request to another address, so the prompt was not sent there. Check the Ollama "
               "address in Settings.";
    }
    void failureTexts() {
        QFETCH(OllamaError, error);
        QFETCH(QString, text);
        QCOMPARE(error.localizedDescription(), text);
    }

    // The advice names the model the settings ask for.
    void aMissingModelIsNamedInTheAdvice() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/api/chat"), Response::status(404, R"({"error":"model not found"})"));
        // The model comes from the third argument of ask(), so the 404 advice must name that model
        // and not the default one.
        const ModelAnswer answer = ask(server.url(QString()).toString(), 5s, QStringLiteral("qwen2.5:7b"));
        // Comparing whole OllamaError values checks that the provider passes its own model name
        // into httpError along with the 404.
        QCOMPARE(ollamaError(answer), std::optional(OllamaError::httpError(404, QStringLiteral("qwen2.5:7b"))));
    }

    void unreachableServers_data() {
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<OllamaError>("error");
        QTest::addColumn<bool>("logsNetworkError");
        // A port just freed by closedPort(), so the connection is refused.
        QTest::newRow("closed port") << QStringLiteral("http://127.0.0.1:%1").arg(closedPort())
                                     << OllamaError::connectionFailed() << true;
        QTest::newRow("empty base") << QString() << OllamaError::connectionFailed() << true;
        QTest::newRow("no scheme") << QStringLiteral("localhost:11434") << OllamaError::connectionFailed() << true;
        QTest::newRow("file scheme") << QStringLiteral("file:///etc") << OllamaError::connectionFailed() << true;
        QTest::newRow("data scheme") << QStringLiteral("data:text/plain,hi") << OllamaError::connectionFailed() << true;
        // A space inside the host makes the address unusable, giving invalidURL with no network
        // log line, so it is rejected before any request starts.
        QTest::newRow("not an address") << QStringLiteral("http://local host:11434") << OllamaError::invalidURL()
                                        << false;
    }
    void unreachableServers() {
        QFETCH(QString, baseURL);
        QFETCH(OllamaError, error);
        QFETCH(bool, logsNetworkError);
        CapturedLog log;
        const ModelAnswer answer = ask(baseURL);
        QCOMPARE(ollamaError(answer), std::optional(error));
        // filter() counts lines containing the prefix, so this checks exactly one network error
        // line, or none.
        QCOMPARE(log.messages().filter(QStringLiteral("Ollama network error: ")).size(), logsNetworkError ? 1 : 0);
    }

    void silentServerTimesOut() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // hang() leaves the request unanswered, so only the 300 ms transfer timeout can end it.
        server.setResponse(QStringLiteral("/api/chat"), Response::hang());
        CapturedLog log;
        const ModelAnswer answer = ask(server.url(QString()).toString(), 300ms);
        // An elapsed transfer timeout is reported as timedOut, not as a generic connection
        // failure.
        QCOMPARE(ollamaError(answer), std::optional(OllamaError::timedOut()));
        QVERIFY2(log.messages().filter(QStringLiteral("Ollama network error: ")).size() == 1,
                 qPrintable(log.messages().join('\n')));
        // One request means the provider does not retry after a timeout.
        QCOMPARE(server.requests().size(), 1);
    }

    // The prompt never leaves for another origin, not even another address of this machine.
    void doesNotFollowARedirectElsewhere() {
        LoopbackHttpServer elsewhere;
        // Binding a second loopback address is not possible on every system, so the test is
        // skipped instead of failing there.
        if (!elsewhere.listen(QHostAddress(QStringLiteral("127.0.0.2"))))
            QSKIP("127.0.0.2 is not usable here");
        elsewhere.setResponse(QStringLiteral("/api/chat"), Response::ok(chatReply(QStringLiteral("leaked"))));
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // A 307 keeps the method and body, so following it would repost the prompt to the other
        // address.
        Response redirect = Response::status(307);
        redirect.headers.append({"Location", elsewhere.url(QStringLiteral("/api/chat")).toEncoded()});
        server.setResponse(QStringLiteral("/api/chat"), redirect);
        const ModelAnswer answer = ask(server.url(QString()).toString());
        QCOMPARE(ollamaError(answer), std::optional(OllamaError::redirectRefused()));
        QCOMPARE(server.requests().size(), 1);
        // The other server must see nothing: the redirect is refused before any request is sent
        // there.
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // The same origin may move the endpoint.
    void followsARedirectOnTheSameServer() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        Response redirect = Response::status(307);
        // The Location header is an absolute URL on the same host and port, so it counts as the
        // same origin.
        redirect.headers.append({"Location", server.url(QStringLiteral("/v2/chat")).toEncoded()});
        server.setResponse(QStringLiteral("/api/chat"), redirect);
        server.setResponse(QStringLiteral("/v2/chat"), Response::ok(chatReply(QStringLiteral("moved"))));
        QCOMPARE(std::get<QString>(ask(server.url(QString()).toString())), QStringLiteral("moved"));
        // Two requests, the original and the redirected one, and the second is still a POST, so
        // the body reached the new path.
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().last().method, QByteArray("POST"));
    }

    // Destroying the provider cancels the request; no answer arrives afterwards.
    void destroyingCancels() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setResponse(QStringLiteral("/api/chat"), Response::hang());
        bool answered = false;
        {
            OllamaModelProvider provider(server.url(QString()).toString(), QStringLiteral("m"), m_network);
            provider.generate(QStringLiteral("p"), QStringLiteral("s"),
                              [&answered](const ModelAnswer&) { answered = true; });
            // Waits until the request has reached the server, so the provider is destroyed
            // mid-request rather than before sending.
            QVERIFY(server.waitForRequests(1));
        }
        // Gives the event loop time to deliver any late callback; none may arrive.
        QTest::qWait(50);
        QVERIFY(!answered);
    }

    // The whole road through the manager, against the stand-in server.
    void analysisThroughTheManager() {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // The model's reply wraps the analysis in a json code fence, so the manager has to strip
        // the fence before decoding.
        const QString analysis = QStringLiteral(
            "```json\n{\"rating\": 8, \"maxRating\": 10, \"summary\": \"Good.\", \"strengths\": [], "
            "\"recommendations\": [{\"name\": \"n\", \"description\": \"d\", \"priority\": \"low\"}]}\n```");
        server.setResponse(QStringLiteral("/api/chat"), Response::ok(chatReply(analysis)));
        QTemporaryDir folder;
        // Settings are kept in a temporary file so the test neither reads nor changes the user's
        // real settings.
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
        defaults.setValue(SettingsKeys::ollamaBaseURL, server.url(QString()).toString());
        defaults.setValue(SettingsKeys::ollamaModel, QStringLiteral("tiny"));
        ToastManager toasts;
        // The manager gets the shared network manager, so it builds a real Ollama provider from
        // the settings above.
        PromptAnalysisManager manager(defaults, toasts, &m_network);
        std::optional<PromptAnalysisManager::Outcome> outcome;
        manager.analyzePrompt(QStringLiteral("Write a haiku"), nullptr,
                              [&outcome](const PromptAnalysisManager::Outcome& result) { outcome = result; });
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(std::holds_alternative<PromptAnalysis>(*outcome));
        QCOMPARE(std::get<PromptAnalysis>(*outcome).rating, 8);
        const QJsonObject body = QJsonDocument::fromJson(server.requests().first().body).object();
        // The model named in the settings, not a default, must be the one in the request body.
        QCOMPARE(body.value(QStringLiteral("model")).toString(), QStringLiteral("tiny"));
        QVERIFY(!manager.isAnalyzing());
        // A successful analysis clears the busy flag and shows no toast.
        QVERIFY(!toasts.isShowing());
    }
};

// The class has Q_OBJECT and lives in a .cpp file, so its moc output must be included at the end.
CORVANTHINE_TEST_MAIN(TestOllamaModelProvider)
#include "test_ollama_model_provider.moc"
