#pragma once

#include "logic/store/RecordPointers.h"
#include "logic/store/StoreError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class StoreHealth;
class StoreIntegrityCheck;
class StoredRows;
class PackedTextWriter;

// The SQLite file behind the object store: schema, reading and the statements of a save.
// Every statement binds its values; no text from a record is ever part of SQL.
class StoreDatabase {
public:
    // The records' schema, kept in store_metadata.
    static constexpr auto schemaVersion = "1.0.0";
    // Marks the file as ours (PRAGMA application_id): "Crvt".
    static constexpr qint32 applicationId = 0x43727674;
    // The tables' layout step (PRAGMA user_version); older stores are brought up to it when opened.
    static constexpr int layoutStep = 1;

    // Opens (or creates) the store at filePath. A file counts as new only when it holds no schema
    // object and no application id. Anything that is not our store (another program's database, a
    // later schema or layout, not a database at all) is an error and the file is left exactly as it
    // was; so is a store that reports damage.
    // With a `readOnlyReason` (in the user's words: why it cannot be written) the store is read
    // as it is, and every save is refused for as long as it is open. Nothing is written beside it,
    // except the index of a journal that holds writes, when it is missing (the user may write it).
    static std::variant<std::unique_ptr<StoreDatabase>, StoreError>
    open(const QString& filePath, const std::optional<QString>& readOnlyReason = std::nullopt);
    // A damaged file is closed without writing to it (its journal is kept as it is).
    ~StoreDatabase();

    const QString& filePath() const { return m_filePath; }
    // What a connection of its own opens to read the file as this one does: the path, or for a
    // store opened read-only a URI that writes nothing beside it.
    const QString& location() const { return m_location; }

    // Whether the file may still be written; every statement that reports damage marks it.
    StoreHealth& health() { return *m_health; }
    // Checks the whole file in the background (see StoreIntegrityCheck); damage found stops writing.
    // A save begun while the check runs waits for it.
    void startIntegrityCheck();
    // The same check, started once `delayMs` have passed (so that it does not compete with start-up
    // for the processor); a save before then starts it at once and waits for it.
    void scheduleIntegrityCheck(int delayMs);
    // Blocks until a started (or scheduled) check has run; its result counts from then on.
    void waitForIntegrityCheck();
    // The same without blocking: calls `proceed` once a started (or scheduled) check has run, or at
    // once when none is waiting; not at all once `context` is gone.
    void afterIntegrityCheck(QObject* context, std::function<void()> proceed);

    // Reads every tag and prompt in row order. The prompts of a large library are read by a few
    // readers side by side (see PromptTableReader); `promptReaders` fixes how many (0: as suits the
    // library's size).
    std::optional<StoreError> loadLibrary(QList<TagPtr>& tags, QList<PromptPtr>& prompts, int promptReaders = 0);
    std::optional<StoreError> loadVersions(Prompt& owner, QList<PromptVersionPtr>& versions);

    std::optional<StoreError> beginTransaction();
    std::optional<StoreError> commitTransaction();
    void rollbackTransaction();

    std::optional<StoreError> insertTag(Tag& tag);
    std::optional<StoreError> updateTag(const Tag& tag);
    std::optional<StoreError> deleteTag(const Tag& tag);
    std::optional<StoreError> insertPrompt(Prompt& prompt);
    std::optional<StoreError> updatePrompt(const Prompt& prompt);
    std::optional<StoreError> deletePrompt(const Prompt& prompt);
    std::optional<StoreError> replacePromptTags(const Prompt& prompt);
    std::optional<StoreError> insertVersion(PromptVersion& version);
    std::optional<StoreError> updateVersion(const PromptVersion& version);
    std::optional<StoreError> deleteVersion(const PromptVersion& version);

    // Runs a read-only check of the whole file ("ok" when sound).
    QString integrityCheck();
    // Rows inserted, updated or deleted through this connection so far.
    qint64 totalChanges();

private:
    struct Header;

    explicit StoreDatabase(QString filePath, QString connectionName);
    std::optional<StoreError> readHeader(Header& header);
    std::optional<StoreError> recognise(const Header& header) const;
    std::optional<StoreError> checkBeforeFirstWrite(const Header& header);
    std::optional<StoreError> configure(bool isNew);
    std::optional<StoreError> create();
    std::optional<StoreError> bringLayoutUpToDate(const Header& header);
    std::optional<StoreError> prepareStatements();
    QSqlDatabase database() const;
    // The error of a failed statement; one that reports a damaged file also stops all writing.
    StoreError failure(const QString& action, const QSqlError& error);
    std::optional<StoreError> exec(QSqlQuery& query, const QString& action);
    // The same for a read through SQLite's own interface, with its result code.
    StoreError readFailure(const QString& action, const QString& reason, int code);
    static PromptPtr promptFromRow(const StoredRows& row, PackedTextWriter& texts);
    // A record's own columns, bound in their order from the statement's first parameter on (for a
    // version, from `first` on).
    static void bindTagFields(QSqlQuery& q, const Tag& tag);
    static void bindVersionFields(QSqlQuery& q, const PromptVersion& version, int first);
    void applyIntegrityCheck(int outcome, const QString& details);
    void closeWithoutWriting();

    QString m_filePath;
    QString m_location; // what SQLite opens: the path, or a URI that opens the file read-only
    QString m_connectionName;
    struct Statements;
    std::unique_ptr<Statements> m_statements;
    std::unique_ptr<StoreHealth> m_health;
    std::unique_ptr<StoreIntegrityCheck> m_check;
    bool m_checkScheduled = false;
};
