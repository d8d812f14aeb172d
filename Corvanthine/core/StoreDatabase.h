#pragma once

#include "RecordPointers.h"
#include "StoreError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <optional>
#include <variant>

// The SQLite file behind the object store: schema, reading and the statements of a save.
// Every statement binds its values; no text from a record is ever part of SQL.
class StoreDatabase {
public:
    static constexpr auto schemaVersion = "1.0.0";

    // Opens (or creates) the store at filePath. A file that is not a database, or a database
    // of another schema, is an error and is left exactly as it was.
    static std::variant<std::unique_ptr<StoreDatabase>, StoreError> open(const QString& filePath);
    ~StoreDatabase();

    const QString& filePath() const { return m_filePath; }

    std::optional<StoreError> loadLibrary(QList<TagPtr>& tags, QList<PromptPtr>& prompts);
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
    explicit StoreDatabase(QString filePath, QString connectionName);
    std::optional<StoreError> prepareStatements();
    QSqlDatabase database() const;

    QString m_filePath;
    QString m_connectionName;
    struct Statements;
    std::unique_ptr<Statements> m_statements;
};
