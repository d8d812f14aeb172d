/*
 * Serves HTTP/1.1 on a loopback port for tests. Each accepted socket gets a byte buffer in
 * m_buffers, and every readyRead appends to it. parseRequest then checks whether a whole request,
 * head plus Content-Length body, has arrived. A complete request is cut from the buffer, recorded,
 * and signalled. It is answered by the handler if one is set, else by the per-path response or a
 * 404, either at once, after a timer, or never. Every answer ends in a disconnect, whose slot
 * drops the buffer and deletes the socket later.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// Any code missing from this table still gets a well-formed status line, with the generic phrase
// "Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The request in `buffer` when all of it arrived, with its length in bytes; 0 while more is due.
qsizetype parseRequest(const QByteArray& buffer, LoopbackHttpServer::Request& request) {
    // Nothing is parsed until the blank line ending the head is in; a request split over two reads
    // returns 0 first and the caller keeps the bytes.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return 0;
    // Splitting on '\n' leaves each '\r' behind; the trimmed() calls on the request line and on
    // header parts remove it.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    // For a target "/a%20b?x=1" the path becomes "/a b" (decoded) and the query stays "x=1" as
    // sent.
    const qsizetype question = target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // colon > 0 skips lines with no name; a repeated header keeps its last value, since insert
        // replaces.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or unparsable Content-Length counts as no body, because toLongLong gives 0 on
    // failure.
    const qsizetype bodyLength = request.headers.value("content-length", "0").toLongLong();
    // With "\r\n\r\n" at index 56 and Content-Length 10, total is 56 + 4 + 10 = 70; with 65 bytes
    // buffered this returns 0.
    const qsizetype total = headerEnd + 4 + bodyLength;
    if (buffer.size() < total)
        return 0;
    request.body = buffer.mid(headerEnd + 4, bodyLength);
    return total;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Detaching before abort keeps the disconnected slots from editing m_buffers while the server
    // is torn down.
    m_server.close();
    const QList<QTcpSocket*> sockets = m_buffers.keys();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
    }
}

bool LoopbackHttpServer::listen(const QHostAddress& address) {
    // Port 0 lets the system pick a free port; port() reads it back.
    return m_server.listen(address, 0);
}

quint16 LoopbackHttpServer::port() const {
    return m_server.serverPort();
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://%1:%2%3").arg(m_server.serverAddress().toString()).arg(port()).arg(path));
}

void LoopbackHttpServer::setResponse(const QString& path, const Response& response) {
    m_responses.insert(path, response);
}

bool LoopbackHttpServer::waitForRequests(int count, int timeoutMs) {
    // Runs the event loop, so sockets are served while waiting; requests recorded before the call
    // count too.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void LoopbackHttpServer::onNewConnection() {
    // One newConnection signal may stand for several pending connections, so all are drained.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    Request request;
    const qsizetype used = parseRequest(buffer, request);
    if (used == 0)
        return;
    buffer.remove(0, used);
    // Recorded before a response is chosen, so hung and 404 requests still count for
    // waitForRequests.
    m_requests.append(request);
    Q_EMIT requestReceived(request);

    // A handler replaces the path table entirely; the lookup uses the decoded path without its
    // query.
    Response response =
        m_handler ? m_handler(request) : m_responses.value(request.path, Response::status(404, "not found"));
    // The socket stays open with nothing written, so the client waits until its own timeout.
    if (response.kind == Response::Kind::Hang)
        return;
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, [this, socket, response] { answer(socket, response); });
    else
        answer(socket, response);
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Response& response) {
    if (response.kind == Response::Kind::Raw) {
        socket->write(response.body);
    } else {
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(response.statusCode) + ' ' + reasonPhrase(response.statusCode) + "\r\n";
        head += "Content-Type: " + response.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head + response.body);
    }
    // disconnectFromHost lets the written bytes go out before closing.
    socket->disconnectFromHost();
}
