#include "platform/SingleInstance.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The only request the server understands, and its answer. Anything else closes the connection.
constexpr char reopenRequest[] = "reopen\n";
constexpr char reopenAnswer[] = "ok\n";
constexpr qint64 longestRequest = 64;
// A peer that says nothing useful is dropped after this long.
constexpr int peerTimeoutMs = 5000;
constexpr int connectTimeoutMs = 1000;
// Another start settling its role at the same moment holds the lock only briefly.
constexpr int lockTimeoutMs = 5000;

} // namespace

QString SingleInstance::defaultServerPath() {
    // Qt makes sure this folder belongs to the user and is closed to everyone else.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/app.Corvanthine.instance");
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString& serverPath, int answerTimeoutMs) {
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    if (serverPath.isEmpty()) {
        instance->m_errorString = QStringLiteral("There is no private runtime folder for the instance socket.");
        return instance;
    }
    std::unique_ptr<QLocalSocket> runningInstance;
    {
        // Listening puts the new socket in place of whatever is at the path, a live one included, so
        // two starts in the same moment must not both find no server: the role is settled under a
        // lock. QLockFile takes over a lock left by a process that crashed.
        QLockFile lock(serverPath + QStringLiteral(".lock"));
        if (!lock.tryLock(lockTimeoutMs)) {
            instance->m_errorString = QStringLiteral("Could not lock %1 to check for a running instance.")
                                          .arg(serverPath + QStringLiteral(".lock"));
            return instance;
        }
        runningInstance = instance->settle(serverPath);
    }
    if (runningInstance)
        instance->askToReopen(*runningInstance, answerTimeoutMs);
    return instance;
}

std::unique_ptr<QLocalSocket> SingleInstance::settle(const QString& serverPath) {
    auto probe = std::make_unique<QLocalSocket>();
    probe->connectToServer(serverPath);
    if (probe->waitForConnected(connectTimeoutMs)) {
        m_role = Role::Secondary;
        return probe;
    }
    const QLocalSocket::LocalSocketError error = probe->error();
    if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError) {
        m_errorString = QStringLiteral("Could not reach %1: %2").arg(serverPath, probe->errorString());
        return nullptr;
    }
    // Refused means a socket file without a listener: left behind by a process that crashed.
    if (error == QLocalSocket::ConnectionRefusedError)
        QLocalServer::removeServer(serverPath);
    if (listen(serverPath))
        m_role = Role::Primary;
    return nullptr;
}

bool SingleInstance::listen(const QString& serverPath) {
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverPath)) {
        m_errorString = QStringLiteral("Could not listen on %1: %2").arg(serverPath, server->errorString());
        return false;
    }
    m_server = std::move(server);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        peer->setParent(this);
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        QTimer::singleShot(peerTimeoutMs, peer, [peer] {
            peer->abort();
            peer->deleteLater();
        });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (!peer->canReadLine()) {
                if (peer->bytesAvailable() > longestRequest) {
                    peer->abort();
                    peer->deleteLater();
                }
                return;
            }
            const QByteArray request = peer->readLine(longestRequest + 1);
            if (request != reopenRequest) {
                peer->abort();
                peer->deleteLater();
                return;
            }
            peer->write(reopenAnswer);
            peer->disconnectFromServer();
            Q_EMIT reopenRequested();
        });
    }
}

void SingleInstance::askToReopen(QLocalSocket& socket, int answerTimeoutMs) {
    socket.write(reopenRequest);

    // The running process may be this very one (tests) or busy, so wait with the event loop
    // turning rather than blocking on the socket.
    QEventLoop loop;
    bool answered = false;
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (!socket.canReadLine())
            return;
        answered = socket.readLine(longestRequest + 1) == reopenAnswer;
        loop.quit();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(answerTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // A reply may already have been read into the buffer when the disconnect ended the wait.
    if (!answered && socket.canReadLine())
        answered = socket.readLine(longestRequest + 1) == reopenAnswer;
    if (!answered)
        m_errorString = QStringLiteral("The running instance did not answer the request to reopen its window.");
    socket.abort();
}
