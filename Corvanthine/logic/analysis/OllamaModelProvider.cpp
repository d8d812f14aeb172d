/*
 * Runs one chat request against an Ollama server and hands back the assistant's text or a failure.
 * generate checks the endpoint, posts the body from requestBody and connects the reply's signals.
 * onMetaDataChanged and onDownloadProgress abort a reply that grows past maximumReplyBytes, and
 * onFinished sorts the outcome into a status, a decoded text or a network failure. Each path ends
 * in finish, which calls the stored completion and clears it, so a late or repeated finish does
 * nothing; early failures go through failLater so the completion still runs on a later turn.
 */
#include "logic/analysis/OllamaModelProvider.h"

#include "logic/analysis/OllamaEndpoint.h"
#include "logic/log/Logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

using Arg = LogArgument;

namespace {

ModelProviderError unreadableReply(const QString& reason) {
    return {QStringLiteral("The Ollama server's reply could not be read: %1").arg(reason)};
}

void logNetworkError(const QString& description) {
    Logger::data().error(QStringLiteral("Ollama network error: %1"), {Arg::privateText(description)});
}

} // namespace

OllamaModelProvider::OllamaModelProvider(QString baseURL, QString model, QNetworkAccessManager& network,
                                         QObject* parent)
    : ModelProvider(parent)
    , m_baseURL(std::move(baseURL))
    , m_model(std::move(model))
    , m_network(network) {}

// Disconnecting before abort keeps the finished signal that abort may raise away from onFinished,
// so a destroyed provider's completion is not called.
OllamaModelProvider::~OllamaModelProvider() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

// QJsonObject keeps its keys sorted, so the compact text lists messages, model and stream in that
// order, and each message's content before its role; the system message stays first because the
// array keeps its order.
QByteArray OllamaModelProvider::requestBody(const QString& model, const QString& prompt, const QString& systemPrompt) {
    const QJsonArray messages{
        QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), systemPrompt}},
        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}};
    const QJsonObject body{
        {QStringLiteral("model"), model}, {QStringLiteral("messages"), messages}, {QStringLiteral("stream"), false}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

ModelAnswer OllamaModelProvider::decodeReply(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Each step names the first thing wrong: a body of [] reads "it is not a JSON object", and
    // {"message":{}} reads that "message.content" is missing.
    if (parseError.error != QJsonParseError::NoError)
        return unreadableReply(
            QStringLiteral("invalid JSON at offset %1 (%2)").arg(parseError.offset).arg(parseError.errorString()));
    if (!document.isObject())
        return unreadableReply(QStringLiteral("it is not a JSON object"));
    const QJsonValue message = document.object().value(QStringLiteral("message"));
    if (message.isUndefined() || message.isNull())
        return unreadableReply(QStringLiteral("\"message\" is missing"));
    if (!message.isObject())
        return unreadableReply(QStringLiteral("\"message\" is not an object"));
    const QJsonValue content = message.toObject().value(QStringLiteral("content"));
    if (content.isUndefined() || content.isNull())
        return unreadableReply(QStringLiteral("\"message.content\" is missing"));
    if (!content.isString())
        return unreadableReply(QStringLiteral("\"message.content\" is not a string"));
    return content.toString();
}

void OllamaModelProvider::generate(const QString& prompt, const QString& systemPrompt, Completion done) {
    // The running request keeps its completion, and the refused caller still gets its answer on a
    // later turn through the timer, like every other outcome.
    if (m_done) {
        QTimer::singleShot(0, this, [done = std::move(done)] {
            done(ModelProviderError::fromOllama(OllamaError::connectionFailed()));
        });
        return;
    }
    m_done = std::move(done);
    m_replyTooLarge = false;

    const OllamaEndpoint endpoint = ollamaChatEndpoint(m_baseURL);
    // Text that is no URL at all is an invalid address; an address of another scheme or without a
    // host is refused further down, after the log line, as a connection failure.
    if (endpoint.status == OllamaEndpoint::Status::NotAURL) {
        failLater(ModelProviderError::fromOllama(OllamaError::invalidURL()));
        return;
    }
    const QByteArray body = requestBody(m_model, prompt, systemPrompt);
    Logger::data().info(QStringLiteral("Sending request to Ollama at %1 with model %2"),
                        {Arg::privateText(m_baseURL), Arg::privateText(m_model)});
    if (!endpoint.isUsable()) {
        logNetworkError(QStringLiteral("Unsupported address \"%1\": only http and https addresses with a host are used")
                            .arg(endpoint.url.toString()));
        failLater(ModelProviderError::fromOllama(OllamaError::connectionFailed()));
        return;
    }

    QNetworkRequest request(endpoint.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The transfer timeout counts time without data, not the whole request, so a slow but steady
    // answer is not cut off.
    request.setTransferTimeout(int(m_transferTimeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    m_reply = m_network.post(request, body);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &OllamaModelProvider::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { onDownloadProgress(received); });
    connect(m_reply, &QNetworkReply::finished, this, &OllamaModelProvider::onFinished);
}

void OllamaModelProvider::onMetaDataChanged() {
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the limit ends the transfer before any body arrives;
    // onDownloadProgress catches replies that declare no length or send more than they declare.
    if (length.isValid() && length.toLongLong() > maximumReplyBytes) {
        m_replyTooLarge = true;
        m_reply->abort();
    }
}

void OllamaModelProvider::onDownloadProgress(qint64 received) {
    if (received > maximumReplyBytes && m_reply) {
        m_replyTooLarge = true;
        m_reply->abort();
    }
}

void OllamaModelProvider::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;

    // Checked before the status and the error, because the abort leaves OperationCanceledError,
    // which would otherwise read as a timeout.
    if (m_replyTooLarge) {
        finish(ModelProviderError::fromOllama(OllamaError::invalidResponse()));
        return;
    }
    // A status comes first: Qt also flags 4xx and 5xx replies as errors, yet they are the server's answer.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (status.isValid()) {
        const int code = status.toInt();
        if (code != 200) {
            Logger::data().error(QStringLiteral("Ollama returned status code: %1"), {Arg::number(code)});
            // A redirect to another server is this client's refusal, not the server's failure.
            finish(ModelProviderError::fromOllama(error == QNetworkReply::InsecureRedirectError
                                                      ? OllamaError::redirectRefused()
                                                      : OllamaError::httpError(code, m_model)));
            return;
        }
        if (error == QNetworkReply::NoError) {
            finish(decodeReply(reply->readAll()));
            return;
        }
        // A 200 whose body broke off: the transfer failed like any other.
    } else if (error == QNetworkReply::NoError) {
        // A reply without an HTTP status.
        finish(ModelProviderError::fromOllama(OllamaError::invalidResponse()));
        return;
    }
    // Bytes that are no HTTP reply end here too: the transport gives up on them like on a closed line.
    const bool timedOut = error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
    // With the default of 120000 ms, the log reads "No data came from the server for 120 seconds".
    logNetworkError(timedOut ? QStringLiteral("No data came from the server for %1 seconds")
                                   .arg(double(m_transferTimeout.count()) / 1000.0)
                             : reply->errorString());
    finish(ModelProviderError::fromOllama(timedOut ? OllamaError::timedOut() : OllamaError::connectionFailed()));
}

void OllamaModelProvider::failLater(const ModelAnswer& answer) {
    QTimer::singleShot(0, this, [this, answer] { finish(answer); });
}

void OllamaModelProvider::finish(const ModelAnswer& answer) {
    // Moved out before the call, so the completion may start a new generate on this provider, and
    // a second finish finds nothing to call.
    Completion done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(answer);
}
