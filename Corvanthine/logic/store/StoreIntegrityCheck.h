#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSqlError;
class QThread;

// Whether an error of SQLite says the store file is damaged, or is no database at all.
bool reportsDamage(const QSqlError& error);

// A check of the whole store file ("PRAGMA quick_check": every page, every record, every constraint
// but uniqueness) on a read-only connection of its own, in a thread of its own, so that opening the
// library does not wait for it. Writers go on meanwhile; the check reads one consistent state.
class StoreIntegrityCheck : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Sound,   // nothing found
        Damaged, // `details` lists what was found
        NotRun,  // the check itself could not run; `details` says why
    };
    struct Result {
        Outcome outcome = Outcome::NotRun;
        QString details;
    };

    explicit StoreIntegrityCheck(QString filePath, QObject* parent = nullptr);
    // Waits for a running check: it is bounded by the size of the file.
    ~StoreIntegrityCheck() override;

    void start();
    bool isRunning() const;
    // Blocks until the check has run and delivers its result now (finished() included) if it has not
    // been delivered yet.
    Result waitForResult();

    // Runs the check on this thread, on a connection of its own (also used before the layout of an
    // older store is changed). `ignoredFindings` are findings known to be false.
    static Result run(const QString& filePath, const QStringList& ignoredFindings = {});

Q_SIGNALS:
    // On the thread that owns the check, once.
    void finished(const StoreIntegrityCheck::Result& result);

private:
    void deliver();

    QString m_filePath;
    std::unique_ptr<QThread> m_thread;
    Result m_result;
    bool m_delivered = false;
};
