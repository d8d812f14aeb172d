#pragma once

#include "logic/store/StoreError.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class BackgroundWriteback;
struct sqlite3;
struct sqlite3_stmt;
class Prompt;
class StoredRecord;
class Tag;
struct PromptVersionFields;

// Writes many new records to the store file in one transaction, on a connection of its own that may
// be handed to another thread once begun (one thread at a time): a large import is written without
// holding the GUI thread, and it is saved whole or not at all. The records written belong to no
// context; ModelContext::takeInSaved takes them in once the transaction is committed. Every statement
// is prepared once and binds its values; texts are bound as the UTF-16 the store keeps.
class StoreBatchWriter {
public:
    // Opens a connection to the store file and takes the write lock for the transaction.
    static std::variant<std::unique_ptr<StoreBatchWriter>, StoreError> begin(const QString& filePath);
    // Rolls back whatever was not committed.
    ~StoreBatchWriter();
    StoreBatchWriter(const StoreBatchWriter&) = delete;
    StoreBatchWriter& operator=(const StoreBatchWriter&) = delete;

    // Each gives the record its row.
    std::optional<StoreError> insertTag(Tag& tag);
    // `body` is the prompt's body as text (the record may keep it packed, or not yet).
    std::optional<StoreError> insertPrompt(Prompt& prompt, QStringView body);
    std::optional<StoreError> insertVersion(qint64 ownerRow, qint64 position, const PromptVersionFields& version);
    std::optional<StoreError> insertTagLink(qint64 promptRow, qint64 tagRow, qint64 position);
    std::optional<StoreError> commit();
    // After the commit: copies what the transaction wrote from the journal into the file, here
    // rather than in whichever small save comes next on the GUI thread's connection.
    void foldJournalIn();

    // From any thread, while the writer lives: the statement running now fails at once.
    void interrupt();
    // What a statement found when it reported the file damaged.
    const std::optional<StoreError>& damage() const { return m_damage; }

    // The row of a record in the file; 0 while it is not saved.
    static qint64 rowOf(const StoredRecord& record);

private:
    struct Statements;
    struct ListText;
    explicit StoreBatchWriter(sqlite3* connection);
    std::optional<StoreError> prepare();
    // Runs a statement; `action` names what failed, when it did.
    std::optional<StoreError> run(sqlite3_stmt* statement, const std::function<QString()>& action);
    StoreError failure(const QString& action, int code);

    sqlite3* m_connection;
    std::unique_ptr<Statements> m_statements;
    std::unique_ptr<ListText> m_tagNames;
    std::unique_ptr<ListText> m_tagColors;
    std::unique_ptr<BackgroundWriteback> m_journalWriteback;
    bool m_committed = false;
    std::optional<StoreError> m_damage;
};
