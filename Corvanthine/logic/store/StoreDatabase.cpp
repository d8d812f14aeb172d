/*
 * Opens, creates and brings up to date the SQLite store file through a named Qt SQL connection,
 * and carries out the library's loads and saves on it. open reads the header first (application
 * id, layout step, tables, journal mode, schema version) without writing, recognises the file, and
 * checks a file that opening would rewrite. It then switches to WAL and either creates the schema
 * or applies the layout step, and last prepares the statements. Saves run between beginTransaction
 * and commitTransaction or rollbackTransaction. loadLibrary reads the tags, then the prompts
 * through PromptTableReader, and versions are read one prompt at a time. failure and readFailure
 * report corrupt results to StoreHealth, as does a background integrity check, and a damaged store
 * closes without folding in its journal.
 */
#include "logic/store/StoreDatabase.h"

#include "logic/log/Logger.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/PromptTableReader.h"
#include "logic/store/StoreHealth.h"
#include "logic/store/StoreIntegrityCheck.h"
#include "logic/store/StoreStatements.h"
#include "logic/store/StoredRows.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <span>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Page size for a new store, in bytes. SQLite applies a page size only before the first table is
// created, which is why configure sets it ahead of create.
constexpr int pageBytes = 16384;

// The whole schema of a new store, run in order inside create's transaction. pk is the rowid alias
// in each table, and prompt_tag orders a prompt's tags by position. prompt_version's owner column
// allows NULL, and its (owner, position) index matches loadVersions' WHERE owner = ? ORDER BY
// position.
const char* const schemaStatements[] = {
    "CREATE TABLE store_metadata (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
    "CREATE TABLE tag (pk INTEGER PRIMARY KEY, id TEXT NOT NULL, name TEXT NOT NULL, colorHex TEXT NOT NULL, "
    "createdAt INTEGER NOT NULL, updatedAt INTEGER NOT NULL)",
    "CREATE TABLE prompt (pk INTEGER PRIMARY KEY, id TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, "
    "createdAt INTEGER NOT NULL, updatedAt INTEGER NOT NULL, isPinned INTEGER NOT NULL DEFAULT 0, pinnedAt INTEGER)",
    // The key's columns come first, in key order: SQLite 3.40's checks misread NOT NULL columns of a
    // WITHOUT ROWID table whose stored order differs from the declared one.
    "CREATE TABLE prompt_tag (prompt INTEGER NOT NULL REFERENCES prompt(pk) ON DELETE CASCADE, "
    "position INTEGER NOT NULL, tag INTEGER NOT NULL REFERENCES tag(pk) ON DELETE CASCADE, "
    "PRIMARY KEY (prompt, position)) WITHOUT ROWID",
    "CREATE INDEX prompt_tag_by_tag ON prompt_tag (tag)",
    "CREATE TABLE prompt_version (pk INTEGER PRIMARY KEY, owner INTEGER REFERENCES prompt(pk) ON DELETE CASCADE, "
    "position INTEGER NOT NULL, id TEXT NOT NULL, promptId TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, "
    "tagNames TEXT NOT NULL, tagColors TEXT NOT NULL, createdAt INTEGER NOT NULL)",
    "CREATE INDEX prompt_version_by_owner ON prompt_version (owner, position)",
};

// Layout step 0 → 1: the link table's columns in key order (prompt, position, tag).
const char* const reorderLinkTable[] = {
    "CREATE TABLE prompt_tag_reordered (prompt INTEGER NOT NULL REFERENCES prompt(pk) ON DELETE CASCADE, "
    "position INTEGER NOT NULL, tag INTEGER NOT NULL REFERENCES tag(pk) ON DELETE CASCADE, "
    "PRIMARY KEY (prompt, position)) WITHOUT ROWID",
    "INSERT INTO prompt_tag_reordered (prompt, position, tag) SELECT prompt, position, tag FROM prompt_tag",
    "DROP TABLE prompt_tag",
    "ALTER TABLE prompt_tag_reordered RENAME TO prompt_tag",
    "CREATE INDEX prompt_tag_by_tag ON prompt_tag (tag)",
};

// What the checks of SQLite 3.40 report on every healthy store of layout 0 with tagged prompts.
const QStringList layoutZeroFalseFindings{QStringLiteral("NULL value in prompt_tag.tag")};

// Every table recognise requires. A file that lacks any one of them is refused as incomplete.
const QStringList storeTables{QStringLiteral("store_metadata"), QStringLiteral("tag"), QStringLiteral("prompt"),
                              QStringLiteral("prompt_tag"), QStringLiteral("prompt_version")};

// Prefers the driver's database text as the reason the user sees, and falls back to Qt's summary
// when that text is empty. The technical line keeps Qt's text together with the native SQLite
// code.
StoreError errorFrom(const QString& action, const QSqlError& error) {
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    QString technical = QStringLiteral("%1 (SQLite error %2)").arg(error.text(), error.nativeErrorCode());
    return {action + QStringLiteral(": ") + detail, technical};
}

QString text(const QString& value) {
    // A null QString would be bound as SQL NULL; the columns hold text, so store it as empty text.
    return value.isNull() ? QStringLiteral("") : value;
}

// Hyphenated text without braces, the same form StoreBatchWriter binds, so ids written by either
// path compare equal as text.
QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

qint64 milliseconds(const QDateTime& date) {
    return date.toMSecsSinceEpoch();
}

// Turns milliseconds back into a UTC date. The zone is not stored, so a date saved in any zone
// reads back as the same instant in UTC.
QDateTime dateFrom(const QVariant& value) {
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// Compact JSON array of strings, for example ["a","b"] for the list a, b. It fills the version's
// tagNames and tagColors columns.
QString jsonList(const QStringList& values) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

// Text that does not parse as a JSON array gives an empty list, because array() of a non-array
// document is empty. Entries that are not strings come back as empty strings.
QStringList listFromJson(const QString& json) {
    QStringList values;
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& value : array)
        values.append(value.toString());
    return values;
}

// A store opened read-only is read through a URI. A store whose journal holds writes not yet
// folded in is read with them, for which SQLite needs the journal's index beside it (left there with
// the journal); otherwise the file alone holds the whole library and is read as unchanging, so that
// nothing is made beside it (a full disk or a read-only folder would refuse that, and beside a store
// file the user cannot write it would take the file's mode).
QString readOnlyLocation(const QString& filePath) {
    // A missing -wal file has size 0. Example: for /data/a b.db with no journal content the result
    // is file:/data/a%20b.db?immutable=1. Percent-encoding keeps "/" so the path still reads as a
    // path.
    const bool journalHasContent = QFileInfo(filePath + QStringLiteral("-wal")).size() > 0;
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(filePath, "/")) +
           (journalHasContent ? QStringLiteral("?mode=ro") : QStringLiteral("?immutable=1"));
}

// Reading a journal needs its index beside it, which SQLite makes with the store file's mode when it
// is missing: a store file the user made read-only would leave an index that no later start can
// write, and every save of that start would fail. The user may write the index made here.
void letOwnerWriteIndexMadeNow(const QString& indexPath, bool existedBefore) {
    // Does nothing when the index existed before opening (its mode is left as found) or when it
    // cannot be stat'ed, for instance because opening made none. Otherwise it adds owner read and
    // write to the existing permission bits.
    const QByteArray name = QFile::encodeName(indexPath);
    struct stat status {};
    if (existedBefore || ::stat(name.constData(), &status) != 0)
        return;
    if ((status.st_mode & S_IWUSR) == 0)
        ::chmod(name.constData(), (status.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

} // namespace

// What readHeader learns from the file before anything is written. open, recognise,
// checkBeforeFirstWrite and bringLayoutUpToDate all decide from it.
struct StoreDatabase::Header {
    bool needsLayoutStep() const;

    qint64 applicationId = 0;
    qint64 layoutStep = 0;
    bool writeAheadLog = false; // false: a rollback journal, which opening switches over
    QStringList tables;
    // Set when sqlite_master lists anything at all. Together with a zero application id, its
    // absence is what makes a file count as new.
    bool hasSchemaObjects = false;
    QString schemaVersion; // empty without store_metadata or its entry
};

// One prepared QSqlQuery for each save or load, all on the store's connection. prepareStatements
// prepares them once, and each call rebinds them for one record.
struct StoreDatabase::Statements {
    explicit Statements(const QSqlDatabase& db)
        : insertTag(db)
        , updateTag(db)
        , deleteTag(db)
        , insertPrompt(db)
        , updatePrompt(db)
        , deletePrompt(db)
        , deletePromptTags(db)
        , insertPromptTag(db)
        , insertVersion(db)
        , updateVersion(db)
        , deleteVersion(db)
        , loadVersions(db) {}

    QSqlQuery insertTag, updateTag, deleteTag;
    QSqlQuery insertPrompt, updatePrompt, deletePrompt;
    QSqlQuery deletePromptTags, insertPromptTag;
    QSqlQuery insertVersion, updateVersion, deleteVersion, loadVersions;
};

// m_location starts as the plain path. open replaces it with a URI for a read-only store, and
// PromptTableReader opens its extra connections from it.
StoreDatabase::StoreDatabase(QString filePath, QString connectionName)
    : m_filePath(std::move(filePath))
    , m_location(m_filePath)
    , m_connectionName(std::move(connectionName))
    , m_health(std::make_unique<StoreHealth>()) {}

// A running check is awaited first, because damage it finds decides which close path runs. The
// check and the prepared queries are released before the connection closes.
StoreDatabase::~StoreDatabase() {
    // What a running check finds still counts: it decides how the file is closed.
    if (m_check && m_check->isRunning())
        m_check->waitForResult();
    m_check.reset();
    m_statements.reset();
    if (m_health->isDamaged()) {
        closeWithoutWriting();
        return;
    }
    {
        // Held in an inner scope so that this copy is gone before removeDatabase. removeDatabase
        // expects no QSqlDatabase for the name to remain.
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void StoreDatabase::closeWithoutWriting() {
    // The last connection to close a store copies its journal into the file. While a read-only
    // connection still holds the file open, the closing writer copies nothing and keeps the journal;
    // the read-only one cannot write. So a damaged file and its journal stay exactly as they are.
    const QString guardName = m_connectionName + QStringLiteral("-guard");
    // With an empty or missing journal there is nothing to fold in, so no guard connection is
    // opened.
    const bool journalHasContent = QFileInfo(m_filePath + QStringLiteral("-wal")).size() > 0;
    if (journalHasContent) {
        QSqlDatabase guard = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), guardName);
        guard.setDatabaseName(m_filePath);
        guard.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (guard.open()) {
            QSqlQuery read(guard);
            // The read makes the guard actually access the file and its journal, so it counts as a
            // connection still holding them when the writer closes.
            read.exec(QStringLiteral("PRAGMA schema_version"));
        }
    }
    {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    if (journalHasContent) {
        // Closed only after the store's own connection has been removed.
        QSqlDatabase::database(guardName, false).close();
        QSqlDatabase::removeDatabase(guardName);
    }
}

// Every error on the Qt side passes through here. Any statement that reports a corrupt file
// therefore marks the store damaged, and beginTransaction refuses saves from then on.
StoreError StoreDatabase::failure(const QString& action, const QSqlError& error) {
    StoreError failed = errorFrom(action, error);
    if (reportsDamage(error))
        m_health->reportDamage({QStringLiteral("The store file is damaged"), failed.details()});
    return failed;
}

// The bound values stay on the query; each save method rebinds every position before its next
// exec.
std::optional<StoreError> StoreDatabase::exec(QSqlQuery& query, const QString& action) {
    if (!query.exec())
        return failure(action, query.lastError());
    return std::nullopt;
}

// One check at most per store: a call after one has started, or once damage is known, does
// nothing. The result is applied through a connection whose context is the check object, so it is
// dropped if the check is destroyed first.
void StoreDatabase::startIntegrityCheck() {
    if (m_check || m_health->isDamaged())
        return;
    m_check = std::make_unique<StoreIntegrityCheck>(m_filePath);
    QObject::connect(m_check.get(), &StoreIntegrityCheck::finished, m_check.get(),
                     [this](const StoreIntegrityCheck::Result& result) {
                         applyIntegrityCheck(static_cast<int>(result.outcome), result.details);
                     });
    m_check->start();
}

// The check starts after delayMs on the event loop. m_checkScheduled lets a save or
// afterIntegrityCheck start it sooner, and the timer's later call then does nothing. The timer's
// context is m_health, so it does not fire once the store is destroyed.
void StoreDatabase::scheduleIntegrityCheck(int delayMs) {
    m_checkScheduled = true;
    QTimer::singleShot(delayMs, m_health.get(), [this] { startIntegrityCheck(); });
}

// Blocks the caller until the result is in. A check that is scheduled but not yet started is
// started here first.
void StoreDatabase::waitForIntegrityCheck() {
    if (m_checkScheduled && !m_check)
        startIntegrityCheck();
    if (m_check && m_check->isRunning())
        m_check->waitForResult();
}

// Runs proceed at once when no check is scheduled or the check has finished. Otherwise it runs
// once, on the check's finished signal, in context's thread.
void StoreDatabase::afterIntegrityCheck(QObject* context, std::function<void()> proceed) {
    if (m_checkScheduled && !m_check)
        startIntegrityCheck();
    if (m_check && m_check->isRunning()) {
        // After the connection that applies the result, so the store's health is known by then.
        QObject::connect(
            m_check.get(), &StoreIntegrityCheck::finished, context,
            [proceed = std::move(proceed)](const StoreIntegrityCheck::Result&) { proceed(); },
            Qt::SingleShotConnection);
        return;
    }
    proceed();
}

// The outcome arrives as an int and is cast back. NotRun only logs an error, so a check that could
// not run leaves the store writable.
void StoreDatabase::applyIntegrityCheck(int outcome, const QString& details) {
    switch (static_cast<StoreIntegrityCheck::Outcome>(outcome)) {
    case StoreIntegrityCheck::Outcome::Sound:
        Logger::data().debug(QStringLiteral("Store check found nothing wrong"));
        return;
    case StoreIntegrityCheck::Outcome::Damaged:
        m_health->reportDamage({QStringLiteral("The store file is damaged"), details});
        return;
    case StoreIntegrityCheck::Outcome::NotRun:
        Logger::data().error(QStringLiteral("Could not check the store file: %1"), {LogArgument::publicText(details)});
        return;
    }
}

// false looks up the connection without opening it, so a connection that is closed stays closed.
QSqlDatabase StoreDatabase::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

std::variant<std::unique_ptr<StoreDatabase>, StoreError>
StoreDatabase::open(const QString& filePath, const std::optional<QString>& readOnlyReason) {
    // Qt keeps connections by name across the whole process, so each store gets its own name. The
    // counter is atomic so that stores opened on different threads still get different names.
    static std::atomic<int> connectionCounter{0};
    const QString connectionName = QStringLiteral("corvanthine-store-%1").arg(++connectionCounter);
    std::unique_ptr<StoreDatabase> store(new StoreDatabase(filePath, connectionName));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // addDatabase returns an invalid connection when the QSQLITE driver cannot be loaded.
    if (!db.isValid())
        return StoreError{QStringLiteral("The SQLite driver for Qt is not installed")};
    // A read-only open goes through the URI from readOnlyLocation. Both kinds wait up to 2 s for a
    // lock rather than fail at once.
    if (readOnlyReason) {
        store->m_health->setReadOnly(*readOnlyReason);
        store->m_location = readOnlyLocation(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    } else {
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    }
    db.setDatabaseName(store->m_location);
    const QString indexPath = filePath + QStringLiteral("-shm");
    // Checked before opening so that letOwnerWriteIndexMadeNow can tell an index made by this open
    // from one that was already there.
    const bool indexExisted = QFileInfo::exists(indexPath);
    if (!db.open())
        return store->failure(QStringLiteral("Cannot open the store at %1").arg(filePath), db.lastError());

    // Read before anything is written: a foreign file must stay untouched.
    Header header;
    const auto headerError = store->readHeader(header);
    // Runs even when reading the header failed, since that read may already have made the index.
    if (readOnlyReason)
        letOwnerWriteIndexMadeNow(indexPath, indexExisted);
    if (headerError)
        return *headerError;
    // A file counts as new when it has no schema objects and no application id, for example an
    // empty file.
    const bool isNew = !header.hasSchemaObjects && header.applicationId == 0;
    // A read-only open can make nothing, so a new file is refused there, and an existing file only
    // has to be recognised.
    if (readOnlyReason) {
        if (isNew)
            return StoreError{QStringLiteral("%1, so no library can be made in %2").arg(*readOnlyReason, filePath)};
        // Read as it is: an older layout reads like the current one, and nothing is brought up to date.
        if (auto error = store->recognise(header))
            return *error;
        if (auto error = store->prepareStatements())
            return *error;
        return store;
    }
    // An existing store is recognised and, when opening would rewrite it, checked in full before
    // configure makes the first write.
    if (!isNew) {
        if (auto error = store->recognise(header))
            return *error;
        if (auto error = store->checkBeforeFirstWrite(header))
            return *error;
    }
    if (auto error = store->configure(isNew))
        return *error;
    // A new file gets the schema. An existing one is stepped only when needsLayoutStep says so.
    if (auto error = isNew ? store->create() : store->bringLayoutUpToDate(header))
        return *error;
    if (auto error = store->prepareStatements())
        return *error;
    return store;
}

// Every query here only reads. A failure returns early and leaves in header whatever fields were
// read before it.
std::optional<StoreError> StoreDatabase::readHeader(Header& header) {
    const QString unreadable = QStringLiteral("The file %1 is not a readable store").arg(m_filePath);
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return failure(unreadable, query.lastError());
    header.applicationId = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failure(unreadable, query.lastError());
    header.layoutStep = query.value(0).toLongLong();
    if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master")))
        return failure(unreadable, query.lastError());
    while (query.next()) {
        // Any row at all, table or index, marks the file as having schema objects.
        header.hasSchemaObjects = true;
        if (query.value(0).toString() == QLatin1String("table"))
            header.tables.append(query.value(1).toString());
    }
    // next() returning false covers both the end of the rows and an error. lastError tells the two
    // apart.
    if (query.lastError().isValid())
        return failure(unreadable, query.lastError());
    // Asked once the file has been read, so that the answer is the file's mode, not the default.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode")) || !query.next())
        return failure(unreadable, query.lastError());
    header.writeAheadLog = query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    // schemaVersion stays empty when store_metadata or its schemaVersion row is missing, and
    // recognise then refuses the file.
    if (header.tables.contains(QStringLiteral("store_metadata"))) {
        QSqlQuery version(database());
        version.prepare(QStringLiteral("SELECT value FROM store_metadata WHERE key = ?"));
        version.addBindValue(QStringLiteral("schemaVersion"));
        if (!version.exec())
            return failure(unreadable, version.lastError());
        if (version.next())
            header.schemaVersion = version.value(0).toString();
    }
    return std::nullopt;
}

std::optional<StoreError> StoreDatabase::recognise(const Header& header) const {
    // Ours: our application id, or (a store written before the id was set) our metadata table.
    const bool ours = header.applicationId == applicationId ||
                      (header.applicationId == 0 && header.tables.contains(QStringLiteral("store_metadata")));
    // A database with a different nonzero id is described by that id; any other is described by
    // its tables, for example "tables: none" for a file with no tables.
    if (!ours || header.schemaVersion.isEmpty()) {
        const QString why =
            header.applicationId != 0 && header.applicationId != applicationId
                ? QStringLiteral("application id %1").arg(header.applicationId)
                : QStringLiteral("tables: %1")
                      .arg(header.tables.isEmpty() ? QStringLiteral("none") : header.tables.join(QStringLiteral(", ")));
        return StoreError{QStringLiteral("The file %1 is a database, but not a Corvanthine store").arg(m_filePath),
                          QStringLiteral("%1 (%2)").arg(m_filePath, why)};
    }
    // The schema version must match exactly; any other version, older or newer, is refused.
    if (header.schemaVersion != QLatin1String(schemaVersion)) {
        return StoreError{QStringLiteral("The store %1 has schema version %2; this version of Corvanthine reads %3")
                              .arg(m_filePath, header.schemaVersion, QLatin1String(schemaVersion))};
    }
    // A layout step above this build's, or a negative one, is refused. A lower step is accepted
    // here and stepped up later in open.
    if (header.layoutStep > layoutStep || header.layoutStep < 0) {
        return StoreError{
            QStringLiteral("The store %1 was written by a newer version of Corvanthine").arg(m_filePath),
            QStringLiteral("layout step %1; this version knows up to %2").arg(header.layoutStep).arg(layoutStep)};
    }
    for (const QString& table : storeTables) {
        if (!header.tables.contains(table))
            return StoreError{
                QStringLiteral("The store %1 is incomplete: its table \"%2\" is missing").arg(m_filePath, table)};
    }
    return std::nullopt;
}

// Encoding and page size take effect only on a new, empty file, so they are set only when isNew
// and before create makes any table.
std::optional<StoreError> StoreDatabase::configure(bool isNew) {
    QSqlQuery pragma(database());
    // Texts are kept as UTF-16, the form Qt holds them in, so reading the library converts nothing.
    if (isNew && !pragma.exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'")))
        return failure(QStringLiteral("Cannot create the store"), pragma.lastError());
    // A prompt or version of a few thousand characters takes most of a 4 KB page as UTF-16; pages of
    // 16 KB hold several, so reading or writing a large library moves a quarter as many pages. (A
    // store made before keeps the page size it was made with.)
    if (isNew && !pragma.exec(QStringLiteral("PRAGMA page_size = %1").arg(pageBytes)))
        return failure(QStringLiteral("Cannot create the store"), pragma.lastError());
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !pragma.next() ||
        pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return failure(QStringLiteral("Cannot switch the store to write-ahead logging"), pragma.lastError());
    // synchronous and foreign_keys are settings of the connection, not the file, so they are set
    // on every open and not only at creation.
    for (const char* statement : {"PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"}) {
        if (!pragma.exec(QString::fromLatin1(statement)))
            return failure(QStringLiteral("Cannot configure the store"), pragma.lastError());
    }
    return std::nullopt;
}

// The schema, the application id, the layout step and the schemaVersion row are written in one
// transaction. A failure leaves none of them, so the file still counts as new on the next open.
std::optional<StoreError> StoreDatabase::create() {
    const QString action = QStringLiteral("Cannot create the store");
    QSqlDatabase db = database();
    if (!db.transaction())
        return failure(action, db.lastError());
    QSqlQuery create(db);
    // The error is built before the rollback, so its message comes from the statement that failed.
    const auto fail = [&](const QSqlError& error) {
        const StoreError failed = failure(action, error);
        db.rollback();
        return failed;
    };
    for (const char* statement : schemaStatements) {
        if (!create.exec(QString::fromLatin1(statement)))
            return fail(create.lastError());
    }
    for (const QString& statement : {QStringLiteral("PRAGMA application_id = %1").arg(applicationId),
                                     QStringLiteral("PRAGMA user_version = %1").arg(layoutStep)}) {
        if (!create.exec(statement))
            return fail(create.lastError());
    }
    create.prepare(QStringLiteral("INSERT INTO store_metadata (key, value) VALUES (?, ?)"));
    create.addBindValue(QStringLiteral("schemaVersion"));
    create.addBindValue(QString::fromLatin1(schemaVersion));
    if (!create.exec())
        return fail(create.lastError());
    if (!db.commit())
        return fail(db.lastError());
    return std::nullopt;
}

// Also true when the file's id differs from ours, which recognise lets through only when that id
// is 0. The step then writes the id.
bool StoreDatabase::Header::needsLayoutStep() const {
    return layoutStep < StoreDatabase::layoutStep || applicationId != StoreDatabase::applicationId;
}

// Skipped when the file is already at the current step, has our id and is in WAL mode, because
// opening then writes nothing to the file itself. A layout-0 file is checked with the known false
// findings passed as ones to ignore.
std::optional<StoreError> StoreDatabase::checkBeforeFirstWrite(const Header& header) {
    if (!header.needsLayoutStep() && header.writeAheadLog)
        return std::nullopt;
    // Opening writes to such a store (the layout step; switching the journal mode rewrites the
    // file's header), so the whole file is checked first, before anything is written: a damaged
    // file is refused as it was.
    const auto check =
        StoreIntegrityCheck::run(m_filePath, header.layoutStep == 0 ? layoutZeroFalseFindings : QStringList());
    if (check.outcome == StoreIntegrityCheck::Outcome::Sound)
        return std::nullopt;
    // NotRun also refuses the open, but it marks nothing as damaged.
    if (check.outcome == StoreIntegrityCheck::Outcome::Damaged)
        m_health->reportDamage({QStringLiteral("The store file is damaged"), check.details});
    const QString refused = header.needsLayoutStep()
                                ? QStringLiteral("The store %1 could not be brought up to date: %2")
                                : QStringLiteral("The store %1 could not be opened: %2");
    return StoreError{refused.arg(m_filePath, check.outcome == StoreIntegrityCheck::Outcome::Damaged
                                                  ? QStringLiteral("the file is damaged")
                                                  : QStringLiteral("the file could not be checked")),
                      check.details};
}

// The layout changes, the id and user_version all commit together. On failure the rollback leaves
// the file at its old step, and the next open tries again.
std::optional<StoreError> StoreDatabase::bringLayoutUpToDate(const Header& header) {
    if (!header.needsLayoutStep())
        return std::nullopt;
    const QString action = QStringLiteral("Cannot bring the store %1 up to date").arg(m_filePath);
    QSqlDatabase db = database();
    if (!db.transaction())
        return failure(action, db.lastError());
    QSqlQuery step(db);
    const auto fail = [&](const QSqlError& error) {
        const StoreError failed = failure(action, error);
        db.rollback();
        return failed;
    };
    // Each step is guarded by the file's own step, so a file already past it skips it. A file at
    // step 0 has its link table rebuilt in key order.
    if (header.layoutStep < 1) {
        for (const char* statement : reorderLinkTable) {
            if (!step.exec(QString::fromLatin1(statement)))
                return fail(step.lastError());
        }
    }
    for (const QString& statement : {QStringLiteral("PRAGMA application_id = %1").arg(applicationId),
                                     QStringLiteral("PRAGMA user_version = %1").arg(layoutStep)}) {
        if (!step.exec(statement))
            return fail(step.lastError());
    }
    if (!db.commit())
        return fail(db.lastError());
    Logger::data().info(QStringLiteral("Store brought up to layout step %1 (from %2)"),
                        {LogArgument::number(layoutStep), LogArgument::number(header.layoutStep)});
    return std::nullopt;
}

// The statements shared with StoreBatchWriter come from StoreStatements, so both paths write the
// same columns in the same order. The positional placeholders are bound by index in the bind
// helpers below.
std::optional<StoreError> StoreDatabase::prepareStatements() {
    m_statements = std::make_unique<Statements>(database());
    Statements& s = *m_statements;
    const std::pair<QSqlQuery*, const char*> statements[] = {
        {&s.insertTag, StoreStatements::insertTag},
        {&s.updateTag, "UPDATE tag SET id = ?, name = ?, colorHex = ?, createdAt = ?, updatedAt = ? WHERE pk = ?"},
        {&s.deleteTag, "DELETE FROM tag WHERE pk = ?"},
        {&s.insertPrompt, StoreStatements::insertPrompt},
        {&s.updatePrompt, "UPDATE prompt SET id = ?, title = ?, body = ?, createdAt = ?, updatedAt = ?, "
                          "isPinned = ?, pinnedAt = ? WHERE pk = ?"},
        {&s.deletePrompt, "DELETE FROM prompt WHERE pk = ?"},
        {&s.deletePromptTags, "DELETE FROM prompt_tag WHERE prompt = ?"},
        {&s.insertPromptTag, StoreStatements::insertTagLink},
        {&s.insertVersion, StoreStatements::insertVersion},
        {&s.updateVersion, "UPDATE prompt_version SET id = ?, promptId = ?, title = ?, body = ?, tagNames = ?, "
                           "tagColors = ?, createdAt = ? WHERE pk = ?"},
        {&s.deleteVersion, "DELETE FROM prompt_version WHERE pk = ?"},
        {&s.loadVersions, "SELECT pk, position, id, promptId, title, body, tagNames, tagColors, createdAt "
                          "FROM prompt_version WHERE owner = ? ORDER BY position, pk"},
    };
    for (const auto& [query, sql] : statements) {
        if (!query->prepare(QString::fromLatin1(sql)))
            return failure(QStringLiteral("Cannot prepare the store's statements"), query->lastError());
    }
    // Forward-only lets the driver step through rows without keeping them for scrolling back;
    // loadVersions only moves forward.
    s.loadVersions.setForwardOnly(true);
    return std::nullopt;
}

namespace {

// Errors from reads through the raw SQLite handle carry only SQLite's text, which serves as both
// the reason and the details.
StoreError readError(const QString& action, const QString& reason) {
    return {action + QStringLiteral(": ") + reason, reason};
}

} // namespace

// As in StoreBatchWriter, code & 0xff reduces an extended code to its primary one before the
// damage test.
StoreError StoreDatabase::readFailure(const QString& action, const QString& reason, int code) {
    const StoreError failed = readError(action, reason);
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        m_health->reportDamage({QStringLiteral("The store file is damaged"), failed.details()});
    return failed;
}

// Column indexes follow PromptTableReader::columns. The body is packed by the calling reader's own
// writer. Versions are not read here, so the prompt is marked as not having them loaded.
PromptPtr StoreDatabase::promptFromRow(const StoredRows& row, PackedTextWriter& texts) {
    auto prompt = std::make_shared<Prompt>(Prompt::FromStore{});
    prompt->m_rowId = row.integer(0);
    prompt->m.id = row.uuid(1);
    prompt->m.title = row.text(2);
    prompt->m.body = texts.add(row.textView(3));
    prompt->m.createdAt = row.date(4);
    prompt->m.updatedAt = row.date(5);
    prompt->m.isPinned = row.integer(6) != 0;
    if (!row.isNull(7))
        prompt->m.pinnedAt = row.date(7);
    prompt->m_versionsLoaded = false;
    return prompt;
}

// Reads through the raw sqlite3 handle under Qt's driver. The handle is taken only when the driver
// reports the type name sqlite3*, and any other driver gets the no-connection error.
std::optional<StoreError> StoreDatabase::loadLibrary(QList<TagPtr>& tags, QList<PromptPtr>& prompts,
                                                     int promptReaders) {
    const QVariant handleValue = database().driver()->handle();
    sqlite3* handle = nullptr;
    if (qstrcmp(handleValue.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3* const*>(handleValue.constData());
    if (!handle)
        return readError(QStringLiteral("Cannot read the library"),
                         QStringLiteral("the store has no SQLite connection"));

    // The tags first, in row order, so that each reader of the prompts finds a prompt's tags by row.
    std::vector<std::pair<qint64, TagPtr>> tagsByRow;
    {
        // ORDER BY pk leaves tagsByRow sorted by row, which the binary search in tagOfRow relies
        // on.
        StoredRows rows(handle, "SELECT pk, id, name, colorHex, createdAt, updatedAt FROM tag ORDER BY pk");
        while (rows.next()) {
            auto tag = std::make_shared<Tag>(Tag::FromStore{});
            tag->m_rowId = rows.integer(0);
            tag->m.id = rows.uuid(1);
            tag->m.name = rows.text(2);
            tag->m.colorHex = rows.text(3);
            tag->m.createdAt = rows.date(4);
            tag->m.updatedAt = rows.date(5);
            tagsByRow.emplace_back(tag->m_rowId, tag);
            tags.append(std::move(tag));
        }
        // An error ends the loop early, and the tags appended before it stay in tags.
        if (!rows.error().isEmpty())
            return readFailure(QStringLiteral("Cannot read the tags"), rows.error(), rows.code());
    }
    // Binary search over rows. With rows [3, 7, 9], row 7 lands on 7 and returns its tag, while
    // row 8 lands on 9 and gives nullptr.
    const auto tagOfRow = [&tagsByRow](qint64 row) -> const TagPtr* {
        const auto found = std::lower_bound(tagsByRow.cbegin(), tagsByRow.cend(), row,
                                            [](const auto& entry, qint64 key) { return entry.first < key; });
        return found != tagsByRow.cend() && found->first == row ? &found->second : nullptr;
    };
    // Called on the reader threads. It only reads tagsByRow, which no longer changes once the tags
    // are loaded. A tag row with no loaded tag is skipped, so the prompt keeps only tags that were
    // read.
    const auto build = [&tagOfRow](const StoredRows& row, std::span<const qint64> tagRows, PackedTextWriter& texts) {
        PromptPtr prompt = promptFromRow(row, texts);
        prompt->m.tags.reserve(qsizetype(tagRows.size()));
        for (const qint64 tagRow : tagRows) {
            if (const TagPtr* tag = tagOfRow(tagRow))
                prompt->m.tags.append(*tag);
        }
        return prompt;
    };
    // inTagRows decides whether the message names the prompts or their tags.
    if (const auto failed = PromptTableReader(handle, m_location, build).read(prompts, promptReaders)) {
        return readFailure(failed->inTagRows ? QStringLiteral("Cannot read the tags of the prompts")
                                             : QStringLiteral("Cannot read the prompts"),
                           failed->reason, failed->code);
    }
    return std::nullopt;
}

// Versions come in position order. nextPosition ends one past the highest position read: positions
// 0, 1 and 4 give 5, and insertVersion uses that value for the next version. With no rows it stays
// 0.
std::optional<StoreError> StoreDatabase::loadVersions(Prompt& owner, QList<PromptVersionPtr>& versions) {
    QSqlQuery& query = m_statements->loadVersions;
    query.bindValue(0, owner.m_rowId);
    if (auto error = exec(query, QStringLiteral("Cannot read the versions of a prompt")))
        return error;
    qint64 nextPosition = 0;
    while (query.next()) {
        auto version = std::make_shared<PromptVersion>(PromptVersion::FromStore{});
        version->m_rowId = query.value(0).toLongLong();
        nextPosition = std::max(nextPosition, query.value(1).toLongLong() + 1);
        version->m.id = QUuid::fromString(query.value(2).toString());
        version->m.promptId = QUuid::fromString(query.value(3).toString());
        version->m.title = query.value(4).toString();
        version->m.body = query.value(5).toString();
        version->m.tagNames = listFromJson(query.value(6).toString());
        version->m.tagColors = listFromJson(query.value(7).toString());
        version->m.createdAt = dateFrom(query.value(8));
        // A raw pointer to the owner. insertVersion later reads the owner's row and position
        // counter through it.
        version->m_owner = &owner;
        versions.append(version);
    }
    // On an error the whole versions list is cleared and the owner's m_nextVersionPosition is left
    // unchanged.
    if (query.lastError().isValid()) {
        const StoreError error = failure(QStringLiteral("Cannot read the versions of a prompt"), query.lastError());
        query.finish();
        versions.clear();
        return error;
    }
    // finish releases the result, so the prepared query does not keep a read open until its next
    // exec.
    query.finish();
    owner.m_nextVersionPosition = nextPosition;
    return std::nullopt;
}

// The read-only refusal comes before the wait, so a read-only store never waits on a check. Damage
// found by the awaited check also refuses the save.
std::optional<StoreError> StoreDatabase::beginTransaction() {
    if (m_health->readOnlyReason())
        return m_health->writeRefusal();
    // A save right after opening waits for the check of the file rather than write into it unchecked.
    waitForIntegrityCheck();
    if (m_health->isDamaged())
        return m_health->writeRefusal();
    QSqlQuery query(database());
    // IMMEDIATE takes the write lock now, so a busy file fails the save before anything is written.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failure(QStringLiteral("Cannot start saving"), query.lastError());
    return std::nullopt;
}

std::optional<StoreError> StoreDatabase::commitTransaction() {
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("COMMIT")))
        return failure(QStringLiteral("Cannot finish saving"), query.lastError());
    return std::nullopt;
}

// The result is ignored; a ROLLBACK with no transaction open just fails.
void StoreDatabase::rollbackTransaction() {
    QSqlQuery query(database());
    query.exec(QStringLiteral("ROLLBACK"));
}

// Binds positions 0 to 4 for both insert and update. updateTag adds the row at position 5 for
// WHERE pk.
void StoreDatabase::bindTagFields(QSqlQuery& q, const Tag& tag) {
    q.bindValue(0, uuidText(tag.m.id));
    q.bindValue(1, text(tag.m.name));
    q.bindValue(2, text(tag.m.colorHex));
    q.bindValue(3, milliseconds(tag.m.createdAt));
    q.bindValue(4, milliseconds(tag.m.updatedAt));
}

std::optional<StoreError> StoreDatabase::insertTag(Tag& tag) {
    QSqlQuery& q = m_statements->insertTag;
    bindTagFields(q, tag);
    if (auto error = exec(q, QStringLiteral("Cannot save the tag \"%1\"").arg(tag.m.name)))
        return error;
    // pk is the rowid alias, so lastInsertId is the new pk.
    tag.m_rowId = q.lastInsertId().toLongLong();
    return std::nullopt;
}

std::optional<StoreError> StoreDatabase::updateTag(const Tag& tag) {
    QSqlQuery& q = m_statements->updateTag;
    bindTagFields(q, tag);
    q.bindValue(5, tag.m_rowId);
    return exec(q, QStringLiteral("Cannot save the tag \"%1\"").arg(tag.m.name));
}

std::optional<StoreError> StoreDatabase::deleteTag(const Tag& tag) {
    QSqlQuery& q = m_statements->deleteTag;
    q.bindValue(0, tag.m_rowId);
    return exec(q, QStringLiteral("Cannot delete the tag \"%1\"").arg(tag.m.name));
}

namespace {

// A typed null QVariant binds SQL NULL when the prompt has no pin date.
void bindPromptFields(QSqlQuery& q, const QUuid& id, const QString& title, const QString& body,
                      const QDateTime& createdAt, const QDateTime& updatedAt, bool isPinned,
                      const std::optional<QDateTime>& pinnedAt) {
    q.bindValue(0, uuidText(id));
    q.bindValue(1, text(title));
    q.bindValue(2, text(body));
    q.bindValue(3, milliseconds(createdAt));
    q.bindValue(4, milliseconds(updatedAt));
    q.bindValue(5, isPinned ? 1 : 0);
    q.bindValue(6, pinnedAt ? QVariant(milliseconds(*pinnedAt)) : QVariant(QMetaType(QMetaType::LongLong)));
}

} // namespace

std::optional<StoreError> StoreDatabase::insertPrompt(Prompt& prompt) {
    QSqlQuery& q = m_statements->insertPrompt;
    const auto& m = prompt.m;
    // The packed body is turned back into text for binding.
    bindPromptFields(q, m.id, m.title, m.body.toText(), m.createdAt, m.updatedAt, m.isPinned, m.pinnedAt);
    if (auto error = exec(q, QStringLiteral("Cannot save the prompt \"%1\"").arg(m.title)))
        return error;
    prompt.m_rowId = q.lastInsertId().toLongLong();
    return std::nullopt;
}

std::optional<StoreError> StoreDatabase::updatePrompt(const Prompt& prompt) {
    QSqlQuery& q = m_statements->updatePrompt;
    const auto& m = prompt.m;
    bindPromptFields(q, m.id, m.title, m.body.toText(), m.createdAt, m.updatedAt, m.isPinned, m.pinnedAt);
    q.bindValue(7, prompt.m_rowId);
    return exec(q, QStringLiteral("Cannot save the prompt \"%1\"").arg(m.title));
}

std::optional<StoreError> StoreDatabase::deletePrompt(const Prompt& prompt) {
    QSqlQuery& q = m_statements->deletePrompt;
    q.bindValue(0, prompt.m_rowId);
    return exec(q, QStringLiteral("Cannot delete the prompt \"%1\"").arg(prompt.m.title));
}

// Deletes every link of the prompt and writes the links again, with positions counted only over
// tags actually written. Tags a, deleted b, c give a at 0 and c at 1. Deleted tags and tags not
// yet saved (row 0) are left out.
std::optional<StoreError> StoreDatabase::replacePromptTags(const Prompt& prompt) {
    const QString action = QStringLiteral("Cannot save the tags of the prompt \"%1\"").arg(prompt.m.title);
    QSqlQuery& remove = m_statements->deletePromptTags;
    remove.bindValue(0, prompt.m_rowId);
    if (auto error = exec(remove, action))
        return error;
    QSqlQuery& insert = m_statements->insertPromptTag;
    qint64 position = 0;
    for (const TagPtr& tag : prompt.m.tags) {
        if (tag->isDeleted() || tag->m_rowId == 0)
            continue;
        insert.bindValue(0, prompt.m_rowId);
        insert.bindValue(1, tag->m_rowId);
        insert.bindValue(2, position++);
        if (auto error = exec(insert, action))
            return error;
    }
    return std::nullopt;
}

// first shifts every position. insertVersion binds owner and position at 0 and 1 and the fields
// from 2, while updateVersion binds the fields from 0 and the row at 7.
void StoreDatabase::bindVersionFields(QSqlQuery& q, const PromptVersion& version, int first) {
    q.bindValue(first, uuidText(version.m.id));
    q.bindValue(first + 1, uuidText(version.m.promptId));
    q.bindValue(first + 2, text(version.m.title));
    q.bindValue(first + 3, text(version.m.body));
    q.bindValue(first + 4, jsonList(version.m.tagNames));
    q.bindValue(first + 5, jsonList(version.m.tagColors));
    q.bindValue(first + 6, milliseconds(version.m.createdAt));
}

std::optional<StoreError> StoreDatabase::insertVersion(PromptVersion& version) {
    QSqlQuery& q = m_statements->insertVersion;
    Prompt* owner = version.m_owner;
    // A version with no owner is stored with a NULL owner and position 0, and no counter advances.
    q.bindValue(0, owner ? QVariant(owner->m_rowId) : QVariant(QMetaType(QMetaType::LongLong)));
    q.bindValue(1, owner ? owner->m_nextVersionPosition++ : 0);
    bindVersionFields(q, version, 2);
    if (auto error = exec(q, QStringLiteral("Cannot save a version of \"%1\"").arg(version.m.title)))
        return error;
    version.m_rowId = q.lastInsertId().toLongLong();
    return std::nullopt;
}

std::optional<StoreError> StoreDatabase::updateVersion(const PromptVersion& version) {
    QSqlQuery& q = m_statements->updateVersion;
    bindVersionFields(q, version, 0);
    q.bindValue(7, version.m_rowId);
    return exec(q, QStringLiteral("Cannot save a version of \"%1\"").arg(version.m.title));
}

std::optional<StoreError> StoreDatabase::deleteVersion(const PromptVersion& version) {
    QSqlQuery& q = m_statements->deleteVersion;
    q.bindValue(0, version.m_rowId);
    return exec(q, QStringLiteral("Cannot delete a version of \"%1\"").arg(version.m.title));
}

QString StoreDatabase::integrityCheck() {
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return query.lastError().text();
    return query.value(0).toString();
}

// Rows changed through this connection since it opened, or -1 when the query fails.
qint64 StoreDatabase::totalChanges() {
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT total_changes()")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}
