#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <memory>

// Keeps the application to one process per user. The first start listens on a local socket that
// only its user can reach; a later start finds it there, asks it to reopen its main window and
// ends, so only one process ever opens the store.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,   // this process runs the application
        Secondary, // another process runs it and was asked to reopen its main window
        Failed,    // neither could be settled; errorString() says why
    };

    // The socket in the user's runtime folder (XDG_RUNTIME_DIR, else a private folder Qt makes);
    // empty when there is no such folder.
    static QString defaultServerPath();

    // Settles the role of this process. Needs the application object; may run the event loop for
    // up to `answerTimeoutMs` while a secondary waits for the running process to answer.
    static std::unique_ptr<SingleInstance> claim(const QString& serverPath = defaultServerPath(),
                                                 int answerTimeoutMs = 3000);

    Role role() const { return m_role; }
    bool isPrimary() const { return m_role == Role::Primary; }
    // Why the claim failed, or, for a secondary, that the running process did not answer in time.
    QString errorString() const { return m_errorString; }

Q_SIGNALS:
    // A later start asked the running application to reopen its main window.
    void reopenRequested();

private:
    SingleInstance() = default;

    // Returns the connection to the running instance when there is one.
    std::unique_ptr<QLocalSocket> settle(const QString& serverPath);
    bool listen(const QString& serverPath);
    void askToReopen(QLocalSocket& socket, int answerTimeoutMs);
    void acceptConnections();

    Role m_role = Role::Failed;
    QString m_errorString;
    std::unique_ptr<QLocalServer> m_server;
};
