#pragma once

#include "logic/analysis/ModelProvider.h"

#include <QPointer>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// Asks an Ollama server for one answer: a single non-streaming POST of a system and a user message
// to the base address + "/api/chat", and the assistant's reply text back. No retries. Everything
// runs on the GUI thread through the network manager's signals; the window never waits on it.
//
// Only http and https addresses with a host are contacted, redirects are followed only to the same
// scheme, host and port (a prompt is never forwarded elsewhere), and a reply larger than 16 MiB is
// refused as an invalid response.
class OllamaModelProvider : public ModelProvider {
    Q_OBJECT

public:
    // How long the server may send nothing before the request fails: a slow model may think long.
    static constexpr std::chrono::milliseconds defaultTransferTimeout{120000};
    static constexpr qint64 maximumReplyBytes = 16 * 1024 * 1024;

    OllamaModelProvider(QString baseURL, QString model, QNetworkAccessManager& network, QObject* parent = nullptr);
    ~OllamaModelProvider() override;

    const QString& baseURL() const { return m_baseURL; }
    const QString& model() const { return m_model; }
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    // One request at a time: a second call while one runs fails at once with connectionFailed.
    void generate(const QString& prompt, const QString& systemPrompt, Completion done) override;

    // The request body: {"model", "messages": [system, user], "stream": false}, compact.
    static QByteArray requestBody(const QString& model, const QString& prompt, const QString& systemPrompt);
    // The assistant's text from a 200 reply ("message"."content"), or why the reply cannot be read.
    static ModelAnswer decodeReply(const QByteArray& body);

private:
    void onMetaDataChanged();
    void onDownloadProgress(qint64 received);
    void onFinished();
    void finish(const ModelAnswer& answer);
    void failLater(const ModelAnswer& answer);

    QString m_baseURL;
    QString m_model;
    QNetworkAccessManager& m_network;
    std::chrono::milliseconds m_transferTimeout = defaultTransferTimeout;
    QPointer<QNetworkReply> m_reply;
    Completion m_done;
    bool m_replyTooLarge = false;
};
