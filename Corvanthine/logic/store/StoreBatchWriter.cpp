/*
 * Writes a batch of new tags, prompts, versions and tag links into the store file inside one
 * IMMEDIATE transaction, on a SQLite connection of its own. begin opens the connection, turns off
 * automatic checkpoints, enables foreign keys and full sync, takes the write lock and prepares the
 * four insert statements. Only after all of that does it start background writeback of the -wal
 * file. Each insert binds its values and runs through run, which resets the statement and clears
 * its bindings whatever the outcome, then stores the new row id on the record. commit ends the
 * transaction; otherwise the destructor rolls back, and in both cases it closes the connection. A
 * corrupt or not-a-database result is kept as damage.
 */
#include "logic/store/StoreBatchWriter.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/JsonText.h"
#include "logic/store/StoreStatements.h"
#include "platform/BackgroundWriteback.h"

#include <sqlite3.h>

namespace {

// How long a statement waits for another connection's lock, in milliseconds, before it fails as
// busy.
constexpr int busyTimeoutMs = 2000;

// SQLITE_STATIC means the units must stay valid until the step runs. Each insert binds and runs
// within one call and run clears the bindings afterwards, so the view outlives its use. The length
// is given in bytes, so a 5-unit text binds 10 bytes.
void bindText(sqlite3_stmt* statement, int index, QStringView text) {
    // An empty text is stored as an empty text, never as NULL.
    const char16_t* units = text.isEmpty() ? u"" : text.utf16();
    sqlite3_bind_text16(statement, index, units, int(text.size() * qsizetype(sizeof(char16_t))), SQLITE_STATIC);
}

// Stores the id as hyphenated text without braces. SQLITE_TRANSIENT makes SQLite copy the bytes,
// because the local QByteArray is destroyed when the function returns.
void bindUuid(sqlite3_stmt* statement, int index, const QUuid& id) {
    const QByteArray text = id.toByteArray(QUuid::WithoutBraces);
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Dates go into integer columns as milliseconds since the Unix epoch.
void bindDate(sqlite3_stmt* statement, int index, const QDateTime& date) {
    sqlite3_bind_int64(statement, index, date.toMSecsSinceEpoch());
}

} // namespace

// The versions of a prompt mostly carry the same tag list, so the text of the last list is kept: a
// list like it is not encoded again.
struct StoreBatchWriter::ListText {
    // The last list that was encoded. It starts empty and matches the initial text, so an empty
    // first list is bound without any encoding.
    QStringList values;
    QByteArray text = JsonText::compactList({});

    // Bound until the statement is reset, which comes before the next list.
    void bind(sqlite3_stmt* statement, int index, const QStringList& list) {
        // QStringList equality compares element by element, so a list equal to the previous one
        // reuses its text and skips the JSON encoding.
        if (list != values) {
            values = list;
            text = JsonText::compactList(list);
        }
        // The bytes belong to this object and are replaced only by the next call to bind. That
        // call comes after the reset that run performs, so the bound text stays valid through the
        // step.
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_STATIC);
    }
};

// Owns the four prepared inserts and finalizes them before the connection is closed.
// sqlite3_finalize on a null pointer does nothing, so statements never prepared after a failed
// begin need no special case.
struct StoreBatchWriter::Statements {
    ~Statements() {
        for (sqlite3_stmt* statement : {insertTag, insertPrompt, insertVersion, insertTagLink})
            sqlite3_finalize(statement);
    }

    sqlite3_stmt* insertTag = nullptr;
    sqlite3_stmt* insertPrompt = nullptr;
    sqlite3_stmt* insertVersion = nullptr;
    sqlite3_stmt* insertTagLink = nullptr;
};

// Takes the connection even when opening failed, because sqlite3_open_v2 can return a handle
// together with an error. The destructor closes it, and closing a null handle does nothing.
StoreBatchWriter::StoreBatchWriter(sqlite3* connection)
    : m_connection(connection)
    , m_statements(std::make_unique<Statements>())
    , m_tagNames(std::make_unique<ListText>())
    , m_tagColors(std::make_unique<ListText>()) {}

// The order matters. Writeback stops first, then the statements are finalized so none is pending
// at the rollback and close. ROLLBACK runs unless commit succeeded; with no transaction open it
// just fails and is ignored.
StoreBatchWriter::~StoreBatchWriter() {
    m_journalWriteback.reset();
    m_statements.reset();
    if (!m_committed)
        sqlite3_exec(m_connection, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_connection);
}

// Every failure returns through writer->failure while the writer is still a local. The writer is
// therefore destroyed on return, which rolls back and closes the connection.
std::variant<std::unique_ptr<StoreBatchWriter>, StoreError> StoreBatchWriter::begin(const QString& filePath) {
    sqlite3* connection = nullptr;
    // NOMUTEX skips SQLite's per-connection locking. The connection is used by one thread at a
    // time.
    const int opened = sqlite3_open_v2(filePath.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Built before the open result is checked, so that failure can read sqlite3_errmsg from
    // whatever handle SQLite returned.
    std::unique_ptr<StoreBatchWriter> writer(new StoreBatchWriter(connection));
    const QString action = QStringLiteral("Cannot start saving");
    if (opened != SQLITE_OK)
        return writer->failure(action, opened);
    sqlite3_busy_timeout(connection, busyTimeoutMs);
    // The commit does not copy the journal into the file at once (see foldJournalIn).
    sqlite3_wal_autocheckpoint(connection, 0);
    // Foreign keys are a per-connection setting that SQLite leaves off unless asked, so this
    // connection turns them on itself. Without that, the cascades and references in the schema
    // would not be enforced here.
    const char* setup = "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL";
    if (const int code = sqlite3_exec(connection, setup, nullptr, nullptr, nullptr); code != SQLITE_OK)
        return writer->failure(action, code);
    // IMMEDIATE takes the write lock now, so a busy file fails before anything is written.
    if (const int code = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); code != SQLITE_OK)
        return writer->failure(action, code);
    // Runs inside the open transaction. On failure the error goes back, and destroying the writer
    // rolls the transaction back.
    if (auto error = writer->prepare())
        return *error;
    // A large transaction's journal goes to the disk as it grows, so the commit's sync is short.
    writer->m_journalWriteback = std::make_unique<BackgroundWriteback>(filePath + QStringLiteral("-wal"));
    return writer;
}

// The PERSISTENT flag marks the statements as reused many times in the batch. Preparing stops at
// the first failure, and ~Statements finalizes those already prepared.
std::optional<StoreError> StoreBatchWriter::prepare() {
    Statements& s = *m_statements;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.insertTag, StoreStatements::insertTag},
        {&s.insertPrompt, StoreStatements::insertPrompt},
        {&s.insertVersion, StoreStatements::insertVersion},
        {&s.insertTagLink, StoreStatements::insertTagLink},
    };
    for (const auto& [statement, sql] : statements) {
        if (const int code = sqlite3_prepare_v3(m_connection, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            code != SQLITE_OK)
            return failure(QStringLiteral("Cannot prepare the store's statements"), code);
    }
    return std::nullopt;
}

// Uses the connection's own message when there is a connection, otherwise SQLite's generic text
// for the code. code & 0xff strips the extended part, so an extended corrupt code still counts as
// SQLITE_CORRUPT. A later damaging failure replaces m_damage.
StoreError StoreBatchWriter::failure(const QString& action, int code) {
    const QString reason =
        m_connection ? QString::fromUtf8(sqlite3_errmsg(m_connection)) : QString::fromUtf8(sqlite3_errstr(code));
    StoreError error{action + QStringLiteral(": ") + reason,
                     QStringLiteral("%1 (SQLite error %2)").arg(reason).arg(code)};
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        m_damage = StoreError{QStringLiteral("The store file is damaged"), error.details()};
    return error;
}

// Resets the statement and clears its bindings before looking at the result, so it is ready for
// its next row whether the step succeeded or not. action is a function so that the message is
// formatted only on failure.
std::optional<StoreError> StoreBatchWriter::run(sqlite3_stmt* statement, const std::function<QString()>& action) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE)
        return failure(action(), sqlite3_extended_errcode(m_connection));
    return std::nullopt;
}

std::optional<StoreError> StoreBatchWriter::insertTag(Tag& tag) {
    sqlite3_stmt* s = m_statements->insertTag;
    bindUuid(s, 1, tag.id());
    bindText(s, 2, tag.name());
    bindText(s, 3, tag.colorHex());
    bindDate(s, 4, tag.createdAt());
    bindDate(s, 5, tag.updatedAt());
    if (auto error = run(s, [&] { return QStringLiteral("Cannot save the tag \"%1\"").arg(tag.name()); }))
        return error;
    // The connection's last insert is this tag's row. Callers pass it on as tagRow to
    // insertTagLink.
    tag.m_rowId = sqlite3_last_insert_rowid(m_connection);
    return std::nullopt;
}

std::optional<StoreError> StoreBatchWriter::insertPrompt(Prompt& prompt, QStringView body) {
    sqlite3_stmt* s = m_statements->insertPrompt;
    bindUuid(s, 1, prompt.id());
    bindText(s, 2, prompt.title());
    bindText(s, 3, body);
    bindDate(s, 4, prompt.createdAt());
    bindDate(s, 5, prompt.updatedAt());
    sqlite3_bind_int(s, 6, prompt.isPinned() ? 1 : 0);
    // Column 7 stays unbound when there is no pin date. An unbound parameter is NULL, so pinnedAt
    // is stored as NULL.
    if (prompt.pinnedAt())
        bindDate(s, 7, *prompt.pinnedAt());
    if (auto error = run(s, [&] { return QStringLiteral("Cannot save the prompt \"%1\"").arg(prompt.title()); }))
        return error;
    // This row is what the caller later passes as ownerRow to insertVersion and as promptRow to
    // insertTagLink.
    prompt.m_rowId = sqlite3_last_insert_rowid(m_connection);
    return std::nullopt;
}

// The owner's row and the position come from the caller, since the version arrives as plain fields
// with no record to carry them. The position orders the versions of one owner.
std::optional<StoreError> StoreBatchWriter::insertVersion(qint64 ownerRow, qint64 position,
                                                          const PromptVersionFields& version) {
    sqlite3_stmt* s = m_statements->insertVersion;
    sqlite3_bind_int64(s, 1, ownerRow);
    sqlite3_bind_int64(s, 2, position);
    bindUuid(s, 3, version.id);
    bindUuid(s, 4, version.promptId);
    bindText(s, 5, version.title);
    bindText(s, 6, version.body);
    // Names and colors each keep their own cached text. Consecutive versions with equal lists
    // therefore reuse the JSON already encoded.
    m_tagNames->bind(s, 7, version.tagNames);
    m_tagColors->bind(s, 8, version.tagColors);
    bindDate(s, 9, version.createdAt);
    return run(s, [&] { return QStringLiteral("Cannot save a version of \"%1\"").arg(version.title); });
}

std::optional<StoreError> StoreBatchWriter::insertTagLink(qint64 promptRow, qint64 tagRow, qint64 position) {
    sqlite3_stmt* s = m_statements->insertTagLink;
    sqlite3_bind_int64(s, 1, promptRow);
    sqlite3_bind_int64(s, 2, tagRow);
    sqlite3_bind_int64(s, 3, position);
    return run(s, [] { return QStringLiteral("Cannot save the tags of a prompt"); });
}

// The writeback is stopped after COMMIT whatever COMMIT returned. On failure m_committed stays
// false, so the destructor still issues ROLLBACK.
std::optional<StoreError> StoreBatchWriter::commit() {
    // The journal is still sent to the disk during the commit, which rewrites the journal's frame
    // headers before it syncs.
    const int code = sqlite3_exec(m_connection, "COMMIT", nullptr, nullptr, nullptr);
    m_journalWriteback.reset();
    if (code != SQLITE_OK)
        return failure(QStringLiteral("Cannot finish saving"), sqlite3_extended_errcode(m_connection));
    m_committed = true;
    return std::nullopt;
}

// A PASSIVE checkpoint copies as much as it can without waiting for readers or writers, so part of
// the journal may stay. Its result is ignored.
void StoreBatchWriter::foldJournalIn() {
    sqlite3_wal_checkpoint_v2(m_connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

qint64 StoreBatchWriter::rowOf(const StoredRecord& record) {
    return record.m_rowId;
}

// SQLite allows this call from another thread while the connection is open. The running step then
// returns an interrupt code, which run reports through failure.
void StoreBatchWriter::interrupt() {
    sqlite3_interrupt(m_connection);
}
