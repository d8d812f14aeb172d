/*
 * Runs SQLite's quick_check on a read-only connection of its own, either directly through run() or
 * through start() on a low-priority worker thread. The worker stores its Result in m_result. When
 * the thread finishes, deliver() emits finished() on the thread that owns the check.
 * waitForResult() can bring that delivery forward by waiting for the thread itself. m_delivered
 * makes the signal fire once, whichever of the two paths reaches deliver() first.
 */
#include "logic/store/StoreIntegrityCheck.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>

bool reportsDamage(const QSqlError& error) {
    // SQLITE_CORRUPT and SQLITE_NOTADB, also as extended codes.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 11 || code == 26;
}

StoreIntegrityCheck::StoreIntegrityCheck(QString filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath)) {}

StoreIntegrityCheck::~StoreIntegrityCheck() {
    if (m_thread)
        m_thread->wait();
}

void StoreIntegrityCheck::start() {
    if (m_thread)
        return;
    // The worker only writes m_result, and the owner reads it only after the thread has finished,
    // either in deliver() or after wait().
    m_thread.reset(QThread::create([this] { m_result = run(m_filePath); }));
    connect(m_thread.get(), &QThread::finished, this, &StoreIntegrityCheck::deliver);
    m_thread->start(QThread::LowPriority);
}

bool StoreIntegrityCheck::isRunning() const {
    // This stays true after the thread ends until the result is delivered, so a finished check
    // whose queued signal has not yet arrived still counts as running.
    return m_thread && !m_delivered;
}

StoreIntegrityCheck::Result StoreIntegrityCheck::waitForResult() {
    if (m_thread) {
        m_thread->wait();
        deliver();
    }
    return m_result;
}

void StoreIntegrityCheck::deliver() {
    if (m_delivered)
        return;
    m_delivered = true;
    Q_EMIT finished(m_result);
}

StoreIntegrityCheck::Result StoreIntegrityCheck::run(const QString& filePath, const QStringList& ignoredFindings) {
    static std::atomic<int> counter{0};
    // Each call gets a connection name of its own, so the worker and any direct calls never share
    // one Qt connection.
    const QString connectionName = QStringLiteral("corvanthine-check-%1").arg(++counter);
    Result result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            // A file SQLite refuses to open as corrupt, or as no database at all, counts as
            // damage. Any other open failure means the check did not run.
            result = {reportsDamage(db.lastError()) ? Outcome::Damaged : Outcome::NotRun, db.lastError().text()};
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            QStringList findings;
            if (query.exec(QStringLiteral("PRAGMA quick_check"))) {
                while (query.next()) {
                    const QString finding = query.value(0).toString();
                    if (!ignoredFindings.contains(finding))
                        findings.append(finding);
                }
            }
            // This catches a failed exec and also an error met while stepping through the
            // findings.
            if (query.lastError().isValid()) {
                result = {reportsDamage(query.lastError()) ? Outcome::Damaged : Outcome::NotRun,
                          query.lastError().text()};
            } else if (findings.isEmpty() || findings == QStringList{QStringLiteral("ok")}) {
                result = {Outcome::Sound, {}};
            } else {
                // Any "ok" left beside real findings is dropped, so details lists only problems.
                findings.removeAll(QStringLiteral("ok"));
                result = {Outcome::Damaged, findings.join(QLatin1Char('\n'))};
            }
            query.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}
