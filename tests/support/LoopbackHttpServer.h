#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests that need a peer: it answers canned responses per
// path, can answer bytes that are not HTTP, can take a request and never answer, and records every
// request it read. One request per connection ("Connection: close"). Unknown paths get 404.
class LoopbackHttpServer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QString path; // without the query
        QString query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response {
        enum class Kind { Http, Raw, Hang };
        Kind kind = Kind::Http;
        int statusCode = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0; // wait this long before answering

        static Response ok(const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8") {
            Response response;
            response.body = body;
            response.contentType = contentType;
            return response;
        }
        static Response status(int code, const QByteArray& body = {}) {
            Response response;
            response.statusCode = code;
            response.body = body;
            return response;
        }
        // Bytes written as they are, then the connection is closed.
        static Response raw(const QByteArray& bytes) {
            Response response;
            response.kind = Kind::Raw;
            response.body = bytes;
            return response;
        }
        // The request is read and recorded, and no answer ever comes.
        static Response hang() {
            Response response;
            response.kind = Kind::Hang;
            return response;
        }
    };

    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on a free port of 127.0.0.1, or of another loopback address such as 127.0.0.2 (Linux
    // answers on all of 127.0.0.0/8); false when it cannot.
    bool listen(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    quint16 port() const;
    QUrl url(const QString& path = QStringLiteral("/")) const;

    void setResponse(const QString& path, const Response& response);
    // Answers every request (before the per-path responses) when set; return value as above.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QList<Request> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Waits (running the event loop) until at least `count` requests arrived.
    bool waitForRequests(int count, int timeoutMs = 5000);

Q_SIGNALS:
    void requestReceived(const LoopbackHttpServer::Request& request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
