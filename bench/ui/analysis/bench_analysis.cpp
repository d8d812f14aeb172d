// Figures for the prompt analysis as the editor starts it: how long after the press on Analyze the
// request is handed to the network and has arrived whole at the model server, and what a keystroke
// in the body costs, until it is drawn, while the server takes its time to answer, next to the same
// typing with no analysis running. The stand-in server runs on a thread of its own, so its clock
// reads when the request arrived, not when the editor's thread got round to it.
//   CORVANTHINE_BENCH_RUNS   runs per figure, the median is printed (default 5)
#include "LibraryGenerator.h"
#include "LoopbackHttpServer.h"
#include "PaintWatch.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "logic/log/Logger.h"
#include "logic/prompts/Prompt.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContainer.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"
#include "ui/analysis/VodezoZaruzoPanel.h"
#include "ui/editor/PromptEditorView.h"
#include "ui/editor/TokenTextView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>

namespace {

constexpr int answerDelayMs = 1500;
constexpr int keysPerRun = 40;
constexpr qint64 patienceMs = 30'000;

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double slowest(const QList<double>& values) {
    return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
}

// A body of about `length` characters, in lines, with a few placeholders.
QString promptBody(int length) {
    QString body;
    for (int line = 0; body.size() < length; ++line)
        body += QStringLiteral("Line %1: summarise the {{topic}} for {{audience}} in plain words.\n").arg(line);
    return body;
}

// The stand-in model server on its own thread; it notes when each request has arrived whole.
class ServerThread {
public:
    explicit ServerThread(const QElapsedTimer& clock)
        : m_clock(clock) {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_server = new LoopbackHttpServer;
                m_server->listen();
                const QByteArray answer =
                    QJsonDocument(
                        QJsonObject{{QStringLiteral("message"),
                                     QJsonObject{{QStringLiteral("content"),
                                                  QStringLiteral(
                                                      R"({"rating": 6, "maxRating": 10, "summary": "s", "strengths": [],
                                      "recommendations": []})")}}}})
                        .toJson(QJsonDocument::Compact);
                LoopbackHttpServer::Response response = LoopbackHttpServer::Response::ok(answer);
                response.delayMs = answerDelayMs;
                m_server->setResponse(QStringLiteral("/api/chat"), response);
                QObject::connect(m_server, &LoopbackHttpServer::requestReceived, m_server,
                                 [this] { m_arrivedNs.storeRelease(m_clock.nsecsElapsed()); });
            },
            Qt::BlockingQueuedConnection);
    }

    ~ServerThread() {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString baseURL() const { return m_server->url(QString()).toString(); }
    void reset() { m_arrivedNs.storeRelease(-1); }
    qint64 arrivedNs() const { return m_arrivedNs.loadAcquire(); }

private:
    const QElapsedTimer& m_clock;
    QThread m_thread;
    QObject m_context;
    LoopbackHttpServer* m_server = nullptr;
    QAtomicInteger<qint64> m_arrivedNs{-1};
};

// Notes when a request is handed to it.
class TimedNetwork : public QNetworkAccessManager {
public:
    explicit TimedNetwork(const QElapsedTimer& clock)
        : m_clock(clock) {}
    qint64 handedNs = -1;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override {
        handedNs = m_clock.nsecsElapsed();
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }

private:
    const QElapsedTimer& m_clock;
};

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer patience;
    patience.start();
    while (!condition()) {
        if (patience.elapsed() > patienceMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Types `keys` letters at the end of the body; each one counts until the body is drawn again.
QList<double> typeKeys(TokenTextView* body, int keys) {
    PaintWatch watch(body->viewport());
    QList<double> costs;
    QElapsedTimer timer;
    for (int key = 0; key < keys; ++key) {
        watch.painted = false;
        timer.start();
        QTest::keyClick(body, Qt::Key(Qt::Key_A + key % 26));
        waitFor([&watch] { return watch.painted; });
        costs.append(elapsedMs(timer));
    }
    return costs;
}

void measure(int bodyLength, int runs) {
    QTemporaryDir folder;
    auto opened = ModelContainer::open(folder.filePath(QStringLiteral("Corvanthine.store")));
    ModelContext& context = std::get<std::unique_ptr<ModelContainer>>(opened)->mainContext();
    auto prompt = std::make_shared<Prompt>(QStringLiteral("Benchmark"), promptBody(bodyLength), QList<TagPtr>{});
    context.insert(prompt);
    context.save();

    QElapsedTimer clock;
    clock.start();
    ServerThread server(clock);
    UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
    defaults.setValue(SettingsKeys::selectedModelProvider, QStringLiteral("Ollama"));
    defaults.setValue(SettingsKeys::ollamaBaseURL, server.baseURL());
    ToastManager toasts;
    TimedNetwork network(clock);
    PromptAnalysisManager manager(defaults, toasts, &network);

    QWidget window;
    window.resize(1300, 900);
    window.show();
    auto* editor = new PromptEditorView(context, defaults, toasts, prompt, &window);
    editor->setAnalysisManager(manager);
    editor->open();
    if (!QTest::qWaitForWindowExposed(editor)) {
        std::printf("  the editor did not show\n");
        return;
    }
    auto* body = editor->findChild<TokenTextView*>(QStringLiteral("bodyEditor"));
    QAbstractButton* analyze = editor->analysisPanel()->analyzeButton();
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    std::printf("body of %d characters\n", int(prompt->body().size()));

    QList<double> idleKeys;
    for (int run = 0; run < runs; ++run)
        idleKeys += typeKeys(body, keysPerRun);

    QList<double> toNetwork;
    QList<double> toRequest;
    QList<double> busyKeys;
    for (int run = 0; run < runs; ++run) {
        server.reset();
        network.handedNs = -1;
        const qint64 pressed = clock.nsecsElapsed();
        QTest::mouseClick(analyze, Qt::LeftButton, {}, analyze->rect().center());
        if (!waitFor([&server] { return server.arrivedNs() >= 0; })) {
            std::printf("  the request never arrived\n");
            break;
        }
        toNetwork.append(double(network.handedNs - pressed) / 1e6);
        toRequest.append(double(server.arrivedNs() - pressed) / 1e6);
        // The server answers answerDelayMs after the request: type meanwhile.
        body->setFocus();
        busyKeys += typeKeys(body, keysPerRun);
        const bool stillWaiting = manager.isAnalyzing();
        waitFor([&manager] { return !manager.isAnalyzing(); });
        if (!stillWaiting)
            std::printf("  (the answer came before the typing ended: raise answerDelayMs)\n");
    }
    std::printf("  press to request handed on:  %7.2f ms median, %7.2f ms slowest (%d runs)\n", median(toNetwork),
                slowest(toNetwork), int(toNetwork.size()));
    std::printf("  press to request at server:  %7.2f ms median, %7.2f ms slowest (%d runs)\n", median(toRequest),
                slowest(toRequest), int(toRequest.size()));
    std::printf("  keystroke drawn, idle:       %7.2f ms median, %7.2f ms slowest (%d keys)\n", median(idleKeys),
                slowest(idleKeys), int(idleKeys.size()));
    std::printf("  keystroke drawn, waiting:    %7.2f ms median, %7.2f ms slowest (%d keys)\n", median(busyKeys),
                slowest(busyKeys), int(busyKeys.size()));
    delete editor;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    // The analysis logs every step; those lines are not figures.
    LogOutput::instance().setMinimumLevel(LogLevel::Fault);
    const int requestedRuns = qEnvironmentVariableIntValue("CORVANTHINE_BENCH_RUNS");
    const int runs = requestedRuns > 0 ? requestedRuns : 5;
    for (const int length : {2'000, 20'000})
        measure(length, runs);
    return 0;
}
